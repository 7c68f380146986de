#include "game/frontend/dzSubtitles.h"

#include "engine/foundation/Log.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kArrow = "-->";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The whitespace of the cue pattern.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Reads a run of digits at `pos`, moving past it. Nothing when there is no
// digit; `overflow` is set when the run does not fit 64 bits.
std::optional<int64_t> readNumber(std::string_view text, size_t& pos, bool& overflow)
{
    const size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
    }
    if (pos == start) {
        return std::nullopt;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + pos, value);
    if (error != std::errc() || end != text.data() + pos) {
        overflow = true;
        return 0;
    }
    return value;
}

bool readChar(std::string_view text, size_t& pos, char expected)
{
    if (pos < text.size() && text[pos] == expected) {
        ++pos;
        return true;
    }
    return false;
}

// "H:M:S,ms" at `pos` as milliseconds; nothing when the shape does not match.
// A value beyond 32 bits sets `overflow`.
std::optional<int64_t> readTime(std::string_view text, size_t& pos, bool& overflow)
{
    constexpr int64_t kFactors[] = { 3600000, 60000, 1000, 1 };
    constexpr char kSeparators[] = { ':', ':', ',' };
    int64_t total = 0;
    for (size_t field = 0; field < 4; ++field) {
        if (field > 0 && !readChar(text, pos, kSeparators[field - 1])) {
            return std::nullopt;
        }
        const std::optional<int64_t> value = readNumber(text, pos, overflow);
        if (!value) {
            return std::nullopt;
        }
        // Each field is below 2^63 / 3600000 when the sum is to fit 32 bits.
        if (*value > std::numeric_limits<int32_t>::max()) {
            overflow = true;
        } else {
            total += *value * kFactors[field];
        }
    }
    if (total > std::numeric_limits<int32_t>::max()) {
        overflow = true;
    }
    return total;
}

enum class CueResult { NoMatch, Cue, Skipped };

// Tries the cue pattern at `pos`. On a cue or a skipped cue `pos` moves past it.
CueResult matchCue(std::string_view text, size_t& pos, dzSubtitle& cue)
{
    size_t at = pos;
    bool overflow = false;
    const std::optional<int64_t> start = readTime(text, at, overflow);
    if (!start || at >= text.size() || !isSpace(text[at])) {
        return CueResult::NoMatch;
    }
    ++at;
    if (text.substr(at, kArrow.size()) != kArrow) {
        return CueResult::NoMatch;
    }
    at += kArrow.size();
    if (at >= text.size() || !isSpace(text[at])) {
        return CueResult::NoMatch;
    }
    ++at;
    const std::optional<int64_t> end = readTime(text, at, overflow);
    if (!end) {
        return CueResult::NoMatch;
    }
    const size_t spaces = at;
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    // The key is the rest of the first line that holds more than whitespace.
    if (at == spaces || at >= text.size()) {
        return CueResult::NoMatch;
    }
    const size_t keyStart = at;
    while (at < text.size() && !isLineEnd(text[at])) {
        ++at;
    }
    pos = at;
    if (overflow) {
        return CueResult::Skipped;
    }
    cue.startMs = static_cast<int32_t>(*start);
    cue.endMs = static_cast<int32_t>(*end);
    cue.textKey.assign(text.substr(keyStart, at - keyStart));
    return CueResult::Cue;
}

// Line numbers of positions asked in increasing order, counted once over the text.
class LineCounter {
public:
    explicit LineCounter(std::string_view text)
        : _text(text)
    {
    }

    int lineOf(size_t pos)
    {
        for (; _counted < pos && _counted < _text.size(); ++_counted) {
            _line += _text[_counted] == '\n' ? 1 : 0;
        }
        return _line;
    }

private:
    std::string_view _text;
    size_t _counted = 0;
    int _line = 1;
};

// Only the first few bad cues are logged one by one; the rest are counted.
constexpr int kLoggedBadCues = 5;

} // namespace

std::vector<dzSubtitle> parseSubtitles(const std::string& source)
{
    const std::string_view text(source);
    std::vector<dzSubtitle> cues;
    LineCounter lines(text);
    int badCues = 0;
    // Where the last cue (or skipped cue) ended: an arrow before it belongs to it.
    size_t matchedUpTo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        if (!isDigit(text[pos])) {
            if (text.substr(pos, kArrow.size()) == kArrow && pos >= matchedUpTo) {
                if (++badCues <= kLoggedBadCues) {
                    engine::logMessage("subtitles: the cue on line %d is malformed; skipped", lines.lineOf(pos));
                }
                matchedUpTo = pos + kArrow.size();
            }
            ++pos;
            continue;
        }
        const size_t start = pos;
        dzSubtitle cue;
        switch (matchCue(text, pos, cue)) {
        case CueResult::Cue:
            cues.push_back(std::move(cue));
            matchedUpTo = pos;
            break;
        case CueResult::Skipped:
            if (++badCues <= kLoggedBadCues) {
                engine::logMessage(
                    "subtitles: a time on line %d is out of range; the cue is skipped", lines.lineOf(start));
            }
            matchedUpTo = pos;
            break;
        case CueResult::NoMatch:
            // Whatever follows the run of digits decides the match, so no later
            // start within the run can match either.
            while (pos < text.size() && isDigit(text[pos])) {
                ++pos;
            }
            break;
        }
    }
    if (badCues > kLoggedBadCues) {
        engine::logMessage("subtitles: %d more malformed or out-of-range cues skipped", badCues - kLoggedBadCues);
    }
    return cues;
}
