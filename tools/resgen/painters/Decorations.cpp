#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>

// The background life: the audience's puppets and the arenas' rides and animals. Everything is drawn on a
// grid of the frame's own pixels; along a sequence the thing itself moves (a figure waves, a car runs along
// its track, a wing flaps).

namespace resgen {

namespace {

// --- The audience ---------------------------------------------------------------------------

// A puppet of the crowd on a 16 x 24 grid, drawn as background: a dull dark silhouette of legs,
// body, head and two arms, without face or light, so the players, pickups and shots stand apart from
// it. Each of the four has its own tone and outline (a round head, a flat cap, a pointed hat, a bun;
// the pointed hat's puppet is slim, the bun's wears a wide dress); idling the arms hang (or rest on
// the hips) and the figure sways, cheering the arms go up and the figure hops.
struct Puppet {
    char letter;
    Rgba tone;
};

void paintPuppetHead(Brush& b, char letter, float x, float y, Rgba tone)
{
    b.disc(x, y, 3.6f, tone);
    switch (letter) {
    case 'a':
        break;
    case 'b':
        b.rect(x - 3.5f, y - 4.5f, 7.0f, 2.5f, tone);
        b.rect(x - 1.0f, y - 2.5f, 5.5f, 1.2f, tone);
        break;
    case 'c':
        b.tri(x - 3.8f, y - 2.0f, x + 3.8f, y - 2.0f, x, y - 8.5f, tone);
        break;
    default:
        b.disc(x, y - 5.0f, 2.2f, tone);
        b.oval(x, y - 1.8f, 3.9f, 2.0f, tone);
        break;
    }
}

void paintPuppetFigure(Canvas& canvas, const FrameSpec& frame, const Puppet& puppet)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    const bool cheer = contains(frame.name, "_cheer_");
    const bool second = endsWith(frame.name.substr(0, frame.name.find_last_of('_')), "_b");
    const int i = frame.sequenceIndex;
    // Idle: a sway of one pixel either way; cheering: a hop on every other frame.
    const float sway = cheer ? 0.0f : static_cast<float>((i % 4 == 1) - (i % 4 == 3));
    const float hop = cheer && odd(frame) ? -2.0f : 0.0f;
    const float cx = 8.0f + sway;
    const float top = hop;
    const Rgba tone = puppet.tone;

