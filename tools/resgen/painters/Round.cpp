#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace resgen {

// The round's clock, a stopwatch: the fill (a disc the radial dial reveals sector by sector) is
// drawn 2.5 pixels below the background's centre, so the background's dial is centred there too.
// The shadow, drawn over both, is a soft dark edge under the dial's lower right, clear of it.
bool paintTimerClock(Canvas& canvas, const FrameSpec& frame)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const float cx = w / 2.0f;
    const float dialY = h / 2.0f + 2.5f;
    const float face = w * 5.0f / 16.0f;
    if (contains(frame.name, "_fill.")) {
        Brush(canvas).disc(cx, h / 2.0f, face, kClockFill);
    } else if (contains(frame.name, "_bg.")) {
        // The crown and its stem on top, a side button, the rim and the face.
        canvas.fillRect(static_cast<int>(cx) - 2, 0, 4, 2, kClockRim);
        canvas.fillRect(static_cast<int>(cx) - 1, 2, 2, 3, kClockRim);
        canvas.fillRect(w - 4, 3, 2, 2, kClockRim);
        Brush b(canvas);
        b.disc(cx, dialY, face + 1.0f, kClockRim);
        b.disc(cx, dialY, face, kClockDial);
        // A tick at twelve.
        canvas.fillRect(static_cast<int>(cx) - 1, static_cast<int>(dialY - face), 2, 1, kClockRim);
    } else {
        const float r = face + 1.0f;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float dx = x + 0.5f - cx;
                const float dy = y + 0.5f - dialY;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d <= r) {
                    continue;
                }
                // Below and right of the dial, fading out over two pixels.
                const float side = (dx + dy) / (d * 1.41421356f);
                const float reach = 1.0f - (d - r) / 2.0f;
                if (side > 0.0f && reach > 0.0f) {
                    canvas.setPixel(
                        x, y, { 0, 0, 0, static_cast<std::uint8_t>(std::lround(110.0f * side * reach)) });
                }
            }
        }
    }
    return true;
}

// The cage: an iron frame with a handle on top and thin bars four pixels apart, so the player
// inside shows between them.
bool paintCage(Canvas& canvas, const FrameSpec&)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba iron = kCageIron;
    const Rgba light = shade(iron, 0.45f);
    const Rgba dark = shade(iron, -0.5f);
    // Bars between the top and bottom rails.
    for (int x = 1; x < w - 1; x += 5) {
        canvas.fillRect(x, 3, 1, h - 6, iron);
    }
    canvas.fillRect(0, 3, 2, h - 6, iron);
    canvas.fillRect(w - 2, 3, 2, h - 6, iron);
    canvas.fillRect(0, 3, 1, h - 6, light);
    // The rails.
    for (const int y : { 2, h - 3 }) {
        canvas.fillRect(0, y, w, 2, iron);
        canvas.fillRect(0, y, w, 1, light);
        canvas.fillRect(0, y + 1 + (y == 2 ? 1 : 0), w, 1, dark);
    }
    // The handle.
    canvas.strokeRect(w / 2 - 3, 0, 6, 3, dark);
    return true;
}

} // namespace resgen
