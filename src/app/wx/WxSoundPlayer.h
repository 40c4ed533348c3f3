#pragma once
// The program's player of the warning sound: a ".wav" file played
// asynchronously through the toolkit's sound service.

#include <string>

// 0 when the file cannot be opened or is no sound the service reads (the
// toolkit's own error box is kept back: the caller says it in the program's
// words); 1 otherwise, also where no audio device plays it.
int PlayWaveFile(const std::string& file);
// Stops what PlayWaveFile started.
void StopWaveFile();
