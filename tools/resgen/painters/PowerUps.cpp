#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace resgen {

namespace {

// The overlay is the player's child, centred on (16, 16) of the player's frame, whose 16 x 20
// figure stands on its bottom row: the overlay's left edge runs down the player's middle and the player's head (painted by paintPlayer) begins on its
// row 6. So an emblem lies over the front half of the player (the side it faces) and beside it,
// and everything else stays see-through.
constexpr int kHeadTop = 6;
constexpr int kFaceRow = 11;
constexpr int kBodyTop = 14;

// Where a move puts the emblem and how far its own motion has come (0 to 1, round the loop).
struct Pose {
    int dx = 0;
    int dy = 0;
    float t = 0.0f;
    // The frame's place in its loop.
    int step = 0;
};

Pose poseOf(const FrameSpec& frame)
{
    const std::string& name = frame.name;
    Pose pose;
    const int i = frame.sequenceIndex;
    pose.t = frame.sequenceLength > 1 ? static_cast<float>(i) / frame.sequenceLength : 0.0f;
    pose.step = i;
    if (contains(name, "_idle")) {
        pose.dy = static_cast<int>(std::lround(std::sin(kTurn * pose.t)));
    } else if (contains(name, "_goowalk")) {
        // Slow and heavy: sunk, rising and falling back, and a step forward every half loop.
        static constexpr int kLift[] = { 0, 1, 2, 1 };
        pose.dy = kLift[i % 4];
        pose.dx = (i / 4) % 2;
    } else if (contains(name, "_walk")) {
        pose.dy = -(i % 2);
    } else if (contains(name, "_swim")) {
        pose.dx = static_cast<int>(std::lround(std::sin(kTurn * pose.t)));
        pose.dy = 1;
    } else if (contains(name, "_land")) {
        pose.dy = 1 + i;
        pose.t = 0.5f;
    } else if (contains(name, "_doublejump")) {
        pose.dy = -1;
        pose.t = 0.5f;
    } else if (contains(name, "_fall")) {
        pose.dy = -2;
        pose.t = 0.25f;
    } else if (contains(name, "_punch_")) {
        const char letter = name[name.find("_punch_") + 7];
        pose.dx = 1 + (letter - 'a');
        pose.t = 0.1f * (letter - 'a');
    }
    return pose;
}

// The pixels whose distance to the ellipse's centre, in its radii, lies within the thickness of
// its edge.
void ring(Canvas& canvas, float cx, float cy, float rx, float ry, float thickness, Rgba colour)
{
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const float ux = (x + 0.5f - cx) / rx;
            const float uy = (y + 0.5f - cy) / ry;
            const float d = std::sqrt(ux * ux + uy * uy);
            if (d <= 1.0f && d >= 1.0f - thickness / std::min(rx, ry)) {
                canvas.setPixel(x, y, colour);
            }
        }
    }
}

// A line one pixel wide.
void line(Canvas& canvas, float x0, float y0, float x1, float y1, Rgba colour)
{
    const int steps = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))) + 1;
    for (int s = 0; s <= steps; ++s) {
        const float f = static_cast<float>(s) / steps;
        canvas.setPixel(static_cast<int>(std::floor(x0 + (x1 - x0) * f)), static_cast<int>(std::floor(y0 + (y1 - y0) * f)), colour);
    }
}

// A four-pointed twinkle; it grows and shrinks with the phase.
void twinkle(Canvas& canvas, int x, int y, float t, Rgba colour)
{
    const int arm = 1 + static_cast<int>(std::lround(1.5f + 1.5f * std::sin(kTurn * t)));
    canvas.fillRect(x - arm, y, 2 * arm + 1, 1, colour);
    canvas.fillRect(x, y - arm, 1, 2 * arm + 1, colour);
}

// Shield: a ring round the player with a shine that runs along it, and a small kite shield.
void paintShield(Canvas& canvas, const Pose& p)
{
    ring(canvas, 0.5f + p.dx, 13.5f + p.dy, 10.0f, 11.5f, 1.6f, kShieldRing);
    const float a = kTurn * p.t - 1.2f;
    const int sx = static_cast<int>(std::lround(0.5f + p.dx + 9.2f * std::cos(a)));
    const int sy = static_cast<int>(std::lround(13.5f + p.dy + 10.6f * std::sin(a)));
    canvas.fillRect(sx - 1, sy - 1, 3, 3, kWhite);
    const int x = 10 + p.dx;
    const int y = 1 + p.dy;
    canvas.fillRect(x, y, 6, 4, kShieldBadge);
    canvas.fillTriangle(x, y + 4, x + 6, y + 4, x + 3, y + 8, kShieldBadge);
    canvas.fillRect(x + 2, y + 1, 2, 4, kWhite);
}

