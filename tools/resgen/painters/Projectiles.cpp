#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace resgen {

namespace {

enum class Shot {
    None, Goo, GooBall, Bolt, Obstacle, Bees, Boulder, BoulderGlare, Laser, Bullet, IcicleDamp, IcicleMelt, Flame,
    Blocker, PlayerRocket, Nail, Rocket, WormHead, WormBody, Blade, SmokePuff, SmokeBarrel, Grenade, SweeperCharge,
    SweeperBeam, WaterDrop
};

// The more specific names first: "goo_ball" before "Goo", "sweeper_beam_charge" before "sweeper_beam".
Shot shotOf(const std::string& name)
{
    static const std::pair<const char*, Shot> kShots[] = {
        { "goo_ball", Shot::GooBall }, { "TVL_Goo", Shot::Goo }, { "ightning_", Shot::Bolt },
        { "Obstacle_", Shot::Obstacle }, { "beehive_bees", Shot::Bees }, { "boulder_projectile_glare", Shot::BoulderGlare },
        { "boulder_projectile", Shot::Boulder }, { "cyclops_laser", Shot::Laser }, { "gattler_bullet", Shot::Bullet },
        { "icicle_damp", Shot::IcicleDamp }, { "icicle_melt", Shot::IcicleMelt }, { "loopblocker_flame", Shot::Flame },
        { "movingloopblocker_blocker", Shot::Blocker }, { "mp_rocket_", Shot::PlayerRocket },
        { "nailgun_nail", Shot::Nail }, { "TVL_rocket.", Shot::Rocket }, { "sandwurm_projectile_head", Shot::WormHead },
        { "sandwurm_projectile_body", Shot::WormBody }, { "shredder_blade", Shot::Blade },
        { "smoke_particle", Shot::SmokePuff }, { "stickysmoke_barrel", Shot::SmokeBarrel },
        { "stickysmoke_grenade", Shot::Grenade }, { "sweeper_beam_charge", Shot::SweeperCharge },
        { "sweeper_beam", Shot::SweeperBeam }, { "waterdrup", Shot::WaterDrop },
    };
    return firstContained(name, kShots, Shot::None);
}

// A bolt piece on a 16 x 16 grid, top to bottom: it leaves the top centre and meets the next piece
// at the bottom centre; the start grows out of a spark under the carrier, the end forks into the
// ground with sparks.
void paintBolt(Brush& b, const std::string& name)
{
    const Rgba glow = withAlpha(kBoltViolet, 0.85f);
    auto zigzag = [&](float x0, float y0, float x1, float y1, float width) {
        b.line(x0, y0, x1, y1, width + 3.0f, glow);
        b.line(x0, y0, x1, y1, width, kBoltWhite);
    };
    if (contains(name, "_start")) {
        b.disc(8, 3, 3.5f, glow);
        b.disc(8, 3, 2.0f, kBoltWhite);
        zigzag(8, 3, 4, 9, 1.5f);
        zigzag(4, 9, 10, 12, 1.5f);
        zigzag(10, 12, 8, 16, 1.5f);
    } else if (contains(name, "_end")) {
        zigzag(8, 0, 11, 5, 1.5f);
        zigzag(11, 5, 6, 9, 1.5f);
        zigzag(6, 9, 8, 13, 1.5f);
        for (const float x : { 2.0f, 8.0f, 14.0f }) {
            zigzag(8, 13, x, 15.5f - std::fabs(x - 8) / 4, 1.0f);
        }
        b.disc(8, 13, 2.0f, kBoltWhite);
    } else {
        zigzag(8, 0, 12, 5, 2.0f);
        zigzag(12, 5, 4, 11, 2.0f);
        zigzag(4, 11, 8, 16, 2.0f);
    }
}

// A laser piece on a 16 x 8 grid, left to right from the eye: a red beam with a white core that
// pulses along its sequence; the start is the eye's flash, the end a rounded tip.
void paintLaser(Brush& b, const std::string& name, int index)
{
    const float pulse = index % 2 == 0 ? 0.0f : 1.0f;
    const float half = 2.2f + pulse;
    const float start = contains(name, "_start") ? 5.0f : 0.0f;
    const float end = contains(name, "_end") ? 10.0f : 16.0f;
    b.rect(start, 4 - half, end - start, half * 2, kLaserRed);
    b.rect(start, 3.3f, end - start, 1.4f, kLaserCore);
    // Rings slide along the beam.
    for (float x = start + (index * 4) % 8; x < end; x += 8) {
        b.rect(x, 4 - half - 0.5f, 1.5f, half * 2 + 1, shade(kLaserRed, -0.45f));
    }
    if (start > 0) {
        b.star(4, 4, 4.0f - pulse, 1.6f, 4, kTurn / 8 * index, kLaserRed);
        b.disc(4, 4, 1.5f, kShine);
    }
    if (end < 16) {
        b.oval(end, 4, 3.5f, half, kLaserRed);
        b.disc(end + 1.5f, 4, 1.0f + pulse * 0.5f, kShine);
    }
}

// An icicle on a 12 x 12 grid, point down.
void paintIcicle(Brush& b, float length, Rgba ice, Rgba edge)
{
    b.tri(2.5f, 0, 9.5f, 0, 6, length, edge);
    b.tri(3.5f, 0, 8.5f, 0, 6, length - 1.5f, ice);
    b.line(4.5f, 0.5f, 5.5f, length * 0.6f, 1.0f, kShine);
}

// A steel crate block: a frame with a cross brace and rivets, on a 32-unit grid per cell.
void paintObstacle(Canvas& canvas)
{
    Brush b(canvas, static_cast<float>(canvas.width()), static_cast<float>(canvas.height()));
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const Rgba steel = kCrateSteel;
    const Rgba frame = shade(steel, -0.45f);
    b.rect(0, 0, w, h, frame);
    b.rect(3, 3, w - 6, h - 6, steel);
    // Red and white hazard bands top and bottom.
    for (float x = 3; x < w - 3; x += 8) {
        b.tri(x, 3, x + 4, 3, x, 7, kRed);
        b.tri(x, h - 7, x + 4, h - 3, x, h - 3, kRed);
    }
    b.line(5, 9, w - 5, h - 9, 3, frame);
    b.line(w - 5, 9, 5, h - 9, 3, frame);
    for (const float x : { 6.0f, w - 6.0f }) {
        for (const float y : { 6.0f, h - 6.0f }) {
            b.disc(x, y, 1.6f, kCrateRivet);
        }
    }
}

} // namespace

