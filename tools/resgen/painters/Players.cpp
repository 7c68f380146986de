#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace resgen {

namespace {

// 1 for player one's frames, 2 for player two's, 0 for neither.
int playerOf(const std::string& name)
{
    if (contains(name, "willy_") || contains(name, "_button_a_") || contains(name, "mp_barrel_b")
        || contains(name, "mp_rocket_b")) {
        return 1;
    }
    if (contains(name, "najib_") || contains(name, "rajiv_") || contains(name, "max_head") || contains(name, "_button_b_")
        || contains(name, "mp_barrel_a") || contains(name, "mp_rocket_a")) {
        return 2;
    }
    return 0;
}

// A head: player one round in a cap with a brim, player two square in a striped turban.
void paintHead(Canvas& canvas, int x, int y, int size, int player)
{
    const int capRows = std::max(1, size * 2 / 5);
    if (player == 1) {
        canvas.fillEllipse(x, y, size, size, kSkin, shade(kSkin, -0.4f));
        for (int row = y; row < y + capRows; ++row) {
            for (int column = x; column < x + size; ++column) {
                if (canvas.pixel(column, row).a != 0) {
                    canvas.setPixel(column, row, kPlayerOne);
                }
            }
        }
        canvas.fillRect(x + size / 2, y + capRows, size / 2 + 1, std::max(1, size / 8), shade(kPlayerOne, -0.5f));
    } else {
        canvas.fillRect(x + size / 8, y + size / 4, size - size / 4, size * 3 / 4, kSkin);
        canvas.fillRect(x, y, size, std::max(2, size / 2), kPlayerTwo);
        stripe(canvas, x, y, size, std::max(2, size / 2), shade(kPlayerTwo, -0.45f));
    }
    const int eye = std::max(1, size / 8);
    canvas.fillRect(x + size / 4, y + size * 5 / 8, eye, eye, kEyeInk);
    canvas.fillRect(x + size * 5 / 8, y + size * 5 / 8, eye, eye, kEyeInk);
}

// A painted pixel with a clear or off-canvas neighbour beside, above or below it: the figure's edge,
// which meets the wall behind it.
bool onEdge(const Canvas& canvas, int x, int y)
{
    if (canvas.pixel(x, y).a == 0) {
        return false;
    }
    const int sides[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
    return std::any_of(std::begin(sides), std::end(sides), [&](const int* side) {
        const int nx = x + side[0];
        const int ny = y + side[1];
        return nx < 0 || ny < 0 || nx >= canvas.width() || ny >= canvas.height() || canvas.pixel(nx, ny).a == 0;
    });
}

// Repaints the figure's edge where it is one of the dark colours in the lit one, so the outline
// stands out from every arena's wall while the figure keeps its shape. Recolouring keeps every
// pixel's alpha, so the edge found stays the same as it is repainted.
void lightEdge(Canvas& canvas, std::initializer_list<Rgba> darks, Rgba lit)
{
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgba here = canvas.pixel(x, y);
            if (onEdge(canvas, x, y) && std::find(darks.begin(), darks.end(), here) != darks.end()) {
                canvas.setPixel(x, y, lit);
            }
        }
    }
}

} // namespace

// The arena's player frames are taller than the figure: the sprite hangs from an anchor 0.3 up its
// frame at scale 2 over a body 35 points tall, so a frame of 29 rows ends 8.7 rows (17.4 points)
// below the anchor, on the body's bottom. The figure keeps its 16 x 20 build, stands on the bottom
// row and leaves the rows above it clear; the card overlays and icons, placed from the frame's
// bottom-left, stay where they were on the figure. Other player frames (the movies' heroes, the
// winners) are filled by the figure.
constexpr int kArenaFrameHeight = 29;
constexpr int kArenaFigureHeight = 20;

// A player's figure: head, body and legs that step with the sequence. Player one (willy) is blue
// in a cap, player two (najib, rajiv, max) orange and striped in a turban. The legs are light and
// the figure's edge is lit where its blues, the face's rim or the stripes meet the wall, so the
// figure and where he stands read on the arenas' dark backdrops.
bool paintPlayer(Canvas& canvas, const FrameSpec& frame)
{
    const int player = playerOf(frame.name);
    if (player == 0) {
        return false;
    }
    const int w = frame.width;
    const int h = frame.height == kArenaFrameHeight ? kArenaFigureHeight : frame.height;
    const int top = frame.height - h;
    const Rgba colour = player == 1 ? kPlayerOne : kPlayerTwo;
    const Rgba legs = player == 1 ? kPlayerOneLegs : kPlayerTwoLegs;
    const int head = std::min(w * 3 / 4, h * 2 / 5);
    paintHead(canvas, (w - head) / 2, top, head, player);
    const int bodyTop = top + head;
    const int bodyH = (h - head) * 3 / 5;
    const int bodyW = w * 3 / 4;
    canvas.fillRect((w - bodyW) / 2, bodyTop, bodyW, bodyH, colour);
    if (player == 2) {
        stripe(canvas, (w - bodyW) / 2, bodyTop, bodyW, bodyH, shade(colour, -0.45f));
    } else {
        canvas.fillRect((w - bodyW) / 2, bodyTop + bodyH - std::max(1, bodyH / 5), bodyW,
            std::max(1, bodyH / 5), kPlayerOneTrim);
    }
    const int legTop = bodyTop + bodyH;
    const int legW = std::max(1, w / 5);
    const int step = frame.sequenceLength > 1 ? (frame.sequenceIndex % 2 == 0 ? -1 : 1) * std::max(1, w / 16) : 0;
    canvas.fillRect(w / 2 - legW - 1 + step, legTop, legW, frame.height - legTop, legs);
    canvas.fillRect(w / 2 + 1 - step, legTop, legW, frame.height - legTop, legs);
    if (player == 1) {
        lightEdge(canvas, { kPlayerOne, shade(kPlayerOne, -0.5f) }, kPlayerOneEdge);
        lightEdge(canvas, { shade(kSkin, -0.4f) }, kSkin);
    } else {
        lightEdge(canvas, { shade(kPlayerTwo, -0.45f) }, kPlayerTwo);
    }
    return true;
}

