#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace resgen {

namespace {

enum class Carrier {
    None, Gattler, Goo, Lightning, Nails, Dropper, Rocket, HeatSeeker, Tripod, Worm, Shredder, Sweeper,
    WaterCannon, WaterFiller, Beehive, Manipulator, Flame, Smoke, Birds, Boulder
};

Carrier carrierOf(const std::string& name)
{
    static const std::pair<const char*, Carrier> kKinds[] = {
        { "gattler_body", Carrier::Gattler }, { "goo_body", Carrier::Goo }, { "lightning_body", Carrier::Lightning },
        { "nailgun_body", Carrier::Nails }, { "obstacleDropper_body", Carrier::Dropper },
        { "rocket_body_heatseeking", Carrier::HeatSeeker }, { "rocket_body", Carrier::Rocket },
        { "rocket_holster", Carrier::Rocket }, { "tripod_rocket", Carrier::Tripod }, { "sandwurm_body", Carrier::Worm },
        { "shredder_body", Carrier::Shredder }, { "sweeper_body", Carrier::Sweeper },
        { "water_cannon_body", Carrier::WaterCannon }, { "waterfiller_body", Carrier::WaterFiller },
        { "beehive_carrier", Carrier::Beehive }, { "barrelmanipulator_carrier", Carrier::Manipulator },
        { "loopblocker_carrier", Carrier::Flame }, { "stickysmoke_carrier", Carrier::Smoke },
        { "birdcage_animation", Carrier::Birds }, { "boulder_", Carrier::Boulder },
    };
    return firstContained(name, kKinds, Carrier::None);
}

} // namespace