// Projectiles: each kind its own shape and colour, apart from the players' and the pickups'.
// Along a sequence the shot moves within itself (drips, flickers, spins or shines).
bool paintProjectile(Canvas& canvas, const FrameSpec& frame)
{
    const Shot shot = shotOf(frame.name);
    if (shot == Shot::None) {
        return false;
    }
    const int i = frame.sequenceIndex;
    const float at = sequenceAt(frame);
    const std::string& name = frame.name;
    Brush b(canvas, 12, 12);
    switch (shot) {
    case Shot::Goo: {
        // Goo stuck on a platform: a mound on top, a drop oozing down the platform's face,
        // stretching and falling. Its sheen comes and goes, so each step shows in grey as well.
        const float stretch = 2.0f + 6.0f * at;
        const Rgba goo = i % 2 == 0 ? kGooGreen : shade(kGooGreen, -0.3f);
        b.oval(6, 5, 6, 4, shade(kGooGreen, -0.5f));
        b.oval(6, 5, 5.2f, 3.3f, goo);
        b.rect(0, 5, 12, 1.5f, goo);
        b.line(8, 5, 8, 5 + stretch, 1.4f + at, goo);
        b.disc(8, 5.5f + stretch, 1.2f + 0.6f * at, shade(kGooGreen, -0.25f));
        b.disc(4, 3.5f - (i % 3) * 0.5f, 0.9f, kGooLight);
        break;
    }
    case Shot::GooBall:
        b.disc(6, 6, 5.5f, shade(kGooLight, -0.45f));
        b.disc(6, 6, 4.6f, kGooLight);
        b.disc(4.5f, 4.5f, 1.5f, kShine);
        b.disc(8, 8, 1.0f, shade(kGooLight, -0.3f));
        break;
    case Shot::Bolt: {
        Brush bolt(canvas, 16, 16);
        paintBolt(bolt, name);
        break;
    }
    case Shot::Obstacle:
        paintObstacle(canvas);
        break;
    case Shot::Bees:
        // Three bees buzz round each other: black bodies with pale bands, wings up and down.
        for (int k = 0; k < 3; ++k) {
            const float a = kTurn * (k / 3.0f + i / 4.0f);
            const float x = 6 + 3.3f * std::cos(a);
            const float y = 6 + 3.0f * std::sin(a);
            const bool up = (i + k) % 2 == 0;
            b.oval(x, y + (up ? -1.6f : 1.2f), 1.3f, 1.0f, kBeeWing);
            b.oval(x, y, 1.8f, 1.3f, kInk);
            b.rect(x - 0.4f, y - 1.3f, 0.8f, 2.6f, kBeeBand);
        }
        break;
    case Shot::Boulder: {
        // A faceted rock, not a coin: an uneven outline, a dull lit face at the top left, shadowed
        // faces at the bottom right, a crack and a pit. The yellow one is sandstone.
        const Rgba* named = namedColour(name);
        const Rgba stone
            = contains(name, "yellow") ? kBoulderSandstone : (named != nullptr ? *named : kSmokeGrey);
        static constexpr float kCorner[][2] = { { 1.8f, 4.2f }, { 4.6f, 1.4f }, { 8.6f, 1.8f },
            { 11.0f, 5.0f }, { 10.4f, 9.2f }, { 6.8f, 11.2f }, { 2.6f, 10.4f }, { 0.8f, 7.4f } };
        constexpr int kCorners = 8;
        const auto face = [&b](int k, float grow, Rgba colour) {
            const auto& p = kCorner[k];
            const auto& q = kCorner[(k + 1) % kCorners];
            b.tri(6, 6.4f, 6 + (p[0] - 6) * grow, 6.4f + (p[1] - 6.4f) * grow, 6 + (q[0] - 6) * grow,
                6.4f + (q[1] - 6.4f) * grow, colour);
        };
        for (int k = 0; k < kCorners; ++k) {
            face(k, 1.15f, shade(stone, -0.55f));
        }
        for (int k = 0; k < kCorners; ++k) {
            // The two faces at the top left catch the light, the two at the bottom right lie in shadow.
            const float light = k <= 1 ? 0.2f : (k == 3 || k == 4 ? -0.25f : 0.0f);
            face(k, 1.0f, shade(stone, light));
        }
        b.line(5.2f, 3.6f, 7.0f, 6.6f, 0.9f, shade(stone, -0.5f));
        b.line(7.0f, 6.6f, 6.0f, 8.8f, 0.9f, shade(stone, -0.5f));
        b.disc(3.6f, 8.0f, 0.7f, shade(stone, -0.4f));
        break;
    }
    case Shot::BoulderGlare:
        // Grit shaken off the boulder's shoulder, kept upright as it rolls: a thin dust puff and
        // three pebbles.
        b.disc(3.5f, 8, 3.0f, withAlpha(kBoulderDust, 0.35f));
        b.disc(6, 6.5f, 2.0f, withAlpha(kBoulderDust, 0.3f));
        b.disc(2.5f, 7, 1.1f, kBoulderDust);
        b.disc(5.5f, 5, 0.9f, kBoulderDust);
        b.disc(4.5f, 9.5f, 0.8f, kBoulderDustDark);
        break;
    case Shot::Laser: {
        Brush laser(canvas, 16, 8);
        paintLaser(laser, name, i);
        break;
    }
    case Shot::Bullet:
        // A steel slug pointing down with a copper tip and an orange tracer trail.
        b.rect(5.5f, 0, 1, 4, withAlpha(kBulletTrail, 0.7f));
        b.rect(4, 3, 4, 5, kBulletSteel);
        b.oval(6, 8, 2, 3, kBulletCopper);
        b.rect(4, 3, 1, 5, shade(kBulletSteel, -0.5f));
        b.rect(6.5f, 3.5f, 1, 3, shade(kBulletSteel, 0.5f));
        break;
    case Shot::IcicleDamp: {
        // A drop gathers at the point, falls and a new one forms.
        // It glistens: its ice turns light and dark in turn.
        paintIcicle(b, 9.0f, i % 2 == 0 ? kIce : kIceDamp, kIceEdge);
        const float drop = std::fmod(at * 2.0f, 1.0f);
        b.disc(6, 9 + 2.5f * drop, 0.8f + 0.7f * drop, kWaterDrop);
        break;
    }
    case Shot::IcicleMelt: {
        // Melting: the icicle shortens (up: from the point; down: it slides) into a puddle.
        const bool up = contains(name, "_up");
        const float length = 11.0f - 6.0f * at;
        const Rgba ice = kIceMelt;
        paintIcicle(b, length, ice, shade(ice, -0.35f));
        b.oval(6, up ? 1 : 11, 2 + 3.5f * at, 1 + 0.3f * at, kWaterDrop);
        b.disc(up ? 3 : 9, 5 + 3 * at, 0.9f, kWaterDrop);
        break;
    }
    case Shot::Flame: {
        // A tongue of flame that flickers; red outside, pale in the heart.
        Brush f(canvas, 16, 32);
        const float sway = (i % 2 == 0 ? -1.5f : 1.5f);
        const float top = 4.0f + 3.0f * (i % 3);
        const Rgba outer = i % 2 == 0 ? kFlameRed : shade(kFlameRed, -0.25f);
        f.oval(8, 22, 7.5f, 9.5f, outer);
        f.tri(1, 20, 15, 20, 8 + sway, top, outer);
        f.oval(8, 24, 4.5f, 6.5f, kFlameCore);
        f.tri(4, 22, 12, 22, 8 - sway, top + 8, kFlameCore);
        f.disc(8 + sway, 28, 2.0f, kShine);
        break;
    }
    case Shot::Blocker:
        // A dark spiked mine with a red warning light.
        b.star(6, 6, 6.0f, 3.6f, 8, 0.0f, kMineBody);
        b.disc(6, 6, 3.8f, kMineCore);
        b.disc(6, 6, 2.0f, kRed);
        b.disc(5.4f, 5.4f, 0.7f, kShine);
        break;
    case Shot::PlayerRocket: {
        // The bomb's darts, nose down: a pale one and a dark one, their stripes apart.
        Brush d(canvas, 8, 8);
        const bool pale = contains(name, "_a.");
        const Rgba body = pale ? kDartPale : kDartDark;
        const Rgba band = pale ? kDartPaleBand : kDartDarkBand;
        d.tri(1, 0, 7, 0, 4, 3, shade(body, pale ? -0.5f : 0.5f));
        d.rect(2.5f, 0, 3, 6, body);
        d.rect(2.5f, pale ? 1 : 3, 3, 1.2f, band);
        d.tri(2.5f, 6, 5.5f, 6, 4, 8, kRed);
        break;
    }
    case Shot::Nail: {
        // A nail point down; a glint runs along it.
        b.rect(3, 0, 6, 2, shade(kNailSteel, -0.45f));
        b.rect(5, 2, 2, 7, kNailSteel);
        b.tri(5, 9, 7, 9, 6, 12, kNailSteel);
        b.rect(5, 2, 0.8f, 7, shade(kNailSteel, -0.35f));
        const float glint = 1.0f + static_cast<float>((i * 4) % 9);
        b.star(6, std::min(glint, 10.0f), 2.5f, 0.8f, 4, 0.0f, kShine);
        break;
    }
    case Shot::Rocket:
        // A slim white dart, nose down, red nose and band, dark fins and a small flame behind.
        b.tri(2, 0, 10, 0, 6, 2.5f, kRocketExhaust);
        b.tri(3, 1, 9, 1, 6, 5, shade(kDartBody, -0.6f));
        b.rect(4.5f, 1, 3, 8, kDartBody);
        b.rect(4.5f, 4, 3, 1, kLaserRed);
        b.tri(4.5f, 9, 7.5f, 9, 6, 12, kLaserRed);
        break;
    case Shot::WormHead: {
        // The worm's laughing head: a sand ball, its mouth open and shut.
        const Rgba sand = i % 2 == 0 ? kSand : kSandDark;
        b.disc(6, 6, 5.8f, shade(sand, -0.5f));
        b.disc(6, 6, 5.0f, sand);
        const float open = i % 2 == 0 ? 2.5f : 1.0f;
        b.oval(6, 8, 3.5f, open, kInk);
        b.rect(4, 8 - open, 1, 1, kShine);
        b.rect(7, 8 - open, 1, 1, kShine);
        b.disc(4, 3.5f, 1.0f, kInk);
        b.disc(8, 3.5f, 1.0f, kInk);
        break;
    }
    case Shot::WormBody: {
        const Rgba sand = kSand;
        b.disc(6, 6, 5.0f, shade(sand, -0.5f));
        b.disc(6, 6, 4.2f, shade(sand, -0.15f));
        b.ring(6, 6, 2.0f, 2.8f, shade(sand, -0.5f));
        break;
    }
    case Shot::Blade: {
        // A saw blade: steel teeth round a dark hub.
        b.star(6, 6, 6.0f, 4.2f, 10, 0.0f, shade(kBladeSteel, -0.2f));
        b.disc(6, 6, 4.2f, kBladeSteel);
        b.disc(6, 6, 1.6f, kInk);
        b.line(6, 6, 9.5f, 4, 1.0f, shade(kBladeSteel, 0.5f));
        break;
    }
    case Shot::SmokePuff: {
        Brush p(canvas, 8, 8);
        p.disc(4, 4.5f, 3.5f, withAlpha(kSmokeGrey, 0.85f));
        p.disc(3, 3, 1.8f, withAlpha(shade(kSmokeGrey, 0.35f), 0.9f));
        break;
    }
    case Shot::SmokeBarrel: {
        // A canister: dark green with pale bands and a valve.
        const Rgba tin = kSmokeBarrelTin;
        b.rect(2, 2, 8, 10, shade(tin, -0.45f));
        b.rect(3, 2, 6, 10, tin);
        b.rect(2, 4, 8, 1, kSmokeBarrelLabel);
        b.rect(2, 9, 8, 1, kSmokeBarrelLabel);
        b.rect(5, 0, 2, 2, kInk);
        break;
    }
    case Shot::Grenade: {
        const Rgba shell = kGrenadeShell;
        b.disc(6, 7, 4.8f, shade(shell, -0.5f));
        b.disc(6, 7, 4.0f, shell);
        b.rect(5, 1.5f, 2, 2, kInk);
        b.line(7, 2, 9.5f, 0.5f, 0.8f, kGrenadePin);
        b.star(10, 0.8f, 2.2f, 0.7f, 4, 0.3f * i, kFlameCore);
        b.disc(4.5f, 5.5f, 1.0f, shade(shell, 0.5f));
        break;
    }
    case Shot::SweeperBeam: {
        // A full-height beam with a white heart; bright bands travel down it.
        Brush s(canvas, 16, 32);
        s.rect(2, 0, 12, 32, withAlpha(kSweeperCyan, 0.75f));
        s.rect(5, 0, 6, 32, kSweeperCyan);
        s.rect(7, 0, 2, 32, kShine);
        for (float y = static_cast<float>((i * 4) % 12); y < 32; y += 12) {
            s.rect(2, y, 12, 3, shade(kSweeperCyan, 0.55f));
        }
        break;
    }
    case Shot::SweeperCharge: {
        // Charging: a thin dashed line whose dashes grow and march down.
        Brush s(canvas, 16, 32);
        const Rgba charge = kSweeperCharge;
        const float width = 2.0f + 1.5f * i;
        for (float y = static_cast<float>((i * 3) % 8); y < 32; y += 8) {
            s.rect(8 - width / 2, y, width, 4, charge);
            s.rect(7.5f, y, 1, 4, kShine);
        }
        break;
    }
    case Shot::WaterDrop: {
        // A soft round drop filling its frame, densest in the middle: drops in a row add up past
        // the water node's cut between them and merge into a stream with a foam edge.
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const float r = std::hypot(x + 0.5f - 4.0f, y + 0.5f - 4.0f);
                const float density = std::clamp(1.15f * (1.0f - r / 4.2f), 0.0f, 1.0f);
                if (density > 0.0f) {
                    canvas.setPixel(x, y, withAlpha(kWaterDrop, density));
                }
            }
        }
        break;
    }
    case Shot::None:
        break;
    }
    return true;
}

} // namespace resgen