    // Legs, a little apart when hopping.
    const float spread = hop < 0.0f ? 1.0f : 0.0f;
    b.rect(5.0f - spread, 18.0f + top, 2.5f, 6.0f - (hop < 0.0f ? 1.0f : 0.0f), tone);
    b.rect(8.5f + spread, 18.0f + top, 2.5f, 6.0f - (hop < 0.0f ? 1.0f : 0.0f), tone);
    if (puppet.letter == 'd') {
        b.tri(cx, 10.5f + top, cx - 6.0f, 20.0f + top, cx + 6.0f, 20.0f + top, tone);
        b.rect(cx - 2.5f, 10.5f + top, 5.0f, 4.0f, tone);
    } else {
        const float half = puppet.letter == 'c' ? 2.5f : 3.5f;
        b.rect(cx - half, 10.5f + top, half * 2.0f, 8.5f, tone);
    }
    // Arms from the shoulders, a shade darker than the body so a raised or swinging arm shows.
    const float shoulderY = 12.0f + top;
    const float lx = cx - 3.0f;
    const float rx = cx + 3.0f;
    const Rgba arm = shade(tone, -0.2f);
    if (cheer) {
        if (second) {
            // Clapping over the head: the hands meet, then part.
            const float gap = odd(frame) ? 0.5f : 3.0f;
            b.line(lx, shoulderY, cx - gap, 2.5f + top, 1.6f, arm);
            b.line(rx, shoulderY, cx + gap, 2.5f + top, 1.6f, arm);
            b.disc(cx - gap, 2.0f + top, 1.0f, arm);
            b.disc(cx + gap, 2.0f + top, 1.0f, arm);
        } else {
            // Both arms up in a V that waves wider and narrower.
            const float reach = (i % 3 == 0) ? 6.5f : (i % 3 == 1 ? 4.5f : 7.5f);
            b.line(lx, shoulderY, cx - reach, 2.5f + top, 1.6f, arm);
            b.line(rx, shoulderY, cx + reach, 2.5f + top, 1.6f, arm);
            b.disc(cx - reach, 2.0f + top, 1.0f, arm);
            b.disc(cx + reach, 2.0f + top, 1.0f, arm);
        }
    } else if (second) {
        // Hands on the hips, one lifting to scratch the head now and then.
        b.line(lx, shoulderY, lx - 2.0f, 15.0f, 1.6f, arm);
        b.line(lx - 2.0f, 15.0f, lx + 0.5f, 17.0f, 1.6f, arm);
        if (i % 3 == 2) {
            b.line(rx, shoulderY, rx + 1.5f, 6.0f, 1.6f, arm);
        } else {
            b.line(rx, shoulderY, rx + 2.0f, 15.0f, 1.6f, arm);
            b.line(rx + 2.0f, 15.0f, rx - 0.5f, 17.0f, 1.6f, arm);
        }
    } else {
        // Arms hanging, swinging with the sway.
        b.line(lx, shoulderY, lx - 1.0f - sway * 0.5f, 18.0f, 1.6f, arm);
        b.line(rx, shoulderY, rx + 1.0f - sway * 0.5f, 18.0f, 1.6f, arm);
    }
    paintPuppetHead(b, puppet.letter, cx, 6.5f + top, tone);
}

// --- The arenas' rides and animals ----------------------------------------------------------

// The rollercoaster's track over a hill, on posts; a train of three cars with riders runs along it.
float coasterTrack(float x)
{
    const float u = (x - 48.0f) / 20.0f;
    return 54.0f - 32.0f * std::exp(-u * u) - 4.0f * std::sin(x / 96.0f * 2.0f * kPi);
}

void paintRollercoaster(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    for (float x = 6.0f; x < 96.0f; x += 14.0f) {
        b.line(x, coasterTrack(x), x, 64.0f, 1.2f, kRideSteelDark);
    }
    for (float x = 0.0f; x < 96.0f; x += 2.0f) {
        b.line(x, coasterTrack(x), x + 2.0f, coasterTrack(x + 2.0f), 2.0f, kRideSteel);
    }
    // The whole train stays on the track in view, from the left end to the right end.
    const float head = 22.0f + sequenceAt(frame) * 72.0f;
    for (int car = 0; car < 3; ++car) {
        const float x = head - car * 9.0f;
        if (x < -4.0f || x > 100.0f) {
            continue;
        }
        const float y = coasterTrack(x) - 3.5f;
        b.disc(x, y - 4.0f, 1.6f, kPuppetSkin);
        b.rect(x - 3.5f, y - 2.5f, 7.0f, 4.5f, car == 0 ? kRideCarFront : kRideCar);
        b.disc(x - 2.5f, y + 2.0f, 1.0f, kRideSteelDark);
        b.disc(x + 2.5f, y + 2.0f, 1.0f, kRideSteelDark);
    }
}

// A stone pillar with a climber going up it, hand over hand.
void paintPillarClimber(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    b.rect(8.0f, 0.0f, 8.0f, 64.0f, kRideStone);
    b.rect(8.0f, 0.0f, 1.5f, 64.0f, shade(kRideStone, 0.25f));
    for (float y = 4.0f; y < 64.0f; y += 8.0f) {
        b.rect(8.0f, y, 8.0f, 1.0f, shade(kRideStone, -0.3f));
    }
    const float y = 54.0f - sequenceAt(frame) * 46.0f;
    const bool reach = odd(frame);
    const float x = 7.0f;
    // Legs braced on the pillar, arms reaching up by turns.
    b.line(x, y + 2.0f, x + 2.5f, y + (reach ? 5.0f : 7.0f), 1.5f, kPuppetLegs);
    b.line(x, y + 2.0f, x - 1.0f, y + (reach ? 7.0f : 5.0f), 1.5f, kPuppetLegs);
    b.rect(x - 2.0f, y - 4.0f, 4.0f, 6.5f, kClimberShirt);
    b.line(x + 1.0f, y - 3.0f, x + 3.0f, y - (reach ? 9.0f : 5.0f), 1.4f, kClimberShirt);
    b.line(x - 1.0f, y - 3.0f, x + 2.0f, y - (reach ? 5.0f : 9.0f), 1.4f, kClimberShirt);
    b.disc(x, y - 6.0f, 2.2f, kPuppetSkin);
    b.oval(x, y - 7.0f, 2.3f, 1.2f, kPuppetHair);
}

// An elephant from the side, facing right, swinging its trunk.
void paintElephant(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    const Rgba dark = shade(kElephant, -0.3f);
    for (float x : { 15.0f, 21.0f, 29.0f, 35.0f }) {
        b.rect(x - 2.0f, 26.0f, 4.0f, 12.0f, x < 25.0f ? dark : kElephant);
    }
    b.line(10.0f, 20.0f, 6.0f, 28.0f, 1.0f, dark);
    b.oval(24.0f, 21.0f, 14.0f, 9.5f, kElephant);
    b.disc(38.0f, 15.0f, 7.0f, kElephant);
    // The trunk: down and curling forward, lifted further on each frame.
    const float lift = static_cast<float>(frame.sequenceIndex) * 5.0f;
    b.line(42.0f, 17.0f, 45.0f, 24.0f - lift * 0.4f, 3.0f, kElephant);
    b.line(45.0f, 24.0f - lift * 0.4f, 46.0f - lift * 0.2f, 33.0f - lift, 2.5f, kElephant);
    // The ear flaps out as the trunk goes up.
    b.oval(35.0f - lift * 0.1f, 16.0f, 4.0f + lift * 0.2f, 6.0f, dark);
    b.disc(40.5f, 12.5f, 1.0f, kPuppetInk);
    b.line(43.0f, 20.0f, 46.0f, 21.0f, 1.2f, kElephantTusk);
}

// A propeller plane flying left: the propeller turns and a pennant streams behind the tail.
void paintAirplane(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    const int i = frame.sequenceIndex;
    const float bob = (i % 2 == 1) ? 1.0f : 0.0f;
    const float y = 12.0f + bob;
    b.tri(35.0f, y, 44.0f, y - 9.0f, 45.0f, y, kPlaneBody);
    b.oval(23.0f, y, 17.0f, 4.2f, kPlaneBody);
    b.rect(9.0f, y - 0.5f, 30.0f, 1.5f, kPlaneStripe);
    b.oval(24.0f, y + 2.0f, 6.0f, 2.0f, shade(kPlaneBody, -0.3f));
    b.oval(13.0f, y - 3.0f, 3.0f, 2.0f, kPlaneWindow);
    // The propeller at the nose: a long blade, a short one, edge on, short again.
    const float blade[] = { 8.0f, 4.0f, 1.0f, 4.0f };
    b.rect(4.0f, y - blade[i % 4], 1.5f, blade[i % 4] * 2.0f, kRideSteelDark);
    b.disc(5.5f, y, 1.5f, kPlaneStripe);
}

// A small bird flapping: the wings of a V swing from up to down.
void paintBird(Canvas& canvas, const FrameSpec& frame)
{
    Brush b(canvas, static_cast<float>(frame.width), static_cast<float>(frame.height));
    const float tips[] = { 0.5f, 3.0f, 7.0f, 3.0f };
    const float tip = tips[frame.sequenceIndex % 4];
    b.line(6.0f, 4.0f, 1.0f, tip, 1.3f, kBirdInk);
    b.line(6.0f, 4.0f, 11.0f, tip, 1.3f, kBirdInk);
    b.disc(6.0f, 4.5f, 1.4f, kBirdInk);
}

// The ferris wheel: its rim with lamps, a spoke, a cabin hanging from its hook, and the A-frame
// stand hanging from the hub. The rim's middle stays open for the spokes and the sky.
bool paintFerrisWheel(Canvas& canvas, const FrameSpec& frame)
{
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    Brush b(canvas, w, h);
    if (contains(frame.name, "_circle")) {
        const float c = w / 2.0f;
        b.ring(c, c, c - 4.0f, c - 0.5f, kWheelRim);
        b.ring(c, c, c - 10.0f, c - 8.5f, shade(kWheelRim, -0.2f));
        for (int lamp = 0; lamp < 16; ++lamp) {
            const float a = lamp * 2.0f * kPi / 16.0f;
            b.line(c + (c - 9.0f) * std::cos(a), c + (c - 9.0f) * std::sin(a), c + (c - 4.0f) * std::cos(a),
                c + (c - 4.0f) * std::sin(a), 1.0f, shade(kWheelRim, -0.2f));
            b.disc(c + (c - 2.2f) * std::cos(a), c + (c - 2.2f) * std::sin(a), 1.3f, kWheelLamp);
        }
        b.disc(c, c, 5.0f, kRideSteelDark);
        b.disc(c, c, 2.0f, kRideSteel);
    } else if (contains(frame.name, "_line")) {
        b.rect(0.0f, 0.0f, w, h, kRideSteel);
        b.rect(0.0f, 0.0f, w, 1.0f, shade(kRideSteel, 0.3f));
    } else if (contains(frame.name, "_cabin")) {
        b.line(7.0f, 0.0f, 7.0f, 4.0f, 1.0f, kRideSteelDark);
        b.tri(1.0f, 6.0f, 13.0f, 6.0f, 7.0f, 2.5f, shade(kWheelCabin, -0.35f));
        b.rect(2.0f, 6.0f, 10.0f, 7.5f, kWheelCabin);
        b.rect(3.5f, 7.5f, 7.0f, 2.5f, shade(kWheelCabin, 0.55f));
    } else if (contains(frame.name, "_stand")) {
        const float c = w / 2.0f;
        b.line(c, 3.0f, 8.0f, h - 4.0f, 4.0f, kRideSteelDark);
        b.line(c, 3.0f, w - 8.0f, h - 4.0f, 4.0f, kRideSteelDark);
        b.line(c - 20.0f, h * 0.55f, c + 20.0f, h * 0.55f, 2.0f, kRideSteelDark);
        b.line(c - 13.0f, h * 0.35f, c + 13.0f, h * 0.35f, 1.5f, kRideSteelDark);
        b.rect(0.0f, h - 5.0f, w, 5.0f, kRideStone);
    } else {
        return false;
    }
    return true;
}

// A cog wheel: eight teeth round a rim with a hole through the middle.
void paintGear(Canvas& canvas, const FrameSpec& frame)
{
    const float w = static_cast<float>(frame.width);
    Brush b(canvas, w, static_cast<float>(frame.height));
    const float c = w / 2.0f;
    for (int tooth = 0; tooth < 8; ++tooth) {
        const float a = tooth * 2.0f * kPi / 8.0f;
        b.line(c, c, c + (c - 1.5f) * std::cos(a), c + (c - 1.5f) * std::sin(a), w * 0.16f, kRideSteelDark);
    }
    b.disc(c, c, c * 0.75f, kRideSteel);
    b.ring(c, c, c * 0.25f, c * 0.4f, kRideSteelDark);
}

// A hot-air balloon: the envelope in stripes over a basket on its ropes.
void paintHotAirBalloon(Canvas& canvas, const FrameSpec& frame)
{
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    Brush b(canvas, w, h);
    b.line(w * 0.32f, h * 0.62f, w * 0.42f, h * 0.86f, 1.0f, kRideSteelDark);
    b.line(w * 0.68f, h * 0.62f, w * 0.58f, h * 0.86f, 1.0f, kRideSteelDark);
    b.tri(w * 0.12f, h * 0.38f, w * 0.88f, h * 0.38f, w * 0.5f, h * 0.72f, kBalloonStripe);
    b.oval(w * 0.5f, h * 0.36f, w * 0.42f, h * 0.34f, kBalloonStripe);
    b.oval(w * 0.5f, h * 0.36f, w * 0.16f, h * 0.34f, kBalloonPanel);
    b.rect(w * 0.38f, h * 0.86f, w * 0.24f, h * 0.13f, kBasket);
}

} // namespace

