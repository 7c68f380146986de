#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

namespace resgen {

namespace {

enum class Piece { Left, MiddleA, MiddleB, Right };

// The end post of a left or right end: dark, three pixels wide, with rounded corners.
void endCap(Canvas& canvas, bool left, Rgba post)
{
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.fillRect(left ? 0 : w - 3, 0, 3, h, post);
    const int corner = left ? 0 : w - 1;
    for (const int y : { 0, 1, h - 2, h - 1 }) {
        canvas.setPixel(corner, y, kClear);
    }
    canvas.setPixel(left ? 1 : w - 2, 0, kClear);
    canvas.setPixel(left ? 1 : w - 2, h - 1, kClear);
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
    const Rgba lower = shade(wood, lit ? -0.2f : -0.45f);
    const Rgba post = shade(wood, -0.55f);
    canvas.fillRect(0, 0, w, h, wood);
    canvas.fillRect(0, h - 2, w, 2, post);
    // Lamps along the top edge on the plank's dark lip.
    canvas.fillRect(0, 0, w, 3, post);
    for (int x = 1; x < w; x += 4) {
        canvas.fillRect(x, 1, 2, 1, lit ? kLampOn : kLampOff);
    }
    // Two boards: the middles lay them in turn, the lower one darker under A, the upper under B,
    // with the joint and a nail in other places; an end is one board with its post and a bolt.
    switch (piece) {
    case Piece::Left:
    case Piece::Right:
        endCap(canvas, piece == Piece::Left, post);
        canvas.fillRect(piece == Piece::Left ? 5 : w - 7, 7, 2, 2, shade(wood, 0.45f));
        break;
    case Piece::MiddleA:
        canvas.fillRect(0, 9, w, h - 11, lower);
        canvas.fillRect(5, 3, 1, 6, post);
        canvas.fillRect(11, 10, 2, 2, shade(wood, 0.45f));
        break;
    case Piece::MiddleB:
        canvas.fillRect(0, 3, w, 5, lower);
        canvas.fillRect(10, 8, 1, h - 10, post);
        canvas.fillRect(3, 4, 2, 2, shade(wood, 0.45f));
        break;
    }
    return true;
}

} // namespace resgen