// Trap carriers: each kind has a colour and a shape of its own that shows what it fires. Shapes are
// laid out on a 32 x 32 grid and scaled to the frame.
bool paintCarrier(Canvas& canvas, const FrameSpec& frame)
{
    const Carrier kind = carrierOf(frame.name);
    if (kind == Carrier::None) {
        return false;
    }
    // Along a sequence the body recoils and its charge glow grows.
    const float at = sequenceAt(frame);
    const int recoil = frame.sequenceLength > 1 ? (frame.sequenceIndex % 2 == 0 ? 0 : -1) : 0;
    Brush b(canvas, 32, 32);
    b.shift(0, recoil);
    const Rgba white = kTrapWhite;
    const Rgba black = kInk;
    auto housing = [&](Rgba colour) {
        b.block(2, 2, 28, 14, shade(colour, -0.5f));
        b.block(3, 3, 26, 12, colour);
    };
    switch (kind) {
    case Carrier::Gattler: {
        const Rgba steel = kGattlerSteel;
        b.blockOval(16, 10, 10, 9, steel, shade(steel, -0.5f));
        for (const float x : { 10.0f, 15.0f, 20.0f }) {
            b.block(x, 16, 3, 12, black);
        }
        b.blockOval(15.5f + 2 * at, 29.5f + 2 * at, 2.5f + 2 * at, 2.5f + 2 * at, kMuzzleGlow, kMuzzleGlow);
        break;
    }
    case Carrier::Goo: {
        const Rgba goo = kGooTank;
        b.blockOval(16, 12, 13, 11, goo, shade(goo, -0.5f));
        b.blockOval(16, 16 + 1.5f * at, 6, 4 + 1.5f * at, black, black);
        b.blockOval(16, 25 + 1.5f * at, 3, 3 + 1.5f * at, goo, goo);
        b.blockOval(16, 30, 2, 2, goo, goo);
        break;
    }
    case Carrier::Lightning: {
        housing(kLightningHousing);
        const Rgba bolt = shade(kLightningBolt, frame.sequenceLength > 1 ? -0.4f + 0.4f * at : 0.0f);
        b.tri(18, 3, 9, 18, 17, 18, bolt);
        b.tri(15, 15, 23, 15, 12, 31, bolt);
        break;
    }
    case Carrier::Nails: {
        housing(kNailgunHousing);
        for (float x = 4; x < 28; x += 6) {
            b.tri(x, 16, x + 4, 16, x + 2, 28 + 3 * at, kNailgunNails);
        }
        break;
    }
    case Carrier::Dropper: {
        const Rgba wood = kDropperWood;
        b.tri(1, 2, 31, 2, 16, 22, wood);
        b.block(12, 14, 8, 6, shade(wood, -0.5f));
        b.block(10, 22 + 2 * at, 12, 9, kDropperWeight);
        break;
    }
    case Carrier::Rocket:
    case Carrier::HeatSeeker: {
        const Rgba tube = kind == Carrier::Rocket ? kRocketTube : kHeatSeekerTube;
        b.block(9, 0, 14, 20, tube);
        b.block(9, 0, 2, 20, shade(tube, -0.5f));
        b.tri(9, 20, 23, 20, 16, 31, kRocketNose);
        b.tri(3, 4, 9, 4, 9, 14, shade(tube, -0.4f));
        b.tri(23, 4, 29, 4, 23, 14, shade(tube, -0.4f));
        if (kind == Carrier::HeatSeeker) {
            // A seeker's eye: a crosshair on its nose.
            b.blockOval(16, 23 + 2 * at, 16, 9, kClear, kSeekerSight);
            b.block(15, 12, 2, 20, kSeekerSight);
            b.block(2, 22, 28, 2, kSeekerSight);
        }
        break;
    }
    case Carrier::Tripod: {
        const Rgba legs = kTripodLegs;
        b.tri(15, 14, 17, 14, 2, 31, legs);
        b.tri(15, 14, 17, 14, 30, 31, legs);
        b.block(15, 14, 2, 18, legs);
        b.tri(6, 16 - 4 * at, 12, 22 - 4 * at, 28, 2, kRocketNose);
        b.blockOval(16, 14, 5, 4, kTripodHead, legs);
        break;
    }
    case Carrier::Worm: {
        const Rgba sand = kSand;
        b.blockOval(8, 24, 6, 6, sand, shade(sand, -0.5f));
        b.blockOval(15.5f, 16.5f, 6.5f, 6.5f, sand, shade(sand, -0.5f));
        b.blockOval(22.5f, 9.5f, 8.5f, 8.5f, sand, shade(sand, -0.5f));
        b.tri(18, 10, 30, 10 - 3 * at, 30, 16 + 3 * at, black);
        b.tri(21, 10, 24, 10, 22.5f, 13, white);
        b.blockOval(21.5f, 5.5f, 1.5f, 1.5f, black, black);
        break;
    }
    case Carrier::Shredder: {
        const Rgba blade = kShredderBlade;
        const float spin = at * 0.8f;
        for (int k = 0; k < 8; ++k) {
            const float a = 6.2831853f * k / 8 + spin;
            b.tri(16 + 15 * std::cos(a), 16 + 15 * std::sin(a), 16 + 9 * std::cos(a + 0.45f),
                16 + 9 * std::sin(a + 0.45f), 16 + 9 * std::cos(a - 0.45f), 16 + 9 * std::sin(a - 0.45f),
                black);
        }
        b.blockOval(16, 16, 10, 10, blade, shade(blade, -0.5f));
        b.blockOval(16, 16, 3, 3, black, black);
        break;
    }
    case Carrier::Sweeper: {
        housing(kSweeperHousing);
        b.blockOval(16, 10, 6, 4, kSweeperCyan, white);
        b.block(0, 18, 32, 3 + 4 * at, kSweeperCyan);
        break;
    }
    case Carrier::WaterCannon: {
        const Rgba body = kWaterCannon;
        b.blockOval(10, 13, 9, 9, body, shade(body, -0.5f));
        b.block(14, 9, 16, 8, shade(body, -0.3f));
        b.blockOval(26, 25 - 3 * at, 4, 5, kWater, kWater);
        b.tri(22.5f, 23 - 3 * at, 29.5f, 23 - 3 * at, 26, 16 - 3 * at, kWater);
        break;
    }
    case Carrier::WaterFiller: {
        const Rgba tank = kWaterFillerTank;
        b.block(3, 0, 26, 16, tank);
        b.block(3, 0, 26, 2, shade(tank, -0.5f));
        b.block(6, 5, 20, 3, shade(tank, 0.5f));
        for (float x = 8; x < 26; x += 5) {
            b.block(x, 17 + 2 * at, 2, 12, kWater);
        }
        break;
    }
    case Carrier::Beehive: {
        const Rgba wax = kBeehiveWax;
        b.blockOval(16, 5, 7, 4, wax, shade(wax, -0.5f));
        b.blockOval(16, 11.5f, 11, 4.5f, wax, shade(wax, -0.5f));
        b.blockOval(16, 19, 13, 5, wax, shade(wax, -0.5f));
        b.blockOval(16, 19.5f, 3, 2.5f, black, black);
        b.blockOval(26.5f + 3 * at, 25, 2.5f, 2, black, kBeeYellow);
        b.blockOval(5.5f - 2 * at, 27, 2.5f, 2, black, kBeeYellow);
        break;
    }
    case Carrier::Manipulator: {
        housing(kManipulatorHousing);
        const Rgba magnet = kManipulatorMagnet;
        b.block(7, 14, 6, 16, magnet);
        b.block(19, 14, 6, 16, magnet);
        b.block(7, 14, 18, 5, magnet);
        b.block(7, 27, 6, 4, white);
        b.block(19, 27, 6, 4, white);
        break;
    }
    case Carrier::Flame: {
        const Rgba pipe = kFlamePipe;
        b.block(10, 0, 12, 16, pipe);
        b.block(8, 14, 16, 4, shade(pipe, -0.4f));
        b.tri(6, 18, 26, 18, 16, 31, kFlameOrange);
        b.tri(11, 18, 21, 18, 16, 26 + 4 * at, kFlameYellow);
        break;
    }
    case Carrier::Smoke: {
        const Rgba smoke = kStickySmoke;
        b.blockOval(8, 12, 7, 6, smoke, shade(smoke, -0.3f));
        b.blockOval(17, 8, 8, 7, smoke, shade(smoke, -0.3f));
        b.blockOval(24, 14, 7, 6, smoke, shade(smoke, -0.3f));
        b.blockOval(16, 25 + 3 * at, 5, 6, kGrenadeShell, black);
        b.block(14, 17 + 3 * at, 4, 3, black);
        break;
    }
    case Carrier::Birds: {
        const Rgba bars = kBirdcageBars;
        b.blockOval(16, 6, 12, 6, bars, bars);
        b.blockOval(16, 7, 10, 5, kClear, kClear);
        for (float x = 4; x < 29; x += 4) {
            b.block(x, 6, 1.5f, 22, bars);
        }
        b.block(3, 28, 26, 3, bars);
        b.blockOval(16, 18 - 3 * at, 5, 4, white, black);
        b.tri(20, 16 - 3 * at, 25, 18 - 3 * at, 20, 20 - 3 * at, kBeak);
        break;
    }
    case Carrier::Boulder: {
        // Fires boulders of its colour: a cup holding one.
        const Rgba* named = namedColour(frame.name);
        const Rgba stone = named ? *named : kBoulderStone;
        b.block(1, 24, 30, 7, kBoulderCup);
        b.blockOval(16, 15 - 3 * at, 13, 12, stone, shade(stone, -0.5f));
        b.blockOval(11, 10.5f - 3 * at, 3, 2.5f, shade(stone, 0.5f), shade(stone, 0.5f));
        break;
    }
    case Carrier::None:
        break;
    }
    return true;
}