// Magnet: a red horseshoe beside the head, its silver poles down, field lines drawn up to them.
void paintMagnet(Canvas& canvas, const Pose& p)
{
    const int x = 6 + p.dx;
    const int y = 1 + p.dy;
    canvas.fillEllipse(x, y, 9, 9, kMagnetRed, shade(kMagnetRed, -0.5f));
    canvas.fillEllipse(x + 3, y + 3, 3, 4, kClear, kClear);
    canvas.fillRect(x + 3, y + 5, 3, 5, kClear);
    canvas.fillRect(x, y + 5, 3, 3, kMagnetRed);
    canvas.fillRect(x + 6, y + 5, 3, 3, kMagnetRed);
    canvas.fillRect(x, y + 8, 3, 2, kSilver);
    canvas.fillRect(x + 6, y + 8, 3, 2, kSilver);
    // A shine along the bend keeps the red apart from a dark sky in grey too.
    canvas.fillRect(x + 2, y + 1, 5, 1, kMagnetShine);
    canvas.fillRect(x + 1, y + 2, 1, 3, kMagnetShine);
    // Field lines drawn towards the poles.
    const int rise = static_cast<int>(std::lround(4.0f * p.t));
    for (int k = 0; k < 2; ++k) {
        const int ay = y + 16 - rise - 3 * k;
        if (ay > y + 10) {
            line(canvas, x + 1, ay, x + 4, ay + 1, kMagnetField);
            line(canvas, x + 4, ay + 1, x + 7, ay, kMagnetField);
        }
    }
}

// Greed: three gold coins that circle up beside the player.
void paintGreed(Canvas& canvas, const Pose& p)
{
    for (int k = 0; k < 3; ++k) {
        const float a = kTurn * (p.t + k / 3.0f);
        const int cx = static_cast<int>(std::lround(9.5f + p.dx + 4.0f * std::cos(a)));
        const int cy = static_cast<int>(std::lround(8.0f + p.dy + 6.0f * std::sin(a)));
        // A coin seen edge-on at the side of its turn.
        const int cw = std::abs(std::cos(a)) > 0.8f ? 3 : 5;
        canvas.fillEllipse(cx - cw / 2, cy - 2, cw, 5, kCoinGold, kGreedRim);
        canvas.fillRect(cx, cy - 1, 1, 2, kWhite);
    }
    canvas.fillRect(1 + p.dx, 2 + p.dy, 2, 2, kCoinGold);
}

// Athlete: a green sweatband round the head and speed chevrons in front.
void paintAthlete(Canvas& canvas, const Pose& p)
{
    canvas.fillRect(0, kHeadTop + 2 + p.dy, 5, 2, kAthleteGreen);
    // The band's knot flutters.
    const int flap = static_cast<int>(std::lround(std::sin(kTurn * p.t) * 1.5f));
    canvas.fillRect(5, kHeadTop + 2 + p.dy + flap, 3, 1, kAthleteGreen);
    const int slide = static_cast<int>(std::lround(4.0f * p.t));
    for (int k = 0; k < 2; ++k) {
        const int x = 7 + 2 * p.dx + slide + 4 * k;
        const int y = kBodyTop - 1;
        line(canvas, x, y, x + 2, y + 2, kAthleteLight);
        line(canvas, x + 2, y + 2, x, y + 4, kAthleteLight);
        line(canvas, x + 1, y, x + 3, y + 2, kAthleteGreen);
        line(canvas, x + 3, y + 2, x + 1, y + 4, kAthleteGreen);
    }
}

