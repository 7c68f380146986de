/*
 * Paints the animation frames of named effects. paintEffect looks the frame name up in a fixed
 * table through effectOf and returns false without drawing when nothing matches. Otherwise it
 * builds a Step from the frame's sequence position and draws that effect with a Brush sized to the
 * frame, either directly or through the shape helpers cloud, burst, debris, bubble, dustPuffs and
 * paintFireworks. The Step they share lets neighbouring frames swap tones and lets shapes turn
 * with the frame index or grow with the normalised position.
 */
#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace resgen {

namespace {

// The switch key in paintEffect; None is the result for a name that matches no table entry.
enum class Effect {
    None, BarrelPoof, GooSplat, AirBubble, GoldenBurst, BarrelBurst, Shine, Dissolve, BoulderDust, ButtonBurst,
    CometImpact, CometFire, JetFlame, CardPoof, ShieldShards, DisappearSmoke, Fireworks, MuzzleFlare, Ricochet,
    Freeze, DoubleJumpDust, JumpDust, LandDust, PlatformBurst, LoopArrow, RocketBurst, Scorch, ShredderDust, Ripple,
    Distort, Bubbles, Splash
};

Effect effectOf(const std::string& name)
{
    // Each entry pairs a name fragment with its effect. As a function-local static, the table is
    // built once, on the first call.
    static const std::pair<const char*, Effect> kEffects[] = {
        { "Barrel_Poof", Effect::BarrelPoof }, { "GooSplat", Effect::GooSplat },
        { "barrel_airbubble", Effect::AirBubble }, { "golden_barrel_explosion", Effect::GoldenBurst },
        { "barrel_explode", Effect::BarrelBurst }, { "barrel_shine", Effect::Shine },
        { "dissolvecloud", Effect::Dissolve }, { "boulder_dust", Effect::BoulderDust },
        { "button_explode_", Effect::ButtonBurst }, { "comet_impact", Effect::CometImpact },
        { "comet_willy_fire", Effect::CometFire }, { "jetpack_effect", Effect::JetFlame },
        { "card_poof", Effect::CardPoof }, { "shield_explode", Effect::ShieldShards },
        { "disappear_smoke", Effect::DisappearSmoke }, { "fireworks", Effect::Fireworks },
        { "gattler_flare", Effect::MuzzleFlare }, { "gattler_ricochet", Effect::Ricochet },
        { "icicle_freeze", Effect::Freeze }, { "doublejump_dust", Effect::DoubleJumpDust },
        { "dust_jump", Effect::JumpDust }, { "dust_land", Effect::LandDust },
        { "platform_explosion", Effect::PlatformBurst }, { "looping_indicator", Effect::LoopArrow },
        { "rocket_explosion", Effect::RocketBurst }, { "rocket_scorchsmoke", Effect::Scorch },
        { "shredder_dust", Effect::ShredderDust }, { "sweeper_beam_ripple", Effect::Ripple },
        { "sweeper_distort_explosion", Effect::Distort }, { "water_bubbles", Effect::Bubbles },
        { "water_splash", Effect::Splash },
    };
    // Effect::None is the fallback passed in, so paintEffect can tell "not an effect" apart from
    // any real kind.
    return firstContained(name, kEffects, Effect::None);
}

// Where a frame stands in its animation, and the two tones its parts take in turn: neighbouring
// frames swap them, so every step of an animation shows in grey as well.
struct Step {
    // The frame's place in its sequence, taken from frame.sequenceIndex; it drives rotations and
    // tone swaps.
    int index;
    float at; // 0 first frame, 1 last
    // With index 0, part 0 gets light and part 1 gets dark; with index 1 they swap, so alternating
    // parts flip tone on every frame.
    Rgba tone(int part, Rgba light, Rgba dark) const { return (part + index) % 2 == 0 ? light : dark; }
};

// A cloud: puffs round the centre in two tones, turning along the animation.
void cloud(Brush& b, const Step& s, float cx, float cy, float radius, int puffs, Rgba light, Rgba dark)
{
    // The dark core goes down first so the puffs drawn after it overlap its edge.
    b.disc(cx, cy, radius * 0.7f, dark);
    for (int k = 0; k < puffs; ++k) {
        // Puffs are spaced kTurn/puffs apart, and the whole ring turns a further 0.7 rad each
        // frame.
        const float a = kTurn * k / puffs + 0.7f * s.index;
        // The different horizontal and vertical factors (0.55 and 0.45) squash the ring of puffs
        // into a flat oval.
        b.disc(cx + radius * 0.55f * std::cos(a), cy + radius * 0.45f * std::sin(a), radius * 0.45f, s.tone(k, light, dark));
    }
}

// A burst: a star of `points` tips whose tips alternate in length along the animation.
void burst(Brush& b, const Step& s, float cx, float cy, float outer, int points, Rgba colour)
{
    // An offset of kPi/points is half the spacing between tips, so on odd frames the tips sit
    // where the notches were on even frames. For 8 points that is 22.5 degrees.
    b.star(cx, cy, outer, outer * 0.45f, points, kPi / points * (s.index % 2), colour);
}

// Bits flung outward from the centre: short lines at the given distance.
void debris(Brush& b, const Step& s, float cx, float cy, float distance, int count, float length, float width,
    Rgba light, Rgba dark, int seed)
{
    for (int k = 0; k < count; ++k) {
        // The jitter comes from seed and k only. The frame changes only each bit's spin, not its
        // direction from the centre.
        const float a = kTurn * (k + scatter(seed + k)) / count;
        // Multiplying k by 31 feeds scatter a different argument than the angle draw for the same
        // k, so distance and angle vary separately.
        const float d = distance * (0.8f + 0.4f * scatter(seed + 31 * k));
        const float x = cx + d * std::cos(a);
        const float y = cy + d * std::sin(a);
        // Each bit turns a further 1.3 rad per frame about its own centre.
        const float spin = a + 1.3f * s.index;
        // The line runs length/2 either side of (x, y) along the spin direction.
        b.line(x - length / 2 * std::cos(spin), y - length / 2 * std::sin(spin), x + length / 2 * std::cos(spin),
            y + length / 2 * std::sin(spin), width, s.tone(k, light, dark));
    }
}

// A bubble: a light rim round a faint body with a shine.
void bubble(Brush& b, float cx, float cy, float r, Rgba rim)
{
    // The body is the rim colour at 35% alpha, drawn first so the ring and shine sit on top.
    b.disc(cx, cy, r, withAlpha(rim, 0.35f));
    // Ring thickness is a quarter of the radius but at least 1 pixel. For r = 2 the ring spans
    // radii 1 to 2.
    b.ring(cx, cy, r - std::max(1.0f, r * 0.25f), r, rim);
    // The shine sits up and to the left, with a floor of 0.8 so tiny bubbles still show one.
    b.disc(cx - r * 0.4f, cy - r * 0.4f, std::max(0.8f, r * 0.22f), kShine);
}

// Low puffs of dust along the bottom edge, spreading sideways.
void dustPuffs(Brush& b, const Step& s, float w, float h, float spread, float size, int puffs, Rgba light, Rgba dark)
{
    for (int k = 0; k < puffs; ++k) {
        // Spreads the puffs evenly from -1 to 1; for 4 puffs that is -1, -1/3, 1/3, 1. A single
        // puff is centred, which also avoids dividing by zero.
        const float side = puffs == 1 ? 0.0f : (2.0f * k / (puffs - 1) - 1.0f);
        const float x = w / 2 + side * spread;
        // The outermost puffs are 25% smaller than a centred one.
        const float r = size * (1.0f - 0.25f * std::fabs(side));
        // The centre sits 0.9r above the bottom, so each puff dips slightly past the edge, and the
        // row rises by up to 0.15h over the animation.
        b.disc(x, h - r * 0.9f - s.at * h * 0.15f, r, s.tone(k, light, dark));
    }
}

void paintFireworks(Brush& b, const Step& s, float w)
{
    // Six spark colours picked by index modulo 6; entry 3 (kFireworkWhite) serves as the trail and
    // the core.
    static const Rgba kSparks[] = {
        kFireworkRed,
        kFireworkGreen,
        kFireworkViolet,
        kFireworkWhite,
        kFireworkCyan,
        kFireworkLime,
    };
    const float c = w / 2;
    // The first 20% of the animation shows only the climbing rocket; the burst takes the remaining
    // 80%.
    if (s.at < 0.2f) {
        // The rocket climbs with its trail.
        const float y = w - 4 - (w - c) * s.at / 0.2f;
        // The trail hangs 12 pixels below the rocket, cut off at w.
        b.line(c, y, c, std::min(w, y + 12), 2.0f, withAlpha(kSparks[3], 0.6f));
        b.star(c, y, 5.0f, 2.0f, 4, kPi / 4 * s.index, kSparks[s.index % 6]);
        return;
    }
    // Rescales the last 80% of the animation to 0..1.
    const float open = (s.at - 0.2f) / 0.8f;
    // The square root opens the burst quickly, then slowly. At open = 0.25 the radius is already
    // halfway from 6 to c.
    const float r = 6 + (c - 6) * std::sqrt(open);
    // The sparks sink quadratically, by up to 10 pixels at the end.
    const float fall = 10 * open * open;
    for (int k = 0; k < 12; ++k) {
        const float a = kTurn * k / 12 + 0.2f * s.index;
        const Rgba spark = kSparks[(k + s.index) % 6];
        const float x = c + r * std::cos(a);
        const float y = c + r * std::sin(a) + fall;
        // Each streak starts at 55% of the radius, and its inner end falls half as far as the tip,
        // so streaks tilt downward as they fall.
        b.line(c + r * 0.55f * std::cos(a), c + r * 0.55f * std::sin(a) + fall * 0.5f, x, y, 2.0f, withAlpha(spark, 0.8f));
        b.disc(x, y, 2.5f, spark);
    }
    // The white core shrinks from radius 5 to a floor of 1 as the burst opens.
    b.disc(c, c + fall * 0.3f, std::max(1.0f, 5 * (1 - open)), kSparks[3]);
}

} // namespace

