#pragma once
// One output of cutting data: the tool path of one cutting process becomes a
// complete machine program in the command mode of the settings, delivered to
// the printer queue, a file or the simulator file. The part's output code
// fills the settings and the simulator record and calls Run once per
// process.

#include "output/OutputSettings.h"
#include "output/SimulatorData.h"

class CGeometry;
class IProgress;

class OutputJob {
public:
    OutputJob();

    // Writes the program of path (frameGeometry: the modeling form of the
    // cutting surface, or null). 1 on success, also for a path without
    // entities, which creates no file and starts no print job. 0 without a
    // path, for an unknown command mode, when the channel cannot be opened,
    // a write fails, the user cancels or an exception breaks the output off
    // (reported through the message sink); the caller then tells the user
    // that the output failed unless the progress says the user cancelled.
    int Run(CGeometry* path, CGeometry* frameGeometry, IProgress* progress);

    OutputSettings settings;
    tagSIMULATORDATA simulatorData;
};
