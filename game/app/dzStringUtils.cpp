/*
 * Splits text on underscores, replaces substrings and formats unsigned numbers, each returning a
 * new string and leaving its inputs as they were.
 */
#include "game/app/dzStringUtils.h"

#include <cstdio>

std::vector<std::string> splitOnUnderscore(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    // The <= lets a run that ends at the text's end be taken. Empty text gives no pieces: begin 0,
    // end 0, nothing pushed, then begin 1 ends the loop.
    while (begin <= text.size()) {
        std::size_t end = text.find('_', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > begin) {
            pieces.push_back(text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return pieces;
}

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty()) {
        return text;
    }
    std::string result;
    std::size_t begin = 0;
    // Each search starts after the last replacement, so replaced text is never scanned again:
    // "aaaa" with "aa" finds 0, then 2.
    for (std::size_t found = text.find(from); found != std::string::npos; found = text.find(from, begin)) {
        result.append(text, begin, found - begin);
        result.append(to);
        begin = found + from.size();
    }
    // The tail after the last match, or the whole text when nothing matched.
    result.append(text, begin, std::string::npos);
    return result;
}

std::string replaceFirst(const std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t found = from.empty() ? std::string::npos : text.find(from);
    if (found == std::string::npos) {
        return text;
    }
    std::string result(text);
    result.replace(found, from.size(), to);
    return result;
}

std::string dzToStringUnsigned(uint32_t value)
{
    char buffer[64];
    // Ten digits at most fit easily in 64 bytes.
    std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned int>(value));
    return buffer;
}
