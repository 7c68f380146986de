#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {

// The number after "_lightup_" (1 based), 0 for none.
int lightUpStep(const std::string& name)
{
    const std::size_t at = name.find("_lightup_");
    return at == std::string::npos ? 0 : std::atoi(name.c_str() + at + 9);
}

// A potion bottle on an 8 x 12 grid: cork, neck, round body with the brew in its lower part and a
// shine. `slosh` (-1 to 1) tips the brew's surface.
void bottle(Brush& b, Rgba brew, float slosh)
{
    const Rgba glassRim = shade(kPotionGlass, -0.6f);
    b.rect(3, 0, 2, 2, kPotionCork);
    b.rect(2.5f, 2, 3, 2.5f, glassRim);
    b.rect(3, 2, 2, 2.5f, kPotionGlass);
    b.oval(4, 8, 4, 4, glassRim);
    b.oval(4, 8, 3.3f, 3.3f, brew);
    b.tri(0.6f, 6.2f - slosh, 7.4f, 6.2f + slosh, 4, 4.6f, kPotionGlass);
    b.rect(1.5f, 10.5f, 5, 0.8f, shade(brew, -0.3f));
    b.rect(2, 6.5f, 1, 1.5f, kWhitePixel);
}

} // namespace

bool paintFloorButton(Canvas& canvas, const FrameSpec& frame)
{
    const Rgba* colour = namedColour(frame.name);
    if (colour == nullptr) {
        return false;
    }
    // On a 16 x 8 grid: a thin steel plate along the bottom and the coloured cap over it.
    Brush b(canvas, 16, 8);
    b.rect(1, 7, 14, 1, kButtonPlate);
    const Rgba rim = shade(*colour, -0.6f);
    if (contains(frame.name, "_down_")) {
        // Pressed: the cap sunk to the plate, lower and flatter, in shadow.
        b.rect(1.5f, 4, 13, 3, rim);
        b.rect(2.5f, 5, 11, 2, shade(*colour, -0.2f));
        return true;
    }
    b.oval(8, 4.5f, 7, 3.5f, rim);
    b.rect(1, 4.5f, 14, 2.5f, rim);
    b.oval(8, 4.5f, 6.2f, 2.8f, *colour);
    b.rect(1.8f, 4.5f, 12.4f, 1.6f, *colour);
    const int step = lightUpStep(frame.name);
    if (step == 0) {
        b.rect(5, 2, 3, 1, shade(*colour, 0.5f));
        return true;
    }
    // Lighting up: a glow spreads over the cap from its middle and rays rise over it, more each
    // frame.
    const float at = std::clamp((step - 1) / 5.0f, 0.0f, 1.0f);
    b.oval(8, 4.5f, 1.0f + 2.2f * at, 0.8f + 0.8f * at, shade(*colour, 0.3f));
    b.oval(8, 4.5f, 0.6f + 1.0f * at, 0.5f + 0.4f * at, kWhitePixel);
    if (step >= 3) {
        const float reach = 1.0f + 2.0f * (step - 3) / 3.0f;
        for (const float x : { 3.0f, 8.0f, 13.0f }) {
            b.line(x, 1.5f, x + (x - 8) * 0.15f, 1.5f - reach, 0.8f, kWhitePixel);
        }
    }
    return true;
}

bool paintPotion(Canvas& canvas, const FrameSpec& frame)
{
    const Rgba* brew = namedColour(frame.name);
    if (brew == nullptr) {
        return false;
    }
    if (contains(frame.name, "_icon")) {
        // The icon: the bottle a little wider, filling its frame.
        Brush b(canvas, 8, 12);
        bottle(b, *brew, 0.0f);
        return true;
    }
    Brush b(canvas, 8, 12);
    if (!contains(frame.name, "_broken_")) {
        // Whole: the brew sloshes from side to side along the loop.
        const float slosh = std::sin(6.2831853f * frame.sequenceIndex / std::max(1, frame.sequenceLength));
        bottle(b, *brew, slosh);
        return true;
    }
    // Breaking: cracked, then burst into shards over a spreading spill, then the spill alone.
    const Rgba glassRim = shade(kPotionGlass, -0.6f);
    const Rgba spill = shade(*brew, -0.15f);
    switch (frame.sequenceIndex) {
    case 0:
        bottle(b, *brew, 0.0f);
        b.line(1.5f, 6, 3.5f, 8, 0.7f, glassRim);
        b.line(3.5f, 8, 2.5f, 10, 0.7f, glassRim);
        b.line(6.5f, 5.5f, 5, 8.5f, 0.7f, glassRim);
        b.rect(2.5f, 11, 3, 1, spill);
        break;
    case 1:
        b.oval(4, 11.2f, 3.8f, 0.9f, spill);
        b.tri(0, 6, 2, 5, 1.5f, 8, kPotionGlass);
        b.tri(6, 4, 8, 5.5f, 6.5f, 7, kPotionGlass);
        b.tri(3, 8, 5, 8, 4, 10, glassRim);
        b.rect(3, 2.5f, 2, 1.5f, kPotionCork);
        b.disc(1.5f, 9.5f, 0.8f, *brew);
        b.disc(6.5f, 9, 0.8f, *brew);
        break;
    default:
        b.oval(4, 11.4f, 4, 0.7f, withAlpha(spill, 0.7f));
        b.rect(0.5f, 10, 1, 1, withAlpha(kPotionGlass, 0.7f));
        b.rect(6.5f, 10, 1, 1, withAlpha(kPotionGlass, 0.7f));
        break;
    }
    return true;
}

} // namespace resgen
