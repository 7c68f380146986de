#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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
    b.tri(1.5f, 5.6f - 0.5f * slosh, 6.5f, 5.6f + 0.5f * slosh, 4, 4.6f, kPotionGlass);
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
    // A lit cap's edge glows in its colour too.
    const int step = lightUpStep(frame.name);
    const Rgba edge = step == 0 ? rim : shade(*colour, -0.25f);
    b.oval(8, 4.5f, 7, 3.5f, edge);
    b.rect(1, 4.5f, 14, 2.5f, edge);
    b.oval(8, 4.5f, 6.2f, 2.8f, *colour);
    b.rect(1.8f, 4.5f, 12.4f, 1.6f, *colour);
    if (step == 0) {
        b.rect(5, 2, 3, 1, shade(*colour, 0.5f));
        return true;
    }
    // Lighting up: a white line of light spreads along the cap's middle with a glow round it, a
    // column more on each side every frame, and rays rise over it from the third frame on.
    const int reach = std::min(step, 6);
    // The glow is the colour half way to white, a lighter grey than the cap whatever its colour.
    const Rgba glow { static_cast<std::uint8_t>((colour->r + 255) / 2), static_cast<std::uint8_t>((colour->g + 255) / 2),
        static_cast<std::uint8_t>((colour->b + 255) / 2), 255 };
    canvas.fillRect(8 - reach, 3, 2 * reach, 1, glow);
    canvas.fillRect(8 - reach, 5, 2 * reach, 1, glow);
    canvas.fillRect(8 - reach, 4, 2 * reach, 1, kWhitePixel);
    for (int k = 0; k < reach - 2; ++k) {
        const int x = 4 + 4 * (k % 3);
        canvas.fillRect(x, k < 3 ? 1 : 0, 1, k < 3 ? 1 : 2, kWhitePixel);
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
        // Whole: the brew sloshes from side to side along the loop and a bubble rises in it.
        const int i = frame.sequenceIndex;
        bottle(b, *brew, i % 2 == 0 ? 1.5f : -1.5f);
        canvas.setPixel(3 + i % 3, 10 - i, shade(*brew, 0.6f));
        canvas.setPixel(4 + i % 3, 10 - i, shade(*brew, 0.6f));
        return true;
    }
    // Breaking: cracked, then burst into shards over a spreading spill, then the spill alone.
    const Rgba glassRim = shade(kPotionGlass, -0.6f);
    const Rgba spill = shade(*brew, -0.15f);
    switch (frame.sequenceIndex) {
    case 0:
        // Cracked: the neck snapped off to the side, a piece of the body gone, the brew gushing.
        b.oval(4, 8, 4, 4, glassRim);
        b.oval(4, 8, 3.3f, 3.3f, *brew);
        canvas.fillTriangle(4, 8, 8, 3, 8, 9, kClear);
        b.line(1.5f, 6, 3.5f, 8.5f, 0.7f, glassRim);
        b.line(3.5f, 8.5f, 2.5f, 10.5f, 0.7f, glassRim);
        b.rect(6, 2, 2, 1.5f, kPotionCork);
        b.disc(6.5f, 9.5f, 1.0f, spill);
        b.rect(0.5f, 11, 7, 1, spill);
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
