#pragma once

#include "engine/foundation/Log.h"

#include <string>
#include <vector>

namespace tvtest {

// Collects the engine log lines written while it exists.
class LogCapture {
public:
    LogCapture()
    {
        engine::setLogSink([](void* context, const char* line) {
            static_cast<LogCapture*>(context)->lines.emplace_back(line);
        }, this);
    }
    ~LogCapture() { engine::clearLogSink(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines containing the text.
    int count(const std::string& text) const
    {
        int found = 0;
        for (const std::string& line : lines) {
            found += line.find(text) != std::string::npos ? 1 : 0;
        }
        return found;
    }

    std::vector<std::string> lines;
};

} // namespace tvtest