namespace {

// The manipulator's bell of glass over its barrel: a pale pane that keeps the barrel and its
// cloud in sight, a brighter rim and a glint, on a steel foot below the barrel.
void paintManipulatorGlass(Canvas& canvas)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    // The bell on a 32 x 32 grid: straight walls from x 3 to 29 below y 11, a round top above.
    auto inside = [](float x, float y, float inset) {
        if (x < 3 + inset || x > 29 - inset || y > 30 || y < 3 + inset) {
            return false;
        }
        if (y >= 11) {
            return true;
        }
        const float dx = (x - 16) / (13 - inset);
        const float dy = (y - 11) / (8 - inset);
        return dx * dx + dy * dy <= 1.0f;
    };
    for (int py = 0; py < canvas.height(); ++py) {
        for (int px = 0; px < canvas.width(); ++px) {
            const float x = (px + 0.5f) * 32.0f / w;
            const float y = (py + 0.5f) * 32.0f / h;
            if (inside(x, y, 1.4f)) {
                canvas.setPixel(px, py, kGlassPane);
            } else if (inside(x, y, 0.0f)) {
                canvas.setPixel(px, py, kGlassRim);
            }
        }
    }
    Brush b(canvas, 32, 32);
    b.rect(6.5f, 10, 2, 15, kGlassGlint);
    b.line(8, 7, 12, 5, 1.5f, kGlassGlint);
    b.rect(24, 12, 1, 6, withAlpha(kGlassGlint, 0.6f));
    b.rect(1, 30, 30, 2, kGlassBase);
    b.rect(1, 30, 30, 0.7f, shade(kGlassBase, 0.4f));
}

