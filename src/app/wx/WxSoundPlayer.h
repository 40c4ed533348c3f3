#pragma once
// The program's player of the warning sound: a ".wav" file played
// asynchronously through the toolkit's sound service.

#include <string>

// 0 when the sound cannot be heard: the file cannot be opened, is no sound
// the service reads, or no sound device plays it (the toolkit's own error
// box is kept back: the caller says it in the program's words); 1 when it
// is playing.
int PlayWaveFile(const std::string& file);
// Stops what PlayWaveFile started.
void StopWaveFile();
// Whether the toolkit's sound service has a device to play through.
int HasWaveDevice();
