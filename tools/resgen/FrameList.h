#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace resgen {

// One frame of a sheet, as listed in resources/frames.txt.
struct FrameSpec {
    std::string name; // "TVL_barrel.png"
    int width = 0;
    int height = 0;
    std::string family;
    // Place in its numbered sequence (the frames of one sheet whose names differ only in the
    // trailing number): 0-based index and length; a frame without a number is a sequence of one.
    int sequenceIndex = 0;
    int sequenceLength = 1;
};

// One sheet: Resources/<path>.plist with its atlas Resources/<path>.png.
struct SheetSpec {
    std::string path; // "spritesheets/ingame/TVL_ingame"
    std::vector<FrameSpec> frames;
};

// Reads the frame list: "[path]" lines start a sheet, "name width height family" lines add a frame,
// '#' starts a comment. False, with every problem reported by line, on a malformed line, a frame
// before the first sheet, a name that is not "*.png", a size outside 1..maxSide, or a name listed
// twice (in one sheet or in two).
bool readFrameList(const std::filesystem::path& file, int maxSide, std::vector<SheetSpec>& sheets);

// Reads a list of frame names, one a line ('#' starts a comment, blank lines are skipped), into
// names. False, reported, when the file cannot be read.
bool readNameList(const std::filesystem::path& file, std::set<std::string>& names);

} // namespace resgen
