#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

namespace resgen {

namespace {

enum class Piece { Left, MiddleA, MiddleB, Right };

// Opens a rounded end in the plank: the corner pixels on the given side cleared and the end post
// drawn dark.
void endCap(Canvas& canvas, bool left, Rgba post)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const int edge = left ? 0 : w - 2;
    canvas.fillRect(edge, 1, 2, h - 2, post);
    const int corner = left ? 0 : w - 1;
    for (const int y : { 0, h - 1 }) {
        canvas.setPixel(corner, y, kClear);
    }
    canvas.setPixel(left ? 1 : w - 2, 0, post);
    canvas.setPixel(left ? 1 : w - 2, h - 1, post);
}

} // namespace

// A platform tile: a wooden plank with a row of lamps along its top edge. The left and right ends
// are rounded with a dark end post; the two middles differ in where their board joint and nail
// sit, so a run of tiles reads as planks. Switched off, the wood is dark and the lamps are out.
// The burned ends are charred stubs with embers on a clear ground.
bool paintPlatformTile(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    const int w = frame.width;
    const int h = frame.height;
    if (contains(name, "burned_platform_")) {
        const bool left = contains(name, "_left");
        Brush b(canvas, 16, 16);
        const float x0 = left ? 0.0f : 16.0f;
        const float dir = left ? 1.0f : -1.0f;
        b.tri(x0, 2, x0 + dir * 9, 3, x0, 14, kCharcoal);
        b.tri(x0 + dir * 9, 3, x0 + dir * 6, 9, x0, 14, kCharcoal);
        b.tri(x0 + dir * 6, 9, x0 + dir * 8, 13, x0, 14, shade(kCharcoal, 0.2f));
        b.disc(x0 + dir * 4, 6, 0.9f, kEmber);
        b.disc(x0 + dir * 6.5f, 11, 0.7f, kEmber);
        return true;
    }
    Piece piece;
    if (contains(name, "_left_")) {
        piece = Piece::Left;
    } else if (contains(name, "_right_")) {
        piece = Piece::Right;
    } else if (contains(name, "_middle_0_")) {
        piece = Piece::MiddleA;
    } else if (contains(name, "_middle_1_")) {
        piece = Piece::MiddleB;
    } else {
        return false;
    }
    const bool lit = contains(name, "_on.");
    // Lit tiles keep the wood's colour (the see-through start text over the top platforms reads on
    // it); switched-off ones are dark.
    const Rgba wood = lit ? kPlatform : shade(kPlatform, -0.5f);
    const Rgba grain = shade(wood, -0.25f);
    const Rgba post = shade(wood, -0.55f);
    canvas.fillRect(0, 0, w, h, wood);
    canvas.fillRect(0, h - 2, w, 2, post);
    canvas.fillRect(0, 3, w, 1, shade(wood, 0.2f));
    canvas.fillRect(0, 9, w, 1, grain);
    // Lamps along the top edge, between them the plank's dark lip.
    canvas.fillRect(0, 0, w, 3, post);
    for (int x = 1; x < w; x += 4) {
        canvas.fillRect(x, 1, 2, 1, lit ? kLampOn : kLampOff);
    }
    switch (piece) {
    case Piece::Left:
        endCap(canvas, true, post);
        break;
    case Piece::Right:
        endCap(canvas, false, post);
        break;
    case Piece::MiddleA:
        canvas.fillRect(5, 4, 1, h - 6, post);
        canvas.fillRect(10, 6, 2, 2, shade(wood, 0.45f));
        break;
    case Piece::MiddleB:
        canvas.fillRect(11, 4, 1, h - 6, post);
        canvas.fillRect(3, 11, 2, 2, shade(wood, 0.45f));
        break;
    }
    return true;
}

} // namespace resgen