// Cyclops: one big eye over the face whose pupil looks round.
void paintCyclops(Canvas& canvas, const Pose& p)
{
    const int x = -2 + p.dx;
    const int y = kFaceRow - 4 + p.dy;
    canvas.fillEllipse(x, y, 10, 7, kEyeWhite, kCyclopsLid);
    canvas.fillRect(x + 1, y - 1, 8, 1, kCyclopsLid);
    const float a = kTurn * p.t;
    const int ix = x + 3 + static_cast<int>(std::lround(1.5f + 1.5f * std::cos(a)));
    const int iy = y + 2 + static_cast<int>(std::lround(std::sin(a)));
    canvas.fillRect(ix, iy, 3, 3, kCyclopsIris);
    canvas.setPixel(ix + 1, iy + 1, kBlack);
}

// Deathless: a halo tilted over the head with a twinkle beside it.
void paintDeathless(Canvas& canvas, const Pose& p)
{
    const int y = 2 + p.dy;
    ring(canvas, 5.0f + p.dx, y + 2.5f, 5.0f, 2.6f, 1.3f, kHalo);
    const float a = kTurn * p.t;
    const int sx = static_cast<int>(std::lround(4.5f + p.dx + 3.5f * std::cos(a)));
    const int sy = static_cast<int>(std::lround(y + 2.0f + 1.5f * std::sin(a)));
    canvas.fillRect(sx, sy, 2, 1, kWhite);
    twinkle(canvas, 13 + p.dx, 7 + p.dy, p.t, kHaloLight);
}

// Icarus: a white wing from the shoulder that beats.
void paintIcarus(Canvas& canvas, const Pose& p)
{
    const float beat = std::sin(kTurn * p.t);
    const float rootX = 1.0f + p.dx;
    const float rootY = kBodyTop + 1.0f + p.dy;
    const float tipX = 14.0f + p.dx;
    const float tipY = 5.0f + p.dy + 4.0f * beat;
    canvas.fillTriangle(rootX, rootY, tipX, tipY, rootX + 6.0f, rootY + 4.0f, kWingWhite);
    canvas.fillTriangle(rootX, rootY, tipX, tipY, tipX - 3.0f, tipY - 2.0f, kWingWhite);
    // Feather lines.
    for (int k = 1; k <= 3; ++k) {
        const float f = k / 4.0f;
        const float fx = rootX + (tipX - rootX) * f;
        const float fy = rootY + (tipY - rootY) * f;
        line(canvas, fx, fy, fx + 1.5f, fy + 2.5f, kWingLine);
    }
    line(canvas, rootX, rootY, tipX, tipY, kWingLine);
}

// Invisible: a dotted outline round the player that runs round, and a fading twinkle.
void paintInvisible(Canvas& canvas, const Pose& p)
{
    const int march = static_cast<int>(std::lround(3.0f * p.t)) % 3;
    int n = 0;
    for (int k = 0; k < 64; ++k) {
        const float a = -1.5f + 3.0f * k / 63.0f;
        const int x = static_cast<int>(std::lround(0.5f + p.dx + 8.5f * std::cos(a)));
        const int y = static_cast<int>(std::lround(13.5f + p.dy + 12.0f * std::sin(a)));
        if (canvas.pixel(x, y).a == 0 && (n++ + march) % 3 != 0) {
            canvas.setPixel(x, y, kInvisibleDots);
        }
    }
    twinkle(canvas, 12 + p.dx, 3 + p.dy, p.t + 0.25f, kInvisibleLight);
}

// Diagonal ribs over the metal of a tank that run on by one every frame, wherever the tank is.
void ribs(Canvas& canvas, int x, int y, int width, int height, int step)
{
    for (int row = y + 1; row < y + height - 1; ++row) {
        for (int column = x + 1; column < x + width - 1; ++column) {
            if ((column + row + step) % 3 == 0) {
                canvas.setPixel(column, row, shade(kJetMetal, -0.3f));
            }
        }
    }
}

