// Paints every frame of the named groups (art_groups.txt) twice with resgen's painter: under its own
// name and under a neutral one of the same family, size and sequence place
// ("TVL_neutral_<family>_07.png"). A frame that comes out the same both times takes its look from
// its family alone. Such frames are listed by name, grouped, with counts. Every frame must be in
// exactly one of the checked groups (enforced or pending) or on resgen's plain frames list (whose
// frames the groups leave out): a frame in none or in two is listed. With the kind rules
// (kind_rules.txt, shared with check_kinds.py), the kinds of each group are also painted at one
// size: every frame of a kind and the frame at its place in another kind's sequence, painted at the
// first one's size, part for part, must differ in a quarter of the pixels either paints, so one
// kind drawn by another's code is found whatever the sizes of their frames and wherever in a move.
//
// Usage: resgen_frame_names_check <frames.txt> <font file> <groups file> [--images=<images.txt>]
//            [--plain=<plain_frames.txt>] [--kinds=<kind_rules.txt>] [--enforce=a,b] [--pending=c,d]
// The plain images' list, when given, is painted with the frames. Enforced groups fail the check
// with any such frame; pending ones (art not there yet) are only reported. Exit status 1 on a
// failing enforced group, an unknown or empty group, a frame in no checked group or in two, or bad
// input.
#include "tools/resgen/FrameList.h"
#include "tools/resgen/FramePainter.h"
#include "tools/resgen/GlyphFace.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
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

// A pixel is painted from this alpha on; two pixels differ when a channel (premultiplied) moves by
// more than kPixelStep; two kinds must differ in kMinChangedShare of the pixels either paints.
constexpr int kMinAlpha = 32;
constexpr int kPixelStep = 24;
constexpr double kMinChangedShare = 0.25;

struct KindRule {
    std::regex pattern;
    std::string kind;
    std::string part;
};

struct KindRules {
    std::vector<std::regex> numbered;
    std::vector<KindRule> rules;
};

// "\1" in a rule's kind or part becomes std::regex's "$1".
std::string replacement(const std::string& text)
{
    return text == "-" ? std::string() : std::regex_replace(text, std::regex(R"(\\(\d))"), "$$$1");
}

bool readKindRules(const std::string& file, KindRules& rules)
{
    std::ifstream in(file);
    if (!in) {
        std::cerr << "cannot read the kind rules '" << file << "'\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> fields;
        for (std::string word; words >> word;) {
            fields.push_back(word);
        }
        if (fields.size() == 2 && fields[0] == "numbered") {
            rules.numbered.emplace_back(fields[1]);
        } else if (fields.size() == 3) {
            rules.rules.push_back({ std::regex(fields[0]), replacement(fields[1]), replacement(fields[2]) });
        } else if (!fields.empty()) {
            std::cerr << file << ":" << number << ": bad rule line\n";
            return false;
        }
    }
    return true;
}

struct Kind {
    std::string kind;
    std::string part;
    std::string number;
};

Kind kindOf(const std::string& name, const KindRules& rules)
{
    std::string stem = name.substr(0, name.size() - 4);
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const std::regex& numbered : rules.numbered) {
        if (std::regex_match(stem, numbered)) {
            return { stem, "", "" };
        }
    }
    std::size_t digits = stem.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) {
        --digits;
    }
    const std::string number = stem.substr(digits);
    std::string bare = stem.substr(0, digits);
    while (!bare.empty() && bare.back() == '_') {
        bare.pop_back();
    }
    for (const KindRule& rule : rules.rules) {
        std::smatch match;
        if (std::regex_match(bare, match, rule.pattern)) {
            return { match.format(rule.kind), match.format(rule.part), number };
        }
    }
    return { bare, "", number };
}

bool paintsAnything(const resgen::Canvas& canvas)
{
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixel(x, y).a >= kMinAlpha) {
                return true;
            }
        }
    }
    return false;
}

