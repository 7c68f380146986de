/*
 * Scans /proc/self/status line by line for the TracerPid field; a stream that cannot open reads no
 * lines, giving false.
 */
#include "platform/Debugger.h"

#include <fstream>
#include <string>

namespace platform {

bool isDebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = "TracerPid:";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0) {
            // A nonzero pid means traced.
            return std::stol(line.substr(key.size())) != 0;
        }
    }
    return false;
}

} // namespace platform
