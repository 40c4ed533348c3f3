#pragma once
// The memory a benchmark's step takes at its peak, from the kernel's
// counters of this process (Linux): reset the peak, note the resident size,
// run the step, read the peak.

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), 0 when it cannot
// be read.
inline long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::atol(line.c_str() + key.size());
    return 0;
}

// Starts the peak (VmHWM) afresh at the current size; false where the
// kernel does not allow it.
inline bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace bench