// Share of the pixels painted in either canvas (of one size) that differ.
double changedShare(const resgen::Canvas& a, const resgen::Canvas& b)
{
    int painted = 0;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const resgen::Rgba p = a.pixel(x, y);
            const resgen::Rgba q = b.pixel(x, y);
            if (p.a < kMinAlpha && q.a < kMinAlpha) {
                continue;
            }
            ++painted;
            const auto channel = [](std::uint8_t c, std::uint8_t alpha) { return c * alpha / 255; };
            const int step = std::max({ std::abs(channel(p.r, p.a) - channel(q.r, q.a)),
                std::abs(channel(p.g, p.a) - channel(q.g, q.a)), std::abs(channel(p.b, p.a) - channel(q.b, q.a)),
                std::abs(p.a - q.a) });
            changed += step > kPixelStep ? 1 : 0;
        }
    }
    return painted == 0 ? 0.0 : static_cast<double>(changed) / painted;
}

// The kinds of the group's frames painted at one size, part for part (every part two kinds share,
// else their first), every frame of a part against the other kind's frame at its place in the
// sequence (the shorter sequence's last frame past its end): one problem line for each pair alike.
std::vector<std::string> kindsAlikeAtOneSize(const std::vector<resgen::FrameSpec>& frames, const KindRules& rules,
    const resgen::FramePainter& painter)
{
    // kind -> part -> frames in sequence order (shorter numbers first, as the names sort).
    std::map<std::string, std::map<std::string, std::vector<std::pair<std::string, const resgen::FrameSpec*>>>> kinds;
    for (const resgen::FrameSpec& frame : frames) {
        const Kind kind = kindOf(frame.name, rules);
        kinds[kind.kind][kind.part].emplace_back(kind.number, &frame);
    }
    for (auto& [kind, parts] : kinds) {
        for (auto& [part, numbered] : parts) {
            std::sort(numbered.begin(), numbered.end(), [](const auto& x, const auto& y) {
                return std::make_pair(x.first.size(), x.first) < std::make_pair(y.first.size(), y.first);
            });
        }
    }
    std::vector<std::string> problems;
    for (auto a = kinds.begin(); a != kinds.end(); ++a) {
        for (auto b = std::next(a); b != kinds.end(); ++b) {
            std::vector<std::pair<std::string, std::string>> parts;
            for (const auto& [part, named] : a->second) {
                if (b->second.count(part) != 0) {
                    parts.emplace_back(part, part);
                }
            }
            if (parts.empty()) {
                parts.emplace_back(a->second.begin()->first, b->second.begin()->first);
            }
            for (const auto& [partA, partB] : parts) {
                const auto& sequenceA = a->second.at(partA);
                const auto& sequenceB = b->second.at(partB);
                const std::size_t count = std::max(sequenceA.size(), sequenceB.size());
                for (std::size_t i = 0; i < count; ++i) {
                    const resgen::FrameSpec& first = *sequenceA[std::min(i, sequenceA.size() - 1)].second;
                    resgen::FrameSpec second = *sequenceB[std::min(i, sequenceB.size() - 1)].second;
                    second.width = first.width;
                    second.height = first.height;
                    const resgen::Canvas one = painter.paint(first);
                    const resgen::Canvas other = painter.paint(second);
                    if (!paintsAnything(one) && !paintsAnything(other)) {
                        continue;
                    }
                    const double share = changedShare(one, other);
                    if (share < kMinChangedShare) {
                        std::ostringstream line;
                        line << "kinds " << a->first << " and " << b->first << " alike at one size: " << first.name
                             << " and " << second.name << " painted at " << first.width << " x " << first.height
                             << " differ in " << static_cast<int>(share * 100) << "% of their painted pixels";
                        problems.push_back(line.str());
                    }
                }
            }
        }
    }
    return problems;
}

