#pragma once

// Helpers every painter shares: name matching, sequence position, colour words and the plain
// shapes a frame falls back to.

#include "tools/resgen/Canvas.h"
#include "tools/resgen/FrameList.h"

#include <cstddef>
#include <string>
#include <utility>

namespace resgen {

constexpr float kPi = 3.14159265f;
// A full turn in radians.
constexpr float kTurn = 6.2831853f;

bool endsWith(const std::string& text, const std::string& tail);
bool contains(const std::string& text, const char* part);

// The value of the table's first row whose name part the name contains, or the fallback: more
// specific parts go first.
template <typename Value, std::size_t Rows>
Value firstContained(const std::string& name, const std::pair<const char*, Value> (&table)[Rows], Value none)
{
    for (const auto& [part, value] : table) {
        if (contains(name, part)) {
            return value;
        }
    }
    return none;
}

// 0 for the first frame of a sequence, 1 for the last.
float sequenceAt(const FrameSpec& frame);
// Whether the frame is an odd one of its sequence (every other frame).
bool odd(const FrameSpec& frame);

// Scales every pixel's alpha by the amount (0 to 1).
void fade(Canvas& canvas, float amount);

// Every third row of the rectangle in the colour (player two's stripes).
void stripe(Canvas& canvas, int x, int y, int width, int height, Rgba colour);

// The colour a word of the name names (pink, white, red, ...), matched as a whole word of the
// name ("shredder" holds no red); null for none.
const Rgba* namedColour(const std::string& name);

// Sequence frames move through the shape itself: a round shape narrows along its sequence and its
// shine travels round it.
void paintRound(Canvas& canvas, const FrameSpec& frame, Rgba base, Rgba rim);

// Diagonal stripes whose phase moves along a sequence (nothing for a single frame).
void paintStripes(Canvas& canvas, const FrameSpec& frame, Rgba ink);

// A padlock (the hub's and a card's), its shackle lifted and swung open by `open` (0 to 1); the
// body turns from the closed colour to the open one as it opens.
void paintPadlock(Canvas& canvas, float open, Rgba closedBody, Rgba openBody);

} // namespace resgen
