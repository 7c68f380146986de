#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One subtitle cue: shown from startMs to endMs (milliseconds from the start
// of the act's animation); textKey is a key of the language table.
struct dzSubtitle {
    int32_t startMs = 0;
    int32_t endMs = 0;
    std::string textKey;
};

// The cues of a subtitle file's text, in file order. A cue is a line
// "H:M:S,ms --> H:M:S,ms" (each field any number of digits, no field limited,
// exactly one whitespace on each side of the arrow) followed by whitespace
// and the text key up to the end of its line; everything else (cue numbers,
// blank lines, further text lines) is ignored. A time line whose numbers do
// not fit a millisecond count of 32 bits, or that is not followed by a key, is
// skipped with a log line (the first five of them; one more line counts the
// rest). Linear in the length of the text. Throws nothing.
std::vector<dzSubtitle> parseSubtitles(const std::string& text);
