/*
 * Shared drawing helpers for the painters: tests on frame names, a frame's position in its
 * sequence, alpha fading, row striping, picking a palette colour from a word of a name, and three
 * ready-made shapes (a turning round shape, moving diagonal stripes, a padlock). The shapes draw
 * straight onto the given canvas, except that paintPadlock first builds its shackle on a scratch
 * canvas of the same size and then copies only that canvas's opaque pixels, raised by the lift.
 */
#include "tools/resgen/painters/Common.h"

#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace resgen {

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

float sequenceAt(const FrameSpec& frame)
{
    // Dividing by length - 1 makes the last frame exactly 1: with five frames, index 2 gives 0.5
    // and index 4 gives 1; a one-frame sequence gives 0 rather than dividing by zero.
    return frame.sequenceLength > 1 ? static_cast<float>(frame.sequenceIndex) / (frame.sequenceLength - 1) : 0.0f;
}

bool odd(const FrameSpec& frame)
{
    return frame.sequenceIndex % 2 == 1;
}

void fade(Canvas& canvas, float amount)
{
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            Rgba p = canvas.pixel(x, y);
            // The amount is clamped first, so 1.5 leaves alpha unchanged and a negative amount
            // clears it.
            p.a = static_cast<std::uint8_t>(std::lround(p.a * std::clamp(amount, 0.0f, 1.0f)));
            canvas.setPixel(x, y, p);
        }
    }
}

void stripe(Canvas& canvas, int x, int y, int width, int height, Rgba colour)
{
    for (int row = y; row < y + height; ++row) {
        // Rows at offsets 2, 5, 8, ... get the colour, so a height under 3 paints nothing.
        if ((row - y) % 3 == 2) {
            canvas.fillRect(x, row, width, 1, colour);
        }
    }
}

namespace {

struct NamedColour {
    const char* word;
    Rgba colour;
};

constexpr NamedColour kNamedColours[] = {
    { "pink", kPink }, { "white", kWhite }, { "red", kRed }, { "blue", kBlue }, { "green", kGreen },
    { "yellow", kYellow }, { "orange", kOrange }, { "purple", kPurple }, { "black", kBlack }, { "gold", kGold },
    { "golden", kGold }, { "silver", kSilver }, { "bronze", kBronze },
};

} // namespace