// The fixed loop blocker's tube: a steel pipe, shaded round, whose lowest hand's breadth (the
// part that shows where the tubes overlap) holds a flange and the burner's nozzle, on the side the
// flame comes out.
void paintLoopTube(Canvas& canvas)
{
    Brush b(canvas, 16, 64);
    b.rect(2, 0, 12, 64, shade(kLoopSteel, -0.45f));
    b.rect(3, 0, 10, 64, kLoopSteel);
    b.rect(5, 0, 2.5f, 64, shade(kLoopSteel, 0.45f));
    b.rect(11, 0, 2, 64, shade(kLoopSteel, -0.25f));
    b.rect(1, 48, 14, 3, kLoopDark);
    b.rect(1, 48, 14, 1, shade(kLoopDark, 0.4f));
    b.rect(0, 54, 16, 6, kLoopDark);
    b.oval(8, 57, 5, 2, kFlameRed);
    b.oval(8, 57, 3, 1, kFlameCore);
}

// The moving loop blocker's ram in its warning: a steel block with hazard stripes whose lamp
// blinks and glows over the sequence.
void paintLoopRam(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, 32, 32);
    b.rect(2, 6, 28, 22, kLoopDark);
    b.rect(3, 7, 26, 20, kLoopSteel);
    // Slanted hazard stripes across the lower face.
    const float sx = canvas.width() / 32.0f;
    const float sy = canvas.height() / 32.0f;
    for (int py = static_cast<int>(19 * sy); py < static_cast<int>(27 * sy); ++py) {
        for (int px = static_cast<int>(3 * sx); px < static_cast<int>(29 * sx); ++px) {
            const float u = (px + 0.5f) / sx + (py + 0.5f) / sy;
            if (std::fmod(u, 8.0f) < 4.0f) {
                canvas.setPixel(px, py, kHazardYellow);
            }
        }
    }
    b.rect(2, 19, 1, 9, kLoopDark);
    b.rect(29, 19, 1, 9, kLoopDark);
    b.rect(2, 27, 28, 1, kLoopDark);
    b.rect(2, 18, 28, 1, kLoopDark);
    // The lamp pulses: dark, then brighter, its halo growing, and back.
    const int i = frame.sequenceIndex;
    const float pulse = frame.sequenceLength > 1 ? std::sin(3.14159265f * i / (frame.sequenceLength - 1)) : 1.0f;
    const bool lit = i % 2 == 0;
    b.disc(16, 12, 3.5f + 2.5f * pulse, withAlpha(kWarningLamp, lit ? 0.45f : 0.15f));
    b.disc(16, 12, 3.5f, lit ? kWarningLamp : shade(kWarningLamp, -0.6f));
    b.disc(15, 11, 1.0f, lit ? kFlameCore : shade(kWarningLamp, -0.3f));
    b.rect(6, 10, 3, 4, kLoopDark);
    b.rect(23, 10, 3, 4, kLoopDark);
}

