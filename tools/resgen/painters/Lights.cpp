#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace resgen {

namespace {

// 1 in the middle of a band, easing to 0 at its edges (distance from the middle over half the
// width): soft sides with no hard line.
float soft(float distance)
{
    const float t = std::clamp(1.0f - std::abs(distance), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void put(Canvas& canvas, int x, int y, Rgba tint, float alpha)
{
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    canvas.setPixel(x, y, a == 0 ? kClear : Rgba { tint.r, tint.g, tint.b, a });
}

// A round glow fading from a bright middle to nothing before the frame's edge, so no square shows.
void paintGlow(Canvas& canvas, Rgba tint, float peak)
{
    const float cx = canvas.width() / 2.0f;
    const float cy = canvas.height() / 2.0f;
    const float radius = std::min(cx, cy);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const float r = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            const float fall = std::max(0.0f, 1.0f - r);
            // A wide halo easing out flat at the rim, and a brighter core.
            put(canvas, x, y, tint, peak * (0.6f * soft(r) + 0.4f * std::pow(fall, 4.0f)));
        }
    }
}

// A shaft of light running the frame's height: its middle moves from fromX at the top to toX at
// the bottom, its half width from fromHalf to toHalf; soft at its sides; its strength goes from
// `top` to `bottom` along it, so an end of strength 0 has no hard line either.
struct Shaft {
    float fromX;
    float toX;
    float fromHalf;
    float toHalf;
    float top;
    float bottom;
};

void paintShaft(Canvas& canvas, Rgba tint, const Shaft& shaft)
{
    const float h = static_cast<float>(canvas.height());
    for (int y = 0; y < canvas.height(); ++y) {
        // From exactly `top` on the first row to exactly `bottom` on the last.
        const float t = h > 1.0f ? y / (h - 1.0f) : 0.5f;
        const float middle = shaft.fromX + (shaft.toX - shaft.fromX) * t;
        const float half = std::max(0.5f, shaft.fromHalf + (shaft.toHalf - shaft.fromHalf) * t);
        const float along = shaft.top + (shaft.bottom - shaft.top) * t;
        for (int x = 0; x < canvas.width(); ++x) {
            const float across = canvas.width() == 1 ? 1.0f : soft((x + 0.5f - middle) / half);
            put(canvas, x, y, tint, along * across);
        }
    }
}

// A floor button's shine: a slanted glint that crosses the button's dome from left to right.
void paintButtonShine(Canvas& canvas, const FrameSpec& frame)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const float at = sequenceAt(frame);
    const float centre = -2.0f + (w + 4.0f) * at;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f);
            const float dy = (y + 0.5f - h) / h;
            if (dx * dx + dy * dy > 1.0f) {
                continue;
            }
            // The glint leans right, its top ahead of its foot.
            const float lean = x + 0.5f - centre + (y + 0.5f - h / 2.0f) * 0.6f;
            put(canvas, x, y, kWhite, 0.85f * soft(lean / 2.5f));
        }
    }
}

} // namespace

bool paintLight(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    const float w = static_cast<float>(frame.width);
    if (contains(name, "sun_effect")) {
        paintGlow(canvas, kSunGlow, 0.7f);
    } else if (contains(name, "level2_lightray2")) {
        // Arena two's evening light through the roof: strong under the roof, gone by the floor;
        // the second shaft is wider and leans the other way.
        paintShaft(canvas, kDuskRay, { w * 0.62f, w * 0.4f, w * 0.3f, w * 0.42f, 0.55f, 0.0f });
    } else if (contains(name, "level2_lightray")) {
        paintShaft(canvas, kDuskRay, { w * 0.4f, w * 0.58f, w * 0.22f, w * 0.34f, 0.6f, 0.0f });
    } else if (contains(name, "spotlight_lightray")) {
        // One column of the spotlight's cone: brightest at the lamp, still clear where it lands.
        paintShaft(canvas, kSpotlight, { 0.5f, 0.5f, 1.0f, 1.0f, 0.7f, 0.35f });
    } else if (contains(name, "barrel_beam")) {
        // The spawn beam stands on its foot: bright there, fading to nothing upward.
        paintShaft(canvas, kSpawnBeam, { w / 2.0f, w / 2.0f, w * 0.3f, w * 0.45f, 0.0f, 0.85f });
    } else if (contains(name, "waterFiller_ray_")) {
        // Rays hanging from the water's surface, fading as they go down; each its own lean.
        const float lean = (static_cast<float>(frame.sequenceIndex) - 1.0f) * w * 0.2f;
        const float half = w * (0.22f + 0.06f * frame.sequenceIndex);
        paintShaft(canvas, kWaterRay, { w / 2.0f, w / 2.0f + lean, half * 0.7f, half, 0.55f, 0.0f });
    } else if (contains(name, "button_light")) {
        // Light rising from a lit button: a fan, bright at the button, fading upward.
        paintShaft(canvas, kButtonLight, { w / 2.0f, w / 2.0f, w * 0.5f, w * 0.3f, 0.0f, 0.9f });
    } else if (contains(name, "button_shine_overlay")) {
        paintButtonShine(canvas, frame);
    } else {
        return false;
    }
    return true;
}

} // namespace resgen
