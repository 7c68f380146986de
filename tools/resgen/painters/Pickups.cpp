#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {

// A balloon: a body in its colour with a shine, a knot and a string. `size` scales the body (spawn),
// `lift` raises it (hover), `sag` flattens it (a balloon losing its air).
void paintBalloonShape(Canvas& canvas, Rgba body, Rgba rim, float size, int lift, float sag)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const int bodyH = std::max(2, static_cast<int>(std::lround(h * 0.72f * size * (1.0f - sag))));
    const int bodyW = std::max(2, static_cast<int>(std::lround(w * size * (1.0f + sag * 0.3f))));
    const int knotY = h * 3 / 4 - lift + static_cast<int>(std::lround(h * 0.2f * sag));
    const int top = std::max(0, knotY - bodyH);
    const int left = std::max(0, (w - bodyW) / 2);
    const Rgba string { 90, 90, 100, 255 };
    canvas.fillRect(w / 2, knotY, 1, std::max(0, h - knotY), string);
    canvas.fillTriangle(w / 2.0f - 2, knotY + 2.0f, w / 2.0f + 2, knotY + 2.0f, w / 2.0f, knotY - 1.0f, rim);
    canvas.fillEllipse(left, top, std::min(w, bodyW), std::max(2, knotY - top), body, rim);
    if (bodyW >= 6 && bodyH >= 6) {
        canvas.fillEllipse(left + bodyW / 4, top + bodyH / 6, std::max(1, bodyW / 5), std::max(1, bodyH / 4),
            shade(body, 0.7f), shade(body, 0.7f));
    }
}

// Pixels whose centres lie within r of (cx, cy), set to the colour or blended over what is there.
void disc(Canvas& canvas, float cx, float cy, float r, Rgba colour, bool blend = false)
{
    for (int y = static_cast<int>(std::floor(cy - r)); y <= static_cast<int>(std::ceil(cy + r)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - r)); x <= static_cast<int>(std::ceil(cx + r)); ++x) {
            const float dx = x + 0.5f - cx;
            const float dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r) {
                if (blend) {
                    canvas.blendPixel(x, y, colour);
                } else {
                    canvas.setPixel(x, y, colour);
                }
            }
        }
    }
}

} // namespace

// A barrel: bulging staves, flat lids and two dark hoops.
bool paintBarrel(Canvas& canvas, const FrameSpec& frame)
{
    const Rgba* named = namedColour(frame.name);
    const Rgba wood = named ? *named : kBarrelWood;
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba dark = shade(wood, -0.6f);
    canvas.fillEllipse(0, 0, w, h, wood, dark);
    canvas.fillRect(w / 6, 0, w - 2 * (w / 6), h, wood);
    canvas.fillRect(w / 6, 0, w - 2 * (w / 6), 1, shade(wood, 0.35f));
    canvas.fillRect(w / 6, h - 1, w - 2 * (w / 6), 1, dark);
    const int hoop = std::max(1, h / 8);
    for (const int y : { h / 4 - hoop / 2, h * 3 / 4 - hoop / 2 }) {
        for (int x = 0; x < w; ++x) {
            for (int row = y; row < y + hoop; ++row) {
                if (canvas.pixel(x, row).a != 0) {
                    canvas.setPixel(x, row, dark);
                }
            }
        }
    }
    if (w >= 12) {
        canvas.fillRect(w / 3, h / 4 + hoop, 1, h / 2 - 2 * hoop, shade(wood, -0.3f));
        canvas.fillRect(w * 2 / 3, h / 4 + hoop, 1, h / 2 - 2 * hoop, shade(wood, -0.3f));
    }
    return true;
}

// A coin: a disc with a raised ring that turns edge-on along its spin, its dark edge showing on the
// side it turns towards.
bool paintCoin(Canvas& canvas, const FrameSpec& frame)
{
    const Rgba* named = namedColour(frame.name);
    const Rgba metal = named ? *named : kCoinGold;
    const int w = frame.width;
    const int h = frame.height;
    const float turn = frame.sequenceLength > 1 ? 3.1415927f * frame.sequenceIndex / frame.sequenceLength : 0.0f;
    const int face = std::max(2, static_cast<int>(std::lround(w * std::fabs(std::cos(turn)))));
    const int left = (w - face) / 2;
    const Rgba edge = shade(metal, -0.3f);
    canvas.fillEllipse(left, 0, face, h, metal, edge);
    if (face >= 12) {
        const int inset = std::max(1, face / 5);
        canvas.fillEllipse(left + inset, inset, face - 2 * inset, h - 2 * inset, shade(metal, 0.3f), edge);
        canvas.fillEllipse(left + 2 * inset, 2 * inset, face - 4 * inset, h - 4 * inset, metal, metal);
    } else if (face >= 6) {
        canvas.fillRect(left + face / 3, h / 4, std::max(1, face / 5), h / 2, shade(metal, 0.45f));
    }
    if (face < w) {
        const int side = turn < 1.5707964f ? std::max(0, left - 1) : std::min(w - 2, left + face - 1);
        canvas.fillRect(side, h / 6, 2, h - 2 * (h / 6), edge);
    }
    return true;
}

