/*
 * Parses the frame list into sheets of frames, and a plain name list into a set. readFrameList
 * reports each bad line with its file and line number and carries on, so one run lists every
 * problem. A map from frame name to sheet path catches names listed twice, even across sheets.
 * After all lines are read, numberSequences gives each frame its index and length among the frames
 * of its sheet that share the stem before their trailing digits.
 */
#include "tools/resgen/FrameList.h"

#include "tools/resgen/OutputFolder.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace resgen {

namespace {

// The name without ".png" and without its trailing digits, and the number they spell (-1 when none).
std::string sequenceStem(const std::string& name, long& number)
{
    // Names reach here only after readFrameList has checked that they end in ".png", so the last
    // four characters are dropped.
    std::string stem = name.substr(0, name.size() - 4);
    std::size_t digits = stem.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) {
        --digits;
    }
    // At most nine digits are parsed, which keeps stol within range. For example,
    // "TVL_willy_walk_02.png" gives the stem "TVL_willy_walk_" and the number 2.
    number = digits < stem.size() ? std::stol(stem.substr(digits, 9)) : -1;
    return stem.substr(0, digits);
}

void numberSequences(SheetSpec& sheet)
{
    // Frames without a trailing number never enter this map, so they keep the FrameSpec defaults
    // of index 0 and length 1.
    std::map<std::string, std::vector<std::pair<long, FrameSpec*>>> sequences;
    for (FrameSpec& frame : sheet.frames) {
        long number = -1;
        const std::string stem = sequenceStem(frame.name, number);
        if (number >= 0) {
            // These pointers into sheet.frames stay valid because the vector is not changed while
            // the map is in use.
            sequences[stem].push_back({ number, &frame });
        }
    }
    for (auto& [stem, members] : sequences) {
        // Indices are ranks by number, not by list order. Frames numbered 1, 3 and 7 get indices
        // 0, 1 and 2, each with length 3.
        std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < members.size(); ++i) {
            members[i].second->sequenceIndex = static_cast<int>(i);
            members[i].second->sequenceLength = static_cast<int>(members.size());
        }
    }
}

} // namespace

bool readFrameList(const std::filesystem::path& file, int maxSide, std::vector<SheetSpec>& sheets)
{
    std::string text;
    if (!readFile(file, text)) {
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    bool ok = true;
    std::map<std::string, std::string> sheetOfFrame;
    auto problem = [&](const std::string& message) {
        reportError(file.string() + ":" + std::to_string(lineNumber) + ": " + message);
        ok = false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Everything from '#' onward is dropped, so a frame name cannot contain '#'.
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first)) {
            continue;
        }
        // first is never empty after a successful extraction. A sheet line needs at least one
        // character between the brackets.
        if (first.front() == '[') {
            if (first.size() < 3 || first.back() != ']') {
                problem("a sheet line reads \"[path]\"");
                continue;
            }
            sheets.push_back({ first.substr(1, first.size() - 2), {} });
            continue;
        }
        FrameSpec frame;
        frame.name = first;
        std::string extra;
        // Exactly four fields are required: a non-numeric size fails the extraction, and any fifth
        // word is caught by extra.
        if (!(fields >> frame.width >> frame.height >> frame.family) || (fields >> extra)) {
            problem("a frame line reads \"name width height family\"");
            continue;
        }
        if (sheets.empty()) {
            problem("frame '" + frame.name + "' comes before the first sheet");
            continue;
        }
        if (frame.name.size() < 5 || frame.name.compare(frame.name.size() - 4, 4, ".png") != 0) {
            problem("frame name '" + frame.name + "' does not end in .png");
            continue;
        }
        if (frame.width < 1 || frame.height < 1 || frame.width > maxSide || frame.height > maxSide) {
            problem("frame '" + frame.name + "' has the size " + std::to_string(frame.width) + " x "
                + std::to_string(frame.height) + ", outside 1.." + std::to_string(maxSide));
            continue;
        }
        // The map keeps the sheet of the first listing. A later listing of the same name is
        // reported with that sheet's path and dropped.
        const auto [at, inserted] = sheetOfFrame.emplace(frame.name, sheets.back().path);
        if (!inserted) {
            problem("frame '" + frame.name + "' is already in sheet '" + at->second + "'");
            continue;
        }
        sheets.back().frames.push_back(frame);
    }
    // Sequences are numbered only after every line is read, because one sequence's frames may be
    // spread over a sheet's lines.
    for (SheetSpec& sheet : sheets) {
        numberSequences(sheet);
    }
    return ok;
}

bool readNameList(const std::filesystem::path& file, std::set<std::string>& names)
{
    std::string text;
    if (!readFile(file, text)) {
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // substr with npos keeps the whole line when it has no '#'. Only the first word of a line
        // is taken.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string name;
        if (words >> name) {
            names.insert(name);
        }
    }
    return true;
}

} // namespace resgen