// Jetpack: a ribbed metal tank with a red cap and a glowing nozzle; the rocket boots card draws
// this overlay behind the player, so the tank peeks out beside it. The body frames show the pack
// from the front: the shoulder straps and a tank's cap over the shoulder.
void paintJetpack(Canvas& canvas, const Pose& p, bool body)
{
    const float glow = 0.5f + 0.5f * std::sin(kTurn * p.t);
    const Rgba nozzle = shade(kJetNozzle, 0.4f * glow);
    if (body) {
        canvas.fillRect(-1 + p.dx, kBodyTop + p.dy, 2, 7, kJetStrap);
        canvas.fillRect(3 + p.dx, kBodyTop + p.dy, 2, 7, kJetStrap);
        canvas.fillRect(-1 + p.dx, kBodyTop + 3 + p.dy, 6, 2, kJetMetal);
        canvas.fillRect(6 + p.dx, kBodyTop - 4 + p.dy, 4, 4, kJetCap);
        canvas.fillRect(6 + p.dx, kBodyTop + p.dy, 4, 6, kJetMetal);
        canvas.strokeRect(6 + p.dx, kBodyTop + p.dy, 4, 6, shade(kJetMetal, -0.5f));
        ribs(canvas, 6 + p.dx, kBodyTop + p.dy, 4, 6, p.step);
        canvas.fillRect(7 + p.dx, kBodyTop + 6 + p.dy, 2, 2, nozzle);
        return;
    }
    const int x = 4 + p.dx;
    const int y = kHeadTop + 3 + p.dy;
    canvas.fillRect(x, y + 2, 6, 9, kJetMetal);
    canvas.strokeRect(x, y + 2, 6, 9, shade(kJetMetal, -0.5f));
    ribs(canvas, x, y + 2, 6, 9, p.step);
    canvas.fillTriangle(x, y + 2.5f, x + 6, y + 2.5f, x + 3, y - 1.0f, kJetCap);
    canvas.fillRect(x + 1, y + 4, 1, 5, kWhite);
    canvas.fillRect(x + 1, y + 11, 4, 2, kJetStrap);
    canvas.fillRect(x + 2, y + 13, 2, 1 + static_cast<int>(std::lround(2.0f * glow)), nozzle);
}

// The wings behind an icarus player (24 x 20, centred on the player's (16, 16) like the overlay,
// so the player's middle is column 4): a pair of white wings spread from the shoulder that beat
// along the sequence.
void paintWings(Canvas& canvas, const FrameSpec& frame)
{
    const float beat = std::sin(kTurn * frame.sequenceIndex / std::max(1, frame.sequenceLength));
    const float rootX = 6.0f;
    const float rootY = 15.0f;
    for (int k = 0; k < 2; ++k) {
        const float tipX = 23.0f - 4.0f * k;
        const float tipY = 3.0f + 7.0f * k + 5.0f * beat;
        const Rgba fill = k == 0 ? kWingWhite : shade(kWingLine, 0.45f);
        canvas.fillTriangle(rootX, rootY, tipX, tipY, rootX + 9.0f, rootY + 4.0f - 2.0f * k, fill);
        canvas.fillTriangle(rootX, rootY, tipX, tipY, tipX - 5.0f, tipY - 3.0f, fill);
        line(canvas, rootX, rootY, tipX, tipY, kWingLine);
        for (int f = 1; f <= 3; ++f) {
            const float u = f / 4.0f;
            const float fx = rootX + (tipX - rootX) * u;
            const float fy = rootY + (tipY - rootY) * u;
            line(canvas, fx, fy, fx + 2.0f, fy + 3.0f, kWingLine);
        }
    }
}

} // namespace

// The overlay a worn card puts over the player: each card its emblem or shape, see-through
// elsewhere, moving along the idle, walk, swim and goo-walk loops; and the icarus wings behind.
bool paintPowerUp(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    if (contains(name, "TVL_powerup_wings_")) {
        paintWings(canvas, frame);
        return true;
    }
    constexpr const char* kPrefix = "TVL_willy_powerup_";
    if (name.rfind(kPrefix, 0) != 0) {
        return false;
    }
    const std::string card = name.substr(std::strlen(kPrefix), name.find("_tier_") - std::strlen(kPrefix));
    const Pose pose = poseOf(frame);
    if (card == "shield") {
        paintShield(canvas, pose);
    } else if (card == "magnet") {
        paintMagnet(canvas, pose);
    } else if (card == "greed") {
        paintGreed(canvas, pose);
    } else if (card == "athlete") {
        paintAthlete(canvas, pose);
    } else if (card == "cyclops") {
        paintCyclops(canvas, pose);
    } else if (card == "deathless") {
        paintDeathless(canvas, pose);
    } else if (card == "icarus") {
        paintIcarus(canvas, pose);
    } else if (card == "invisible") {
        paintInvisible(canvas, pose);
    } else if (card == "jetpack" || card == "jetpack_body") {
        paintJetpack(canvas, pose, card == "jetpack_body");
    } else {
        return false;
    }
    return true;
}

} // namespace resgen