bool paintPuppet(Canvas& canvas, const FrameSpec& frame)
{
    static const Puppet kPuppets[] = {
        { 'a', kPuppetToneA },
        { 'b', kPuppetToneB },
        { 'c', kPuppetToneC },
        { 'd', kPuppetToneD },
    };
    const std::string stem = "TVL_puppet_";
    if (frame.name.rfind(stem, 0) != 0 || frame.name.size() <= stem.size()) {
        return false;
    }
    for (const Puppet& puppet : kPuppets) {
        if (frame.name[stem.size()] == puppet.letter) {
            paintPuppetFigure(canvas, frame, puppet);
            return true;
        }
    }
    return false;
}

bool paintRide(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    if (contains(name, "rollercoaster")) {
        paintRollercoaster(canvas, frame);
    } else if (contains(name, "pillar_climber")) {
        paintPillarClimber(canvas, frame);
    } else if (contains(name, "background_elephant")) {
        paintElephant(canvas, frame);
    } else if (contains(name, "background_airplane")) {
        paintAirplane(canvas, frame);
    } else if (contains(name, "TVL_birds_")) {
        paintBird(canvas, frame);
    } else if (contains(name, "pherrisWheel_")) {
        return paintFerrisWheel(canvas, frame);
    } else if (contains(name, "TVL_gear.")) {
        paintGear(canvas, frame);
    } else if (contains(name, "TVL_balloonBg.")) {
        paintHotAirBalloon(canvas, frame);
    } else {
        return false;
    }
    return true;
}

} // namespace resgen