// Prints the frames that are in no checked group and not on the plain list, and those in more
// than one (a rule taken out of one group must not leave its frames to another unseen); true when
// there is none.
bool everyFrameGrouped(const std::vector<resgen::SheetSpec>& sheets, const std::map<std::string, Group>& groups,
    const std::vector<std::pair<std::string, bool>>& checked, const std::set<std::string>& plain)
{
    std::vector<std::string> loose;
    std::vector<std::string> twice;
    for (const resgen::SheetSpec& sheet : sheets) {
        for (const resgen::FrameSpec& frame : sheet.frames) {
            if (plain.count(frame.name) != 0) {
                continue;
            }
            std::vector<std::string> holders;
            for (const auto& [name, enforced] : checked) {
                const auto group = groups.find(name);
                if (group != groups.end() && group->second.holds(frame)) {
                    holders.push_back(name);
                }
            }
            if (holders.empty()) {
                loose.push_back(frame.name);
            } else if (holders.size() > 1) {
                twice.push_back(frame.name + " (" + holders[0] + ", " + holders[1] + ")");
            }
        }
    }
    if (!loose.empty()) {
        std::cout << loose.size() << " frames are in no checked group and not on the plain list:\n";
        for (const std::string& name : loose) {
            std::cout << "  " << name << "\n";
        }
    }
    if (!twice.empty()) {
        std::cout << twice.size() << " frames are in more than one checked group:\n";
        for (const std::string& name : twice) {
            std::cout << "  " << name << "\n";
        }
    }
    return loose.empty() && twice.empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: resgen_frame_names_check <frames.txt> <font file> <groups file> "
                     "[--images=<images.txt>] [--plain=<plain_frames.txt>] [--kinds=<kind_rules.txt>] "
                     "[--enforce=a,b] [--pending=c,d]\n";
        return 1;
    }
    std::vector<std::pair<std::string, bool>> checked; // group, enforced
    std::string imageList;
    std::string plainList;
    std::string kindRules;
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
        if (option.rfind("--kinds=", 0) == 0) {
            kindRules = option.substr(8);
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
    if (!plainList.empty() && !resgen::readNameList(plainList, plain)) {
        return 1;
    }
    KindRules rules;
    if (!kindRules.empty() && !readKindRules(kindRules, rules)) {
        return 1;
    }
    const resgen::FramePainter painter(face);

    bool ok = plainList.empty() || everyFrameGrouped(sheets, groups, checked, plain);
    int painted = 0;
    for (const auto& [name, enforced] : checked) {
        const auto group = groups.find(name);
        if (group == groups.end()) {
            std::cout << name << ": no such group in " << argv[3] << "\n";
            ok = false;
            continue;
        }
        std::vector<resgen::FrameSpec> members;
        std::vector<std::string> same;
        for (const resgen::SheetSpec& sheet : sheets) {
            for (const resgen::FrameSpec& frame : sheet.frames) {
                if (!group->second.holds(frame) || plain.count(frame.name) != 0) {
                    continue;
                }
                members.push_back(frame);
                resgen::FrameSpec neutral = frame;
                neutral.name = neutralName(frame);
                if (samePicture(painter.paint(frame), painter.paint(neutral))) {
                    same.push_back(frame.name);
                }
            }
        }
        const int frames = static_cast<int>(members.size());
        painted += frames;
        const char* status = enforced ? "" : " (pending)";
        if (frames == 0) {
            std::cout << name << status << ": no frame of the list is in this group\n";
            ok = false;
            continue;
        }
        const std::vector<std::string> alike = kindRules.empty() ? std::vector<std::string>() : kindsAlikeAtOneSize(members, rules, painter);
        if (same.empty() && alike.empty()) {
            std::cout << name << status << ": all " << frames << " frames follow their names"
                      << (kindRules.empty() ? "" : ", their kinds apart at one size")
                      << (enforced ? "" : "; take the group off the pending list") << "\n";
            continue;
        }
        if (!same.empty()) {
            std::cout << name << status << ": " << same.size() << " of " << frames
                      << " frames look the same under a neutral name:\n";
            for (const std::string& frame : same) {
                std::cout << "  " << frame << "\n";
            }
        }
        if (!alike.empty()) {
            std::cout << name << status << ": " << alike.size() << " pairs of kinds alike at one size:\n";
            for (const std::string& line : alike) {
                std::cout << "  " << line << "\n";
            }
        }
        ok = ok && !enforced;
    }
    std::cout << painted << " frames of " << checked.size() << " groups painted under two names, "
              << (ok ? "no enforced group fails" : "problems found") << "\n";
    return ok ? 0 : 1;
}