// A floor button, barrel or rocket in its player's colour: player one's round, player two's square
// and striped; a pressed button is flat.
bool paintPlayerThing(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    const int player = playerOf(name);
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba colour = player == 1 ? kPlayerOne : player == 2 ? kPlayerTwo : kPickup;
    const Rgba dark = shade(colour, -0.5f);
    if (contains(name, "_button_")) {
        const bool down = contains(name, "_down");
        const int plate = std::max(2, h / 3);
        // The plates differ in brightness too, so the two players' pressed buttons read in grey.
        const Rgba plateColour = shade(colour, player == 2 ? -0.45f : -0.65f);
        canvas.fillRect(0, h - plate, w, plate, plateColour);
        const int top = down ? h - plate - std::max(1, h / 6) : 0;
        const int capH = h - plate - top;
        if (player == 2) {
            canvas.fillRect(1, top, w - 2, capH, colour);
            stripe(canvas, 1, top, w - 2, capH, dark);
        } else {
            canvas.fillEllipse(1, top, w - 2, capH * 2, colour, dark);
            canvas.fillRect(0, h - plate, w, plate, plateColour);
        }
        return true;
    }
    if (player == 2) {
        canvas.fillRect(0, 0, w, h, colour);
        stripe(canvas, 0, 0, w, h, dark);
        canvas.strokeRect(0, 0, w, h, dark);
    } else {
        canvas.fillEllipse(0, 0, w, h, colour, dark);
        canvas.fillRect(w / 4, h / 3, std::max(1, w / 2), std::max(1, h / 6), kPlayerOneTrim);
    }
    return true;
}

// A player's head on its own, as an icon.
bool paintHeadIcon(Canvas& canvas, const FrameSpec& frame)
{
    paintHead(canvas, 0, 0, std::min(frame.width, frame.height), playerOf(frame.name));
    return true;
}

// The director stands below his speech bubble, which starts 12.5 texture pixels above the middle
// of his frames: head and body keep two rows below that, so a gap shows between them. Each pose holds its arms its own
// way; along a sequence the arms move, the head nods and turns and the body bobs, so every frame
// differs from the one before it, and the talk frames open the mouth.
bool paintDirector(Canvas& canvas, const FrameSpec& frame)
{
    static const char* const kPoses[] = { "neutral", "grandiose", "laugh", "point", "question", "vanity" };
    int pose = 0;
    for (int i = 0; i < 6; ++i) {
        if (contains(frame.name, kPoses[i])) {
            pose = i;
        }
    }
    const Rgba suit = kDirector;
    const Rgba skin = kDirectorSkin;
    const Rgba dark = shade(suit, -0.6f);
    const int w = frame.width;
    const int h = frame.height;
    const int top = std::max(0, h / 2 - 10);
    const float at = sequenceAt(frame);
    const int step = frame.sequenceIndex;
    if (contains(frame.name, "_head_")) {
        const int size = std::min(w / 2, h - 2 - top - 1);
        const int x = (w - size) / 2 + (step / 2) % 3 - 1 + (pose == 3 ? 2 : 0);
        const int y = top + step % 2;
        canvas.fillEllipse(x, y, size, size, skin, dark);
        canvas.fillRect(x + size / 4, y + size / 3, 2, 2, dark);
        canvas.fillRect(x + size - size / 4 - 2, y + size / 3, 2, 2, dark);
        const bool open = contains(frame.name, "_talk_") && step % 2 == 1;
        canvas.fillRect(x + size / 3, y + size * 2 / 3, std::max(2, size / 3), open ? 4 : 1, dark);
        return true;
    }
    // The body: shoulders well under the head's chin, arms by pose.
    const int shoulder = top + h / 3 - step % 2;
    const int torso = w / 2;
    const int left = (w - torso) / 2;
    canvas.fillRect(left, shoulder, torso, h - shoulder, suit);
    canvas.strokeRect(left, shoulder, torso, h - shoulder, dark);
    canvas.fillRect(w / 2 - 1, shoulder + 2, 2, h - shoulder - 4, dark);
    // Arms hang by the body, or stand out and rise towards the body's top row by pose.
    static const float kLift[] = { 0.0f, 1.0f, 0.5f, 0.6f, 0.8f, 0.3f };
    const int arm = std::max(3, w / 10);
    for (int side = 0; side < 2; ++side) {
        const bool out = pose == 1 || pose == 2 || (pose == 3 && side == 1) || (pose == 4 && side == 0)
            || (pose == 5 && side == 0);
        const int x = side == 0 ? left - arm : left + torso;
        if (!out) {
            canvas.fillRect(x, shoulder, arm, h - shoulder - 4, suit);
            canvas.fillRect(x, h - 4 - arm, arm, arm, skin);
            continue;
        }
        const int y = shoulder - static_cast<int>(std::lround((shoulder - top) * kLift[pose] * (0.4f + 0.6f * at)));
        const int length = std::min(left, arm * 2) + arm;
        const int ax = side == 0 ? left - length : left + torso;
        canvas.fillRect(ax, y, length, arm, suit);
        canvas.fillRect(side == 0 ? ax : ax + length - arm, y, arm, arm, skin);
        canvas.fillRect(x, y, arm, shoulder - y + arm, suit);
    }
    return true;
}

} // namespace resgen