// The stopper the moving blockers meet: a black rubber buffer on a steel bracket, its lamp
// alternating red and dark.
void paintLoopStopper(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, 32, 32);
    const bool lit = frame.sequenceIndex % 2 == 0;
    b.rect(2, 2, 10, 28, kLoopSteel);
    b.rect(2, 2, 10, 1, shade(kLoopSteel, 0.4f));
    b.rect(11, 2, 1, 28, kLoopDark);
    for (const float y : { 5.0f, 26.0f }) {
        b.disc(7, y, 1.5f, kLoopDark);
    }
    b.oval(20, 16, 9, 11, kBlack);
    b.oval(18.5f, 13, 3, 5, shade(kBlack, 0.3f));
    b.disc(7, 16, 3.5f, lit ? kWarningLamp : shade(kWarningLamp, -0.65f));
    if (lit) {
        b.disc(7, 16, 5.5f, withAlpha(kWarningLamp, 0.35f));
        b.disc(6.3f, 15.3f, 1.0f, kFlameCore);
    }
}

// The part on the fixed blocker's base: the fuel valve, a red hand wheel on its stem and block.
void paintLoopValve(Canvas& canvas)
{
    Brush b(canvas, 32, 32);
    b.rect(12, 14, 8, 16, kLoopDark);
    b.rect(13, 14, 3, 16, kLoopSteel);
    b.rect(6, 24, 20, 8, kLoopDark);
    b.rect(7, 25, 18, 2, kLoopSteel);
    b.ring(16, 11, 6.5f, 9.0f, kLockRed);
    b.line(16, 3, 16, 19, 2, kLockRed);
    b.line(8, 11, 24, 11, 2, kLockRed);
    b.disc(16, 11, 2.5f, shade(kLockRed, -0.4f));
}

// The moving blocker's holder near the middle: a bracket down from the rail ending in a clamp
// round the pipe (which starts level with the clamp).
void paintLoopHolder(Canvas& canvas)
{
    Brush b(canvas, 32, 32);
    b.rect(0, 0, 26, 4, kLoopDark);
    b.rect(0, 0, 26, 1, shade(kLoopDark, 0.5f));
    b.rect(8, 4, 8, 10, kLoopSteel);
    b.rect(14, 4, 2, 10, shade(kLoopSteel, -0.35f));
    b.rect(2, 12, 24, 10, kLoopDark);
    b.rect(3, 13, 22, 3, shade(kLoopSteel, 0.3f));
    b.rect(3, 16, 22, 5, kLoopSteel);
    for (const float x : { 6.0f, 22.0f }) {
        b.disc(x, 17, 1.6f, kHazardYellow);
    }
    b.rect(26, 13, 6, 8, shade(kLoopSteel, -0.2f));
}

// The pipe from a holder to its blocker, stretched sideways by the game: a rod shaded top to
// bottom (so any stretch keeps it a rod) in the top rows, level with the holder's clamp.
void paintLoopPipe(Canvas& canvas)
{
    Brush b(canvas, 16, 64);
    b.rect(0, 0, 16, 1, shade(kLoopDark, 0.3f));
    b.rect(0, 1, 16, 2, shade(kLoopSteel, 0.5f));
    b.rect(0, 3, 16, 3, kLoopSteel);
    b.rect(0, 6, 16, 2, shade(kLoopSteel, -0.4f));
    b.rect(0, 8, 16, 1, kLoopDark);
}

