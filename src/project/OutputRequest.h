#pragma once
// The request of one Cut or Preview Cutting command: filled by the
// document, completed by the model (material) and read by the part's
// output. The names are kept whole: the printer name chooses the queue the
// data goes to, so a shortened name could send it to another machine.

#include <cstdint>
#include <functional>
#include <string>

struct tagOUTPUTREQUEST {
    std::string appName;      // the application's name
    std::string docTitle;     // the document's title
    std::string printerName;  // the machine's print queue
    int32_t destination = 0;  // 0 machine, 1 one file per process, 2 simulator preview
    // Preview: the simulator file; the part sets the process name (machine)
    // or the chosen file path (files).
    std::string outputName;
    std::string materialName;  // the project's material
};

// Starts the simulator program on file (an argument vector, no shell); 1
// when it started, -ENOMEM when the system lacked the memory to start it, 0
// (or another negative errno) for any other failure. The program installs
// the launcher that opens the file with the simulator; tests install a
// recording one. Without a launcher nothing starts (0).
using SimulatorLauncher = std::function<int(const std::string& program, const std::string& file)>;
SimulatorLauncher SetSimulatorLauncher(SimulatorLauncher launcher);
int LaunchSimulator(const std::string& program, const std::string& file);

// A new, empty simulator file of this user only: a private file in a
// private folder of the temporary folder. Empty when it cannot be made.
std::string MakeSimulatorTempFile();
// Removes the file made by MakeSimulatorTempFile and its folder.
void RemoveSimulatorTempFile(const std::string& path);
