#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>

namespace resgen {

// The game's name in light letters with a dark shadow, centred on a framed plate.
void paintLogo(Canvas& canvas, const FrameSpec& frame, const GlyphFace& face, const std::string& text)
{
    const Rgba plate = kTitle;
    const int w = frame.width;
    const int h = frame.height;
    canvas.fillRect(0, 0, w, h, plate);
    canvas.strokeRect(0, 0, w, h, shade(plate, 0.55f));
    canvas.strokeRect(2, 2, w - 4, h - 4, shade(plate, 0.3f));
    const int x = (w - face.textWidth(text)) / 2;
    const int baseline = (h + face.ascender()) / 2 - 2;
    face.drawText(canvas, x + 1, baseline + 1, text, shade(plate, -0.6f));
    face.drawText(canvas, x, baseline, text, kCream);
    face.drawText(canvas, x + 1, baseline, text, kCream);
}

// Full-window layers are washes, puff bands, rails, posts, roofs and stands that leave the middle
// clear; a backdrop fills the window; a smaller frame is a round shape.
void paintScenery(Canvas& canvas, const FrameSpec& frame, Rgba base)
{
    const std::string& name = frame.name;
    const int w = frame.width;
    const int h = frame.height;
    const Rgba outline = shade(base, 0.55f);
    const Rgba dark = shade(base, -0.35f);
    if (contains(name, "haze") || contains(name, "overlay") || contains(name, "glow") || contains(name, "mist")) {
        Rgba wash = base;
        wash.a = 50;
        canvas.fillGradient(0, 0, w, h, { wash.r, wash.g, wash.b, 0 }, wash);
    } else if (contains(name, "cloud")) {
        // Puffs along the edges; the middle of a full-window cloud layer stays clear.
        const Rgba puff = kCloudPuff;
        const int size = std::max(8, std::min(w, h) / 3);
        const bool edgesOnly = h >= 300;
        for (int x = -size / 2; x < w; x += size) {
            canvas.fillEllipse(x, h - size, size + size / 2, size, puff, outline);
            if (edgesOnly) {
                canvas.fillEllipse(x, 0, size + size / 2, size, puff, outline);
            }
        }
    } else if (contains(name, "rails")) {
        canvas.fillRect(0, 0, w, 8, dark);
        canvas.fillRect(0, h - 8, w, 8, dark);
        canvas.fillRect(0, 8, w, 1, outline);
        canvas.fillRect(0, h - 9, w, 1, outline);
    } else if (contains(name, "stilts") || contains(name, "poles") || contains(name, "griddles")) {
        // Posts under the lowest platforms and at the sides, with a cross bar; their lit edge stays
        // dark enough for the HUD counters over it.
        const int postHeight = contains(name, "poles") ? h : h / 3;
        for (int x = 8; x < w; x += 56) {
            canvas.fillRect(x, h - postHeight, 6, postHeight, dark);
            canvas.fillRect(x, h - postHeight, 1, postHeight, shade(base, -0.2f));
        }
        canvas.fillRect(0, h - postHeight, w, 3, dark);
    } else if (contains(name, "roof")) {
        // Dark under the HUD counters.
        canvas.fillGradient(0, 0, w, 48, shade(base, -0.6f), shade(base, -0.4f));
        canvas.fillRect(0, 48, w, 1, outline);
    } else if (contains(name, "_row_")) {
        // A stand of seats: a band with a scalloped top.
        canvas.fillRect(0, h / 3, w, h - h / 3, dark);
        for (int x = 0; x < w; x += 12) {
            canvas.fillEllipse(x, h / 3 - 5, 12, 10, dark, outline);
        }
    } else if (contains(name, "mountain")) {
        // A mountain with a snowy peak, filling the frame's bottom edge.
        const float fw = static_cast<float>(w);
        const float fh = static_cast<float>(h);
        canvas.fillTriangle(fw * 0.5f, 0.0f, -fw * 0.1f, fh, fw * 1.1f, fh, kMountain);
        canvas.fillTriangle(fw * 0.5f, 0.0f, fw * 0.5f, fh, fw * 1.1f, fh, shade(kMountain, -0.2f));
        canvas.fillTriangle(fw * 0.5f, 0.0f, fw * 0.38f, fh * 0.25f, fw * 0.62f, fh * 0.25f, kMountainSnow);
    } else if (contains(name, "audience_pole")) {
        // The mast the crowd's stands hang from: a steel post with a lit edge and rivets.
        canvas.fillRect(w / 4, 0, w / 2, h, dark);
        canvas.fillRect(w / 4, 0, 1, h, shade(base, -0.1f));
        for (int y = 6; y < h; y += 24) {
            canvas.fillRect(w / 4 - 2, y, w / 2 + 4, 3, shade(base, -0.5f));
        }
    } else if (w >= 300 && h >= 200) {
        // A backdrop: sky, title picture or board fills the window, with no light edge under the
        // HUD or the start text.
        const bool sky = frame.family == "sky" || frame.family == "dusk" || frame.family == "valley";
        canvas.fillGradient(0, 0, w, h, shade(base, sky ? -0.05f : 0.1f), shade(base, -0.25f));
    } else {
        paintRound(canvas, frame, base, outline);
    }
}

// A cloud platform puffing up: three puffs that grow along the sequence.
bool paintCloudPlatform(Canvas& canvas, const FrameSpec& frame)
{
    const float at = sequenceAt(frame);
    const int size = std::max(2, static_cast<int>(std::lround(frame.height * (0.3f + 0.4f * at))));
    const Rgba puff = kCloudPlatform;
    const Rgba rim = kCloudPlatformRim;
    for (int i = 0; i < 3; ++i) {
        const int x = (frame.width - size) * i / 2;
        canvas.fillEllipse(x, frame.height - size - (i == 1 ? size / 3 : 0), size, size, puff, rim);
    }
    return true;
}

// Clouds named for a colour: a band of puffs in it along the bottom.
bool paintCloudBand(Canvas& canvas, const FrameSpec& frame)
{
    const Rgba* colour = namedColour(frame.name);
    if (colour == nullptr) {
        return false;
    }
    const Rgba puff { colour->r, colour->g, colour->b, 200 };
    const int size = std::max(8, std::min(frame.width, frame.height) / 3);
    for (int x = -size / 2; x < frame.width; x += size) {
        canvas.fillEllipse(x, frame.height - size, size + size / 2, size, puff, shade(puff, -0.3f));
    }
    return true;
}

} // namespace resgen
