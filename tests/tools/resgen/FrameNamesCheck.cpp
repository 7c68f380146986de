// Paints every frame of the named groups (art_groups.txt) twice with resgen's painter: under its own
// name and under a neutral one of the same family, size and sequence place
// ("TVL_neutral_<family>_07.png"). A frame that comes out the same both times takes its look from
// its family alone. Such frames are listed by name, grouped, with counts. Every frame must be in a
// group of the file or on resgen's plain frames list (whose frames the groups leave out): a frame
// in neither is listed.
//
// Usage: resgen_frame_names_check <frames.txt> <font file> <groups file> [--images=<images.txt>]
//            [--plain=<plain_frames.txt>] [--enforce=a,b] [--pending=c,d]
// The plain images' list, when given, is painted with the frames. Enforced groups fail the check
// with any such frame; pending ones (art not there yet) are only reported. Exit status 1 on a
// failing enforced group, an unknown or empty group, a frame in no group, or bad input.
#include "tools/resgen/FrameList.h"
#include "tools/resgen/FramePainter.h"
#include "tools/resgen/GlyphFace.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Larger than any frame the list holds; sizes are the list's business, not this check's.
constexpr int kMaxSide = 1 << 14;
constexpr int kLogoSize = 28;

struct Group {
    std::vector<std::string> families;
    std::vector<std::string> prefixes;
    bool holds(const resgen::FrameSpec& frame) const
    {
        for (const std::string& family : families) {
            if (frame.family == family) {
                return true;
            }
        }
        for (const std::string& prefix : prefixes) {
            if (frame.name.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    }
};

bool readGroups(const std::string& file, std::map<std::string, Group>& groups)
{
    std::ifstream in(file);
    if (!in) {
        std::cerr << "cannot read the groups file '" << file << "'\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) {
            continue;
        }
        Group& group = groups[name];
        std::string rule;
        while (words >> rule) {
            if (rule.rfind("family=", 0) == 0) {
                group.families.push_back(rule.substr(7));
            } else if (rule.rfind("prefix=", 0) == 0) {
                group.prefixes.push_back(rule.substr(7));
            } else {
                std::cerr << file << ":" << number << ": unknown rule '" << rule << "'\n";
                return false;
            }
        }
    }
    return true;
}

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> items;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// "TVL_neutral_<family>" with the frame's own trailing number, if it has one.
std::string neutralName(const resgen::FrameSpec& frame)
{
    const std::string stem = frame.name.substr(0, frame.name.size() - 4);
    std::size_t digits = stem.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) {
        --digits;
    }
    const std::string number = stem.substr(digits);
    return "TVL_neutral_" + frame.family + (number.empty() ? "" : "_" + number) + ".png";
}

bool samePicture(const resgen::Canvas& a, const resgen::Canvas& b)
{
    return a.width() == b.width() && a.height() == b.height()
        && std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.width()) * a.height() * 4) == 0;
}

// The names of resgen's plain frames list, one a line; "#" starts a comment.
bool readPlainList(const std::string& file, std::set<std::string>& names)
{
    std::ifstream in(file);
    if (!in) {
        std::cerr << "cannot read the plain frames list '" << file << "'\n";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string name;
        if (words >> name) {
            names.insert(name);
        }
    }
    return true;
}

// Prints the frames that are in no group and not on the plain list; true when there is none.
bool everyFrameGrouped(const std::vector<resgen::SheetSpec>& sheets, const std::map<std::string, Group>& groups,
    const std::set<std::string>& plain)
{
    std::vector<std::string> loose;
    for (const resgen::SheetSpec& sheet : sheets) {
        for (const resgen::FrameSpec& frame : sheet.frames) {
            bool grouped = plain.count(frame.name) != 0;
            for (auto group = groups.begin(); !grouped && group != groups.end(); ++group) {
                grouped = group->second.holds(frame);
            }
            if (!grouped) {
                loose.push_back(frame.name);
            }
        }
    }
    if (!loose.empty()) {
        std::cout << loose.size() << " frames are in no group and not on the plain list:\n";
        for (const std::string& name : loose) {
            std::cout << "  " << name << "\n";
        }
    }
    return loose.empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: resgen_frame_names_check <frames.txt> <font file> <groups file> "
                     "[--images=<images.txt>] [--plain=<plain_frames.txt>] [--enforce=a,b] [--pending=c,d]\n";
        return 1;
    }
    std::vector<std::pair<std::string, bool>> checked; // group, enforced
    std::string imageList;
    std::string plainList;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option.rfind("--images=", 0) == 0) {
            imageList = option.substr(9);
            continue;
        }
        if (option.rfind("--plain=", 0) == 0) {
            plainList = option.substr(8);
            continue;
        }
        const bool enforce = option.rfind("--enforce=", 0) == 0;
        if (!enforce && option.rfind("--pending=", 0) != 0) {
            std::cerr << "unknown option '" << option << "'\n";
            return 1;
        }
        for (const std::string& group : splitList(option.substr(option.find('=') + 1))) {
            checked.emplace_back(group, enforce);
        }
    }

    std::vector<resgen::SheetSpec> sheets;
    std::map<std::string, Group> groups;
    resgen::GlyphFace face;
    if (!resgen::readFrameList(argv[1], kMaxSide, sheets) || !readGroups(argv[3], groups)
        || !face.open(argv[2], kLogoSize)) {
        return 1;
    }
    if (!imageList.empty()) {
        std::vector<resgen::SheetSpec> folders;
        if (!resgen::readFrameList(imageList, kMaxSide, folders)) {
            return 1;
        }
        sheets.insert(sheets.end(), folders.begin(), folders.end());
    }
    std::set<std::string> plain;
    if (!plainList.empty() && !readPlainList(plainList, plain)) {
        return 1;
    }
    const resgen::FramePainter painter(face);

    bool ok = plainList.empty() || everyFrameGrouped(sheets, groups, plain);
    int painted = 0;
    for (const auto& [name, enforced] : checked) {
        const auto group = groups.find(name);
        if (group == groups.end()) {
            std::cout << name << ": no such group in " << argv[3] << "\n";
            ok = false;
            continue;
        }
        int frames = 0;
        std::vector<std::string> same;
        for (const resgen::SheetSpec& sheet : sheets) {
            for (const resgen::FrameSpec& frame : sheet.frames) {
                if (!group->second.holds(frame) || plain.count(frame.name) != 0) {
                    continue;
                }
                ++frames;
                resgen::FrameSpec neutral = frame;
                neutral.name = neutralName(frame);
                if (samePicture(painter.paint(frame), painter.paint(neutral))) {
                    same.push_back(frame.name);
                }
            }
        }
        painted += frames;
        const char* status = enforced ? "" : " (pending)";
        if (frames == 0) {
            std::cout << name << status << ": no frame of the list is in this group\n";
            ok = false;
        } else if (same.empty()) {
            std::cout << name << status << ": all " << frames << " frames follow their names"
                      << (enforced ? "" : "; take the group off the pending list") << "\n";
        } else {
            std::cout << name << status << ": " << same.size() << " of " << frames
                      << " frames look the same under a neutral name:\n";
            for (const std::string& frame : same) {
                std::cout << "  " << frame << "\n";
            }
            ok = ok && !enforced;
        }
    }
    std::cout << painted << " frames of " << checked.size() << " groups painted under two names, "
              << (ok ? "no enforced group fails" : "problems found") << "\n";
    return ok ? 0 : 1;
}
