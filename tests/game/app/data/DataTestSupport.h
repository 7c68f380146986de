#pragma once

#include "engine/foundation/Log.h"
#include "game/app/data/dzScrambledDataFile.h"

#include <string>
#include <vector>

namespace tvtest {

// Collects the log lines written while it exists.
class LogCapture {
public:
    LogCapture()
    {
        engine::setLogSink(
            [](void* context, const char* line) {
                static_cast<LogCapture*>(context)->lines.emplace_back(line);
            },
            this);
    }
    ~LogCapture() { engine::clearLogSink(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // All lines joined, for matchers.
    std::string text() const
    {
        std::string all;
        for (const std::string& line : lines) {
            all += line;
        }
        return all;
    }

    std::vector<std::string> lines;
};

// The text scrambled with the data-file key, written out longhand so that the
// game's own routine is not checked against itself.
inline std::string scrambleWithDataKey(std::string text)
{
    const std::string& key = dataFileKey();
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>(text[i] ^ key[i % key.size()]);
    }
    return text;
}

} // namespace tvtest