// The heat-seeking rocket in flight, nose down: a dark body with an orange band and fins and a
// seeker head whose heat glow flashes over the sequence; its exhaust flickers behind.
void paintHeatSeeker(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, 32, 32);
    const int i = frame.sequenceIndex;
    const float at = sequenceAt(frame);
    const float flick = i % 2 == 0 ? 1.0f : 0.6f;
    b.tri(12, 0, 20, 0, 16, 4 + 3 * flick, kFlameRed);
    b.tri(14, 0, 18, 0, 16, 3 + 2 * flick, kFlameCore);
    b.tri(6, 4, 12, 4, 12, 13, shade(kSeekerBody, -0.45f));
    b.tri(26, 4, 20, 4, 20, 13, shade(kSeekerBody, -0.45f));
    b.rect(11, 3, 10, 19, kSeekerBody);
    b.rect(11, 3, 2, 19, shade(kSeekerBody, -0.4f));
    b.rect(17, 3, 2, 19, shade(kSeekerBody, 0.35f));
    b.rect(11, 8, 10, 3, kSeekerBand);
    b.rect(11, 15, 10, 2, kSeekerBand);
    // The seeker's head: a heat glow round it that swells and fades, the lens bright on every
    // other frame.
    const float swell = 1.0f - std::abs(2.0f * at - 1.0f);
    b.disc(16, 25, 4.0f + 2.5f * swell, withAlpha(kSeekerHeat, 0.25f + 0.35f * (i % 2)));
    b.tri(11, 22, 21, 22, 16, 31, shade(kSeekerBody, -0.3f));
    b.disc(16, 25, 3.2f, i % 2 == 0 ? kSeekerHeat : kFlameCore);
    b.disc(15, 24, 1.0f, kWhite);
}

} // namespace

// The parts that make up the loop blockers and the barrel manipulator, and the heat-seeking
// rocket; other trap frames are not its own.
bool paintTrapPart(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    if (contains(name, "barrelmanipulator_glass")) {
        paintManipulatorGlass(canvas);
    } else if (contains(name, "loopblocker_tube")) {
        paintLoopTube(canvas);
    } else if (contains(name, "loopblockermoving_stopper")) {
        paintLoopStopper(canvas, frame);
    } else if (contains(name, "loopblockermoving_part")) {
        paintLoopValve(canvas);
    } else if (contains(name, "loopblockermoving_")) {
        paintLoopRam(canvas, frame);
    } else if (contains(name, "movingloopblocker_holder")) {
        paintLoopHolder(canvas);
    } else if (contains(name, "movingloopblocker_pipe")) {
        paintLoopPipe(canvas);
    } else if (contains(name, "rocket_heatseeking_")) {
        paintHeatSeeker(canvas, frame);
    } else {
        return false;
    }
    return true;
}

// A rocket's scorch mark on a platform: irregular dark soot, densest in the middle, with a few
// grey flecks of ash.
bool paintScorchMark(Canvas& canvas, const FrameSpec&)
{
    Brush b(canvas, 16, 16);
    for (int k = 0; k < 9; ++k) {
        const float x = 3.0f + 10.0f * scatter(k * 3 + 1);
        const float y = 6.0f + 7.0f * scatter(k * 3 + 2);
        const float r = 1.6f + 2.4f * scatter(k * 3 + 3);
        b.oval(x, y, r * 1.3f, r, withAlpha(kSoot, 0.55f));
    }
    b.oval(8, 10, 4.5f, 3.0f, withAlpha(kSoot, 0.8f));
    for (int k = 0; k < 5; ++k) {
        b.rect(2.0f + 12.0f * scatter(40 + k), 5.0f + 9.0f * scatter(50 + k), 1, 1, kAshLight);
    }
    return true;
}

} // namespace resgen
