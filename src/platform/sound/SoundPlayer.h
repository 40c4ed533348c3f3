#pragma once
// The player of the warning sound: a ".wav" file played asynchronously
// through the desktop's sound server (PulseAudio, or PipeWire through its
// PulseAudio service), else straight through ALSA; the audio library (SDL 2)
// chooses the first output that opens. One sound at a time.

#include <memory>
#include <string>

enum class SoundResult {
    Playing,         // the sound is on its way to the output (or is empty)
    FileUnreadable,  // missing, unreadable, or no sound this player plays
    NoOutput,        // no sound server or device could be opened
};

// What the output was opened with for the sound playing now.
struct SoundOutputFormat {
    int rate = 0;
    int channels = 0;
    int bits = 0;
};

class CSoundPlayer {
public:
    CSoundPlayer();
    // Stops the sound and releases the audio library: no thread of it stays.
    ~CSoundPlayer();
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    // Stops what is playing, then starts file and returns at once; the
    // output is released when the sound has been heard to its end.
    SoundResult Play(const std::string& file);
    // Cuts the sound off; nothing when none plays.
    void Stop();
    // 1 from a successful Play until the sound has ended or was stopped.
    int IsPlaying() const;
    // The output's format while a sound plays (zeros otherwise): the
    // file's own, the library converting where the device needs another.
    SoundOutputFormat OutputFormat() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
