#pragma once
// Sound outputs for tests, chosen through the audio library's environment
// (the program itself never chooses one): the library's "disk" output
// writes what it plays, sample for sample, to a file the test reads back;
// an output name the library does not know leaves it no output at all.
// Set before the player opens the library (its first Play).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/TempDir.h"

class HeardSound {
public:
    // file: where the output writes (removed first when it is there).
    explicit HeardSound(const std::string& file);
    const std::string& File() const { return m_file; }
    // What the output has played so far (empty before it was opened).
    std::string Bytes() const;

private:
    std::string m_file;
    ScopedEnv m_driver;
    ScopedEnv m_output;
};

class NoSoundOutput {
public:
    NoSoundOutput() : m_driver("SDL_AUDIODRIVER", "none") {}

private:
    ScopedEnv m_driver;
};

// A canonical ".wav" file's bytes: PCM samples (whole frames) after the
// 44-byte header.
std::string CanonicalWave(int rate, int channels, int bits, const std::string& samples);
// The samples of a canonical ".wav" file (the 44-byte header that the
// shipped sound and the tests' fixtures have).
std::string CanonicalWaveSamples(const std::string& path);

// bytes from the first that is not silence (empty when all are).
std::string WithoutLeadingSilence(const std::string& bytes, char silence);
// heard holds samples whole and only silence after them. Both are compared
// from their first sound: the output plays silence from its opening until
// the sound starts.
::testing::AssertionResult HeardWhole(const std::string& heard, const std::string& samples, char silence);

// Waits until done (checked every few milliseconds) for something the
// player or a sound server reaches on its own; false after 20 s, far beyond
// a normal run.
bool WaitForSound(const std::function<bool()>& done);