// Effects by kind: dust in small grey-brown puffs, explosions as bursts, water blue, freezing icy,
// poofs white, fireworks in many colours, goo green; each animation visibly plays.
bool paintEffect(Canvas& canvas, const FrameSpec& frame)
{
    const Effect effect = effectOf(frame.name);
    // No drawing happens for an unmatched name; the false result reports that.
    if (effect == Effect::None) {
        return false;
    }
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    const float cx = w / 2;
    const float cy = h / 2;
    // The base size is half the smaller side, so every shape fits non-square frames.
    const float r = std::min(w, h) / 2;
    const Step s { frame.sequenceIndex, sequenceAt(frame) };
    const float t = s.at;
    Brush b(canvas, w, h);
    // Can be null; only GoldenBurst and ButtonBurst read it, each with its own fallback colour.
    const Rgba* named = namedColour(frame.name);
    switch (effect) {
    case Effect::BarrelPoof:
        // A cream cloud with wood splinters, swelling and thinning.
        cloud(b, s, cx, cy, r * (0.45f + 0.45f * t), 6, withAlpha(kPoofCream, 1.0f - 0.45f * t),
            withAlpha(kPoofCreamShade, 1.0f - 0.45f * t));
        // Seed 11 keeps the splinter layout apart from BarrelBurst's seed 3.
        debris(b, s, cx, cy, r * (0.5f + 0.4f * t), 5, 4, 1.5f, kBarrelWood, shade(kBarrelWood, -0.4f), 11);
        break;
    case Effect::GooSplat:
        // The blob widens from 0.5r to 0.7r and flattens from 0.5r to 0.3r while sinking 2 pixels.
        b.oval(cx, cy + 2 * t, r * (0.5f + 0.2f * t), r * (0.5f - 0.2f * t), s.tone(0, kGooGreen, shade(kGooGreen, -0.35f)));
        for (int k = 0; k < 6; ++k) {
            const float a = kTurn * k / 6 + 0.3f;
            const float d = r * (0.45f + 0.45f * t);
            // Drops shrink from radius 2.2 to 1.2 as they fly out.
            b.disc(cx + d * std::cos(a), cy + d * std::sin(a), 2.2f - t, s.tone(k, kGooLight, kGooGreen));
        }
        break;
    case Effect::AirBubble:
        // Static: no Step input, so every frame of the bubble looks the same.
        bubble(b, cx, cy, r * 0.6f, kAirBubble);
        bubble(b, cx + r * 0.6f, cy - r * 0.6f, r * 0.22f, kAirBubble);
        break;
    case Effect::GoldenBurst: {
        const Rgba gold = named != nullptr ? *named : kGold;
        burst(b, s, cx, cy, r * (0.5f + 0.5f * t), 10, gold);
        // The bright core shrinks from 0.18r + 1 to radius 1.
        b.disc(cx, cy, r * 0.18f * (1 - t) + 1, shade(gold, 0.4f));
        for (int k = 0; k < 6; ++k) {
            const float a = kTurn * k / 6 + 0.5f;
            const float d = r * (0.35f + 0.5f * t);
            b.disc(cx + d * std::cos(a), cy + d * std::sin(a), 2.2f, s.tone(k, shade(gold, -0.35f), gold));
        }
        break;
    }
    case Effect::BarrelBurst: {
        // Fire bursts the barrel, its staves fly; the fire turns to smoke.
        const float grow = std::min(1.0f, 0.4f + 1.5f * t);
        // Fire colours give way to smoke for the second half.
        const Rgba fire = t < 0.5f ? kFlameRed : kBurstSmoke;
        burst(b, s, cx, cy, r * 0.8f * grow, 8, fire);
        b.disc(cx, cy, r * 0.3f * grow, t < 0.5f ? kFlameCore : shade(fire, 0.2f));
        debris(b, s, cx, cy, r * (0.45f + 0.5f * t), 6, 7, 2.5f, kBarrelWood, shade(kBarrelWood, -0.45f), 3);
        break;
    }
    case Effect::Shine: {
        // A small glint at the barrel's upper corner: it flares and fades, turning.
        const float size = 1.5f + 4.5f * std::sin(kPi * (s.index + 1) / (frame.sequenceLength + 1));
        const float x = w * 0.62f;
        const float y = h * 0.38f;
        // The star and its centre use parts 0 and 1, so they always show opposite tones.
        b.star(x, y, size, size * 0.3f, 4, kPi / 8 * s.index, s.tone(0, kShine, kGlintGold));
        b.disc(x, y, std::max(0.8f, size * 0.25f), s.tone(1, kShine, kGlintGold));
        break;
    }
    case Effect::Dissolve: {
        // A lilac cloud crumbles into drifting specks.
        const Rgba lilac = kDissolveLilac;
        for (int k = 0; k < 40; ++k) {
            // A speck drops out once its scatter value falls below 0.9t, so the cloud thins as t
            // grows.
            if (scatter(k * 7) < t * 0.9f) {
                continue;
            }
            const float a = kTurn * scatter(k * 13 + 1);
            // The square root pushes distances outward so the specks don't crowd the centre.
            const float d = r * 0.75f * std::sqrt(scatter(k * 17 + 2));
            // Vertical spread is squashed to 0.8, the specks drift up by 0.4r, and they shrink
            // from radius 3 to 1.5.
            b.disc(cx + d * std::cos(a), cy + d * std::sin(a) * 0.8f - r * 0.4f * t, 3.0f - 1.5f * t,
                s.tone(k, lilac, shade(lilac, -0.3f)));
        }
        break;
    }
    case Effect::BoulderDust:
        dustPuffs(b, s, w, h, r * (0.3f + 0.55f * t), r * 0.35f, 4, kBoulderDust, kBoulderDustDark);
        for (int k = 0; k < 3; ++k) {
            // Three grit bits, at offsets -1, 0 and 1, that spread and fall with t.
            b.disc(cx + (k - 1) * r * (0.4f + 0.6f * t), h * (0.35f + 0.2f * t), 1.5f, kBoulderGrit);
        }
        break;
    case Effect::ButtonBurst: {
        // Shards of the button's colour fly apart from a small white flash.
        const Rgba colour = named != nullptr ? *named : kRed;
        const float d = r * (0.2f + 0.75f * t);
        // The button's body widens while flattening to 40% of its starting height.
        b.oval(cx, cy, r * 0.9f * (0.4f + 0.6f * t), r * 0.5f * (1.0f - 0.6f * t), colour);
        for (int k = 0; k < 8; ++k) {
            const float a = kTurn * k / 8 + 0.4f * s.index;
            const float x = cx + d * 1.3f * std::cos(a);
            const float y = cy + d * std::sin(a);
            b.tri(x - 2.5f, y - 2, x + 2.5f, y - 1, x, y + 3, s.tone(k, colour, shade(colour, -0.45f)));
        }
        // The white flash shows only in the first 40%.
        if (t < 0.4f) {
            b.disc(cx, cy, 2.0f, kShine);
        }
        break;
    }
    case Effect::CometImpact: {
        // A shock wave along the ground: a half ring that widens, with sparks.
        const Rgba hot = kCometHot;
        const float ring = r * (0.35f + 0.6f * t);
        // Centred 2 pixels above the bottom edge, so the upper half of the ring lies on the
        // canvas. The white inner band follows the same radius.
        b.ring(cx, h - 2, ring - 3, ring, s.tone(0, hot, shade(hot, 0.4f)));
        b.ring(cx, h - 2, ring - 4.5f, ring - 3, kShine);
        for (int k = 0; k < 5; ++k) {
            // Angles run from 1.1π to 1.9π, where sine is negative, so the sparks sit above the
            // ground line.
            const float a = kPi + kPi * (k + 0.5f) / 5;
            b.disc(cx + (ring + 2) * std::cos(a), h - 2 + (ring + 2) * std::sin(a), 1.2f, s.tone(k, kFlameCore, hot));
        }
        break;
    }
    case Effect::CometFire: {
        // A fireball with its tail streaming up.
        const float sway = s.index % 3 - 1.0f;
        const Rgba outer = s.tone(0, kFlameRed, shade(kFlameRed, -0.3f));
        b.tri(cx - r * 0.55f, cy + 2, cx + r * 0.55f, cy + 2, cx + 3 * sway, 1, outer);
        b.disc(cx, cy + 4, r * 0.6f, outer);
        b.tri(cx - r * 0.3f, cy + 3, cx + r * 0.3f, cy + 3, cx - 3 * sway, cy - r * 0.5f, kFlameCore);
        b.disc(cx, cy + 5, r * 0.35f, s.tone(0, kFlameCore, kShine));
        break;
    }
    case Effect::JetFlame: {
        // A narrow jet of gas flame pointing down.
        const Rgba gas = kJetGas;
        // The jet cycles through 0.7h, 0.82h and 0.94h, three frames apart.
        const float length = h * (0.7f + 0.12f * (s.index % 3));
        b.tri(cx - 4, 0, cx + 4, 0, cx, length, gas);
        b.tri(cx - 2, 0, cx + 2, 0, cx, length * 0.65f, s.tone(0, kShine, kJetGasCore));
        break;
    }
    case Effect::CardPoof:
        // A white cloud with violet sparkles.
        cloud(b, s, cx, cy, r * (0.5f + 0.4f * t), 5, withAlpha(kCardPoof, 1.0f - 0.4f * t),
            withAlpha(kCardPoofShade, 1.0f - 0.4f * t));
        for (int k = 0; k < 3; ++k) {
            const float a = kTurn * k / 3 + 0.9f * s.index;
            // Three sparkles at 0.7r that turn 0.9 rad per frame.
            b.star(cx + r * 0.7f * std::cos(a), cy + r * 0.7f * std::sin(a), 3.0f, 0.9f, 4, 0.0f, kPurple);
        }
        break;
    case Effect::ShieldShards: {
        // The shield bursts into a ring of shards.
        const Rgba teal = kShieldShard;
        const float d = r * (0.45f + 0.45f * t);
        // The ring fades from 50% alpha to nothing as it widens.
        b.ring(cx, cy, d - 1.5f, d, withAlpha(teal, 0.5f * (1 - t)));
        for (int k = 0; k < 8; ++k) {
            const float a = kTurn * k / 8 + 0.25f * s.index;
            const float x = cx + d * std::cos(a);
            const float y = cy + d * std::sin(a);
            // (tx, ty) is the tangent at the shard's angle, so the base lies across the radius, 6
            // pixels wide, and the tip points 3 pixels outward.
            const float tx = -std::sin(a);
            const float ty = std::cos(a);
            b.tri(x + 3 * tx, y + 3 * ty, x - 3 * tx, y - 3 * ty, x + 3 * std::cos(a), y + 3 * std::sin(a),
                s.tone(k, teal, shade(teal, 0.5f)));
        }
        break;
    }
    case Effect::DisappearSmoke:
        // Grey-white wisps curling up.
        for (int k = 0; k < 3; ++k) {
            const float a = kTurn * k / 3 + 1.1f * s.index;
            // Wisps stack 2 pixels apart and rise 0.5r over the animation; each higher wisp is
            // 0.08r smaller.
            const float y = cy + r * 0.3f - r * 0.5f * t - k * 2;
            b.disc(cx + r * 0.4f * std::cos(a), y + r * 0.2f * std::sin(a), r * (0.45f - 0.08f * k),
                withAlpha(s.tone(k, kVanishSmoke, kVanishSmokeDark), 1.0f - 0.5f * t));
        }
        break;
    case Effect::Fireworks:
        paintFireworks(b, s, w);
        break;
    case Effect::MuzzleFlare: {
        // The flare grows by 0.15r with every frame index.
        const float size = r * (0.6f + 0.15f * s.index);
        b.star(cx, cy, size, size * 0.35f, 6, kPi / 6 * s.index, kMuzzleFlare);
        // Turned one extra π/6 step, half the spacing of six tips, so the inner tips fall between
        // the outer ones.
        b.star(cx, cy, size * 0.55f, size * 0.25f, 6, kPi / 6 * (s.index + 1), kFlameCore);
        b.disc(cx, cy, 2.0f, kShine);
        break;
    }
    case Effect::Ricochet:
        // Sparks fan up from where the bullet struck.
        for (int k = 0; k < 5; ++k) {
            // The same upward fan as the comet sparks, rooted at the bottom centre.
            const float a = kPi + kPi * (k + 0.5f) / 5;
            // Each spark is 0.45r long, and its start moves out from the strike point to 0.9r.
            const float d0 = r * 0.9f * t;
            const float d1 = d0 + r * 0.45f;
            b.line(cx + d0 * std::cos(a), h - 2 + d0 * std::sin(a), cx + d1 * std::cos(a),
                h - 2 + d1 * std::sin(a), 1.6f, s.tone(k, kRicochetSpark, kRicochetSparkHot));
        }
        break;
    case Effect::Freeze: {
        // Ice crystals grow over the player: from below in front, from the edge at the side.
        const bool side = contains(frame.name, "_side");
        const float grow = 0.35f + 0.65f * t;
        for (int k = 0; k < 4; ++k) {
            // Side frames stack crystals near the left edge (x from 3 to 7.5); front frames spread
            // them across the bottom, with alternate rows 4 pixels higher.
            const float x = side ? 3 + k * 1.5f : cx + (k - 1.5f) * r * 0.5f;
            const float y = side ? cy + (k - 1.5f) * r * 0.5f : h - 3 - (k % 2) * 4;
            // Odd crystals are 15% smaller, and all of them grow from 35% to full size.
            const float size = r * 0.6f * grow * (1.0f - 0.15f * (k % 2));
            b.star(x, y, size, size * 0.35f, 6, kPi / 6 * (k + s.index), s.tone(k, kIce, kIceEdge));
        }
        break;
    }
    case Effect::DoubleJumpDust:
        // A ring of light puffs kicked out under the feet.
        for (int k = 0; k < 6; ++k) {
            const float a = kTurn * k / 6 + 0.5f * s.index;
            // Radii are fixed pixels rather than fractions of r: 3 to 7 across and 1.5 to 3.5
            // down.
            b.disc(cx + (3 + 4 * t) * std::cos(a), cy + (1.5f + 2 * t) * std::sin(a), 2.2f - t,
                s.tone(k, kDoubleJumpDust, kDoubleJumpDustDark));
        }
        break;
    case Effect::JumpDust:
        dustPuffs(b, s, w, h, 2 + 4 * t, 2.8f - 0.8f * t, 2, kJumpDust, kJumpDustDark);
        break;
    case Effect::LandDust:
        dustPuffs(b, s, w, h, 3 + 4 * t, 2.2f, 4, kLandDust, kLandDustDark);
        break;
    case Effect::PlatformBurst: {
        // The tile bursts: a flash, then chunks of platform and dark smoke.
        b.disc(cx, cy, r * (0.3f + 0.4f * t), withAlpha(kPlatformSmoke, 1.0f - 0.5f * t));
        // The flash shows only in the first 30%.
        if (t < 0.3f) {
            burst(b, s, cx, cy, r * 0.6f, 6, kFlameRed);
        }
        for (int k = 0; k < 6; ++k) {
            const float a = kTurn * k / 6 + 0.4f;
            const float d = r * (0.3f + 0.6f * t);
            const float x = cx + d * std::cos(a);
            // Chunks drop by 4t² pixels as they fly out.
            const float y = cy + d * std::sin(a) + 4 * t * t;
            b.rect(x - 2, y - 2, 4, 4, s.tone(k, kPlatformChunk, kPlatformChunkDark));
        }
        break;
    }
    case Effect::LoopArrow:
        // An arrow pointing to the edge a shot will come back from.
        b.rect(2, cy - 4, 12, 8, shade(kRed, 0.6f));
        b.tri(12, 2, 23, cy, 12, h - 2, shade(kRed, 0.6f));
        b.rect(3.5f, cy - 2.5f, 10, 5, kRed);
        b.tri(13.5f, 5, 20.5f, cy, 13.5f, h - 5, kRed);
        break;
    case Effect::RocketBurst: {
        // A fireball with a bright heart inside a growing ring of dark smoke.
        const float grow = 0.45f + 0.55f * t;
        // The smoke disc alternates tones per frame.
        b.disc(cx, cy, r * grow, s.tone(0, kRocketSmoke, kRocketSmokeLight));
        // Fire and its core vanish for the last 20%, leaving only smoke.
        if (t < 0.8f) {
            burst(b, s, cx, cy, r * 0.75f * grow, 10, kRocketFire);
            b.disc(cx, cy, r * 0.35f * grow, kFlameCore);
        }
        break;
    }
    case Effect::Scorch:
        // Dark smoke rising from a scorched spot.
        for (int k = 0; k < 3; ++k) {
            // Puffs stack 5 pixels apart and rise 6 pixels, alternating 2 pixels left and right.
            const float y = h - 4 - (k * 5 + t * 6);
            b.disc(cx + (k % 2 == 0 ? -2.0f : 2.0f), y, 3.0f + k + 2 * t,
                withAlpha(s.tone(k, kScorchSmoke, kScorchSmokeDark), 1.0f - 0.3f * t));
        }
        break;
    case Effect::ShredderDust:
        // Grey grit and white sparks behind the rolling blade.
        dustPuffs(b, s, w, h, r * (0.2f + 0.5f * t), r * 0.28f, 3, kShredderGrit, kShredderGritDark);
        for (int k = 0; k < 4; ++k) {
            // Four sparks fan from the bottom centre; their heights change per frame through the
            // index term in scatter.
            b.line(cx, h - 3, cx + (k - 1.5f) * 5, h - 10 - 6 * scatter(k + s.index * 5), 1.0f, kShine);
        }
        break;
    case Effect::Ripple:
        // Rings of the beam's colour run outward.
        for (int k = 0; k < 3; ++k) {
            // Rings sit 0.3r apart and move out 0.15r per frame, wrapping at r. At index 2 the
            // radii are 0.6r, 0.9r and 0.2r.
            const float d = std::fmod(r * 0.3f + k * r * 0.3f + s.index * r * 0.15f, r);
            b.ring(cx, cy, d - 1.5f, d, s.tone(k, kSweeperCyan, shade(kSweeperCyan, -0.45f)));
        }
        break;
    case Effect::Distort: {
        const Rgba violet = kDistortViolet;
        // A 12-point star that grows with the index and turns 0.2 rad per frame.
        b.star(cx, cy, r * (0.6f + 0.15f * s.index), r * 0.4f, 12, 0.2f * s.index, violet);
        b.disc(cx, cy, r * 0.3f, s.tone(0, shade(violet, 0.5f), kSweeperCyan));
        break;
    }
    case Effect::Bubbles:
        // Small bubbles rising, each at its own pace.
        for (int k = 0; k < 4; ++k) {
            const float x = cx + (k - 1.5f) * r * 0.45f;
            const float y = std::fmod(h - 3 - (t + k * 0.37f) * h, h - 4) + 3;
            bubble(b, x, y < 3 ? y + h - 6 : y, 2.0f + (k % 2), kWaterBubble);
        }
        break;
    case Effect::Splash: {
        // A crown of water rising and falling, drops thrown out.
        const Rgba water = kSplashWater;
        // At t = 0 the crown already stands at sin(0.1π), about 0.31. It peaks near t = 0.36 and
        // is flat from t of about 0.82.
        const float rise = std::sin(kPi * std::min(1.0f, t * 1.1f + 0.1f));
        b.oval(cx, h - 2, r * (0.5f + 0.4f * t), 2.5f, water);
        for (int k = 0; k < 5; ++k) {
            const float x = cx + (k - 2) * r * (0.25f + 0.2f * t);
            // The middle column is tallest; the outer columns are 50% shorter.
            const float top = h - 2 - rise * (h * 0.6f) * (1.0f - 0.25f * std::fabs(k - 2.0f));
            b.line(x, h - 2, x, top, 2.2f, s.tone(k, water, shade(water, 0.55f)));
            // A drop sits 2 pixels above each column, shifted outward by 1.5 pixels per column
            // from the middle.
            b.disc(x + (k - 2) * 1.5f, top - 2, 1.3f, shade(water, 0.55f));
        }
        break;
    }
    // Unreachable, because None returns earlier; the case keeps the switch covering every
    // enumerator.
    case Effect::None:
        break;
    }
    return true;
}

} // namespace resgen