const Rgba* namedColour(const std::string& name)
{
    std::string word;
    // Runs one index past the end and treats it as a separator, so a colour word ending the name
    // ("ball_red") is still checked.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        const char c = i < name.size() ? name[i] : '_';
        // Underscores, dots and digits end a word, and any other character joins it lowercased:
        // "Blue2_x" yields "blue", while "shredder" stays one word and matches nothing.
        if (c == '_' || c == '.' || (c >= '0' && c <= '9')) {
            for (const NamedColour& named : kNamedColours) {
                if (word == named.word) {
                    // The first colour word met in the name wins; the pointer refers to the static
                    // table.
                    return &named.colour;
                }
            }
            word.clear();
        } else {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return nullptr;
}

void paintRound(Canvas& canvas, const FrameSpec& frame, Rgba base, Rgba rim)
{
    const int w = frame.width;
    const int h = frame.height;
    if (frame.sequenceLength < 2) {
        canvas.fillEllipse(0, 0, w, h, base, rim);
        return;
    }
    const float angle = 6.2831853f * frame.sequenceIndex / frame.sequenceLength;
    // The width shrinks linearly with the index, never below 2: for w = 20 and eight frames, index
    // 4 gives round(20 * 0.8) = 16.
    const int ew = std::max(2, static_cast<int>(std::lround(w * (1.0f - 0.4f * frame.sequenceIndex / frame.sequenceLength))));
    // A narrow shape keeps its colour: no rim.
    canvas.fillEllipse((w - ew) / 2, 0, ew, h, base, ew < 8 ? base : rim);
    if (ew < 6) {
        return;
    }
    // The shine is a fifth of the smaller side and sits 0.6 of the way out from the centre, above
    // it at index 0 and moving clockwise as the angle grows.
    const int spot = std::max(1, std::min(ew, h) / 5);
    const int sx = static_cast<int>(std::lround(w / 2.0f + (ew / 2.0f - spot) * 0.6f * std::sin(angle) - spot / 2.0f));
    const int sy = static_cast<int>(std::lround(h / 2.0f - (h / 2.0f - spot) * 0.6f * std::cos(angle) - spot / 2.0f));
    canvas.fillEllipse(sx, sy, spot, spot, shade(base, 0.6f), shade(base, 0.6f));
}

void paintStripes(Canvas& canvas, const FrameSpec& frame, Rgba ink)
{
    if (frame.sequenceLength < 2) {
        return;
    }
    const int period = std::max(6, frame.sequenceLength);
    const int phase = frame.sequenceIndex * period / frame.sequenceLength;
    for (int y = 1; y < canvas.height() - 1; ++y) {
        for (int x = 1; x < canvas.width() - 1; ++x) {
            // Phase is always below period, so adding period keeps the left side of the modulo
            // non-negative; each band is 2 pixels wide, and the outer one-pixel border is left
            // alone.
            if ((x + y + period - phase) % period < 2) {
                canvas.setPixel(x, y, ink);
            }
        }
    }
}

void paintPadlock(Canvas& canvas, float open, Rgba closedBody, Rgba openBody)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba steel = kPadlockSteel;
    const Rgba clear = kClear;
    const int bodyTop = h * 9 / 20;
    // For h = 20 and open = 1 the shackle rises round(3.6) = 4 pixels.
    const int lift = static_cast<int>(std::lround(open * h * 0.18f));
    const int shackleW = w * 3 / 5;
    const int shackleX = (w - shackleW) / 2 + static_cast<int>(std::lround(open * w * 0.2f));
    const int thickness = std::max(2, w / 7);
    Canvas shackle(w, h);
    shackle.fillEllipse(shackleX, 1 + 0, shackleW, bodyTop, steel, steel);
    shackle.fillEllipse(
        shackleX + thickness, thickness + 1, shackleW - 2 * thickness, bodyTop - 2 * thickness, clear, clear);
    shackle.fillRect(shackleX, bodyTop / 2, thickness, bodyTop / 2 + 2, steel);
    shackle.fillRect(shackleX + shackleW - thickness, bodyTop / 2, thickness, bodyTop / 2 + 2, steel);
    if (open > 0.5f) {
        // The free leg has left the body.
        shackle.fillRect(shackleX, bodyTop * 3 / 4, thickness, bodyTop, clear);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba p = shackle.pixel(x, y);
            // Shackle pixels that would land above the top row are dropped.
            if (p.a != 0 && y - lift >= 0) {
                canvas.setPixel(x, y - lift, p);
            }
        }
    }
    auto mix = [open](std::uint8_t a, std::uint8_t b) {
        // The uint8_t values promote to int, so a negative difference blends correctly: open 0
        // gives a, open 1 gives b.
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * open));
    };
    const Rgba body { mix(closedBody.r, openBody.r), mix(closedBody.g, openBody.g),
        mix(closedBody.b, openBody.b), 255 };
    // Drawn after the shackle, so the body covers the lower ends of its legs.
    canvas.fillRect(0, bodyTop, w, h - bodyTop, body);
    canvas.strokeRect(0, bodyTop, w, h - bodyTop, shade(body, -0.5f));
    const int hole = std::max(2, w / 5);
    const Rgba dark = shade(body, -0.75f);
    // The keyhole is a round hole a quarter of the way down the body, with a slot half its width
    // below it.
    canvas.fillEllipse((w - hole) / 2, bodyTop + (h - bodyTop) / 4, hole, hole, dark, dark);
    canvas.fillRect(
        (w - hole / 2) / 2, bodyTop + (h - bodyTop) / 4 + hole / 2, std::max(1, hole / 2), hole, dark);
}

} // namespace resgen