// A clock face: white with a dark rim, ticks and two hands.
bool paintClock(Canvas& canvas, const FrameSpec&)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba ink { 35, 35, 45, 255 };
    canvas.fillEllipse(0, 0, w, h, { 240, 240, 232, 255 }, ink);
    canvas.fillEllipse(1, 1, w - 2, h - 2, { 240, 240, 232, 255 }, ink);
    canvas.fillRect(w / 2 - 1, h / 5, 2, h / 2 - h / 5 + 1, ink);
    canvas.fillRect(w / 2, h / 2 - 1, w * 3 / 10, 2, { 200, 40, 40, 255 });
    return true;
}

// A green wallet with a dark flap and a gold clasp.
bool paintWallet(Canvas& canvas, const FrameSpec& frame)
{
    if (!endsWith(frame.name, "icon_wallet.png")) {
        return false;
    }
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba leather { 45, 125, 75, 255 };
    const Rgba dark = shade(leather, -0.55f);
    const int top = h / 5;
    canvas.fillRect(0, top, w, h - top - h / 10, leather);
    canvas.strokeRect(0, top, w, h - top - h / 10, dark);
    canvas.fillTriangle(0, top, static_cast<float>(w), static_cast<float>(top), w / 2.0f, h * 0.62f, dark);
    canvas.fillRect(w / 2 - std::max(1, w / 8), h / 2, std::max(2, w / 4), std::max(2, h / 6), { 240, 200, 40, 255 });
    return true;
}

// Challenge balloons: white and pink while they wait their turn, the target yellow. Spawning ones
// grow, the target bobs, a popped one bursts and a failed one loses its air and its colour.
bool paintBalloon(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    const float at = sequenceAt(frame);
    const Rgba target = kPickup;
    if (const Rgba* colour = namedColour(name)) {
        const Rgba rim = shade(*colour, -0.5f);
        paintBalloonShape(canvas, *colour, rim, 0.6f + 0.4f * at, 0, 0.0f);
        return true;
    }
    if (contains(name, "_objective_") || contains(name, "icon_balloon")) {
        const int lift = frame.sequenceLength > 1
            ? static_cast<int>(std::lround(2.0f * std::sin(6.2831853f * frame.sequenceIndex / frame.sequenceLength)))
            : 0;
        paintBalloonShape(canvas, target, shade(target, -0.5f), 1.0f, lift + 1, 0.0f);
        return true;
    }
    if (contains(name, "_explode_")) {
        // Shreds fly out from where the body was.
        const float cx = frame.width / 2.0f;
        const float cy = frame.height * 0.4f;
        const float reach = 2.0f + at * frame.width * 0.45f;
        const int piece = std::max(1, static_cast<int>(std::lround(3.0f * (1.0f - at * 0.6f))));
        for (int k = 0; k < 8; ++k) {
            const float a = 6.2831853f * k / 8 + at;
            const int px = static_cast<int>(std::lround(cx + reach * std::cos(a) - piece / 2.0f));
            const int py = static_cast<int>(std::lround(cy + reach * std::sin(a) * 1.3f - piece / 2.0f));
            canvas.fillRect(px, py, piece, piece, target);
        }
        return true;
    }
    // Failed: the body sags and greys.
    auto mix = [at](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * at)); };
    const Rgba grey { 120, 115, 105, 255 };
    const Rgba body { mix(target.r, grey.r), mix(target.g, grey.g), mix(target.b, grey.b), 255 };
    paintBalloonShape(canvas, body, shade(body, -0.5f), 1.0f - 0.3f * at, 0, 0.6f * at);
    return true;
}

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
        disc(canvas, cx, h / 2.0f, face, kClockFill);
    } else if (contains(frame.name, "_bg.")) {
        // The crown and its stem on top, a side button, the rim and the face.
        canvas.fillRect(static_cast<int>(cx) - 2, 0, 4, 2, kClockRim);
        canvas.fillRect(static_cast<int>(cx) - 1, 2, 2, 3, kClockRim);
        canvas.fillRect(w - 4, 3, 2, 2, kClockRim);
        disc(canvas, cx, dialY, face + 1.0f, kClockRim);
        disc(canvas, cx, dialY, face, kClockDial);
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
                    canvas.setPixel(x, y, { 0, 0, 0, static_cast<std::uint8_t>(std::lround(110.0f * side * reach)) });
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
