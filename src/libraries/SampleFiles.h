#pragma once
// The sample files that ship beside the program (its "Sample" folder: the
// sample model and a project made from it) put into the data folder's
// "Sample", where File > Open starts, so that a first start has something
// to open.

#include <string>

// Copies every file of shippedFolder into sampleFolder when sampleFolder
// holds no entry at all; a folder with anything in it is the user's and is
// left alone. Each copy is written completely before it takes its name and
// gets the shared access rights. The number of files copied; 0 also when
// nothing ships or a copy failed (what was copied stays).
int InstallSampleFiles(const std::string& shippedFolder, const std::string& sampleFolder);
