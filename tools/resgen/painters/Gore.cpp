#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {

// The colours of one kind of gib: outline, fill, highlight and the dark of eye sockets and gaps.
struct GibInk {
    Rgba outline;
    Rgba fill;
    Rgba light;
    Rgba dark;
    // Ash: the fill flecked with light ash.
    bool flecked = false;
};

// The limbs as 8 x 8 maps: 'o' outline, 'f' fill, 'h' highlight, 'k' dark, 'c' the player's
// cloth (cap, shirt, sleeve or trousers), '.' see-through. Flesh limbs (blood, ice, ash) and bones.
// Arms and legs are drawn for the left side and mirrored for the right.
struct LimbMaps {
    const char* head[8];
    const char* belly[8];
    const char* arm[8];
    const char* leg[8];
};

constexpr LimbMaps kFlesh { {
                                "..oooo..",
                                ".occcco.",
                                "offhfffo",
                                "offffffo",
                                "okffkffo",
                                "offffffo",
                                ".offkfo.",
                                "..oooo..",
                            },
    {
        ".oooooo.",
        "occcccco",
        "offhfffo",
        "offfffko",
        "ofkffffo",
        "offfffo.",
        ".ofofo..",
        "..o.o...",
    },
    {
        ".....ooo",
        "....occo",
        "...offo.",
        "..offo..",
        ".ofho...",
        "offo....",
        "ohho....",
        ".oo.....",
    },
    {
        "..oooo..",
        "..occo..",
        "..occo..",
        "..offo..",
        "..ofho..",
        "..offo..",
        "ooffffo.",
        "oooooo..",
    } };

constexpr LimbMaps kBones { {
                                "..oooo..",
                                ".offffo.",
                                "offhfffo",
                                "okkffkko",
                                "okkffkko",
                                ".offffo.",
                                "..ofkfo.",
                                "..okfk..",
                            },
    {
        "...oo...",
        "ooffffoo",
        "....f...",
        "offffffo",
        "....f...",
        "offffffo",
        "....f...",
        "..offo..",
    },
    {
        "......oo",
        ".....ofo",
        "....ofo.",
        "...ofo..",
        "..ofo...",
        ".ofo....",
        "ofho....",
        "oo......",
    },
    {
        "..ff.ff.",
        "..offho.",
        "...off..",
        "...off..",
        "...off..",
        "...off..",
        "..offfo.",
        "..ff.ff.",
    } };

void paintMap(Canvas& canvas, const char* const map[8], bool mirrored, const GibInk& ink, Rgba cloth)
{
    for (int y = 0; y < 8 && y < canvas.height(); ++y) {
        for (int x = 0; x < 8 && x < canvas.width(); ++x) {
            Rgba colour = kClear;
            switch (map[y][mirrored ? 7 - x : x]) {
            case 'o':
                colour = ink.outline;
                break;
            case 'f':
                colour = ink.flecked && (x + 2 * y) % 3 == 0 ? ink.light : ink.fill;
                break;
            case 'h':
                colour = ink.light;
                break;
            case 'k':
                colour = ink.dark;
                break;
            case 'c':
                colour = cloth;
                break;
            default:
                continue;
            }
            canvas.setPixel(x, y, colour);
        }
    }
}

// A limb of a dead player by the death it shows: torn and bloody, frozen to icy blue, burned to
// ash or bare bones. The blood and ice limbs keep scraps of their player's clothes.
bool paintGib(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    GibInk ink {};
    const LimbMaps* maps = &kFlesh;
    if (contains(name, "_gib_blood_")) {
        ink = { kBloodDark, kBlood, kBloodLight, kBloodDark };
    } else if (contains(name, "_gib_ice_")) {
        ink = { kGibIceDark, kGibIce, kGibIceLight, kGibIceDark };
    } else if (contains(name, "_gib_ash_")) {
        ink = { kAshDark, kAsh, kAshLight, kAshDark, true };
    } else if (contains(name, "_gib_skeleton_")) {
        ink = { kBoneShadow, kBone, kWhite, kBoneShadow };
        maps = &kBones;
    } else {
        return false;
    }
    Rgba cloth = contains(name, "najib_") ? kPlayerTwo : kPlayerOne;
    if (contains(name, "_gib_ice_")) {
        cloth = shade(cloth, 0.45f); // frosted
    } else if (contains(name, "_gib_ash_")) {
        cloth = kAshDark; // burned away
    }
    const bool right = contains(name, "_right");
    if (contains(name, "_head")) {
        paintMap(canvas, maps->head, false, ink, cloth);
    } else if (contains(name, "_belly")) {
        paintMap(canvas, maps->belly, false, ink, cloth);
    } else if (contains(name, "_arm_")) {
        paintMap(canvas, maps->arm, right, ink, cloth);
    } else if (contains(name, "_leg_")) {
        paintMap(canvas, maps->leg, right, ink, cloth);
    } else {
        return false;
    }
    return true;
}

// A burst of blood from the death point: a blob and eight rays of drops flying out, thinning at
// the end.
void paintBloodBurst(Canvas& canvas, const FrameSpec& frame)
{
    const int w = frame.width;
    const int h = frame.height;
    const float t = frame.sequenceLength > 1 ? static_cast<float>(frame.sequenceIndex) / (frame.sequenceLength - 1) : 0.5f;
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    const int core = std::max(2, static_cast<int>(std::lround(8.0f - 5.0f * t)));
    canvas.fillEllipse(static_cast<int>(cx) - core / 2, static_cast<int>(cy) - core / 2, core, core, kBlood, kBloodDark);
    const float reach = 5.0f + 9.0f * t;
    for (int k = 0; k < 8; ++k) {
        const float a = kTurn * k / 8.0f + 0.3f * (k % 2);
        const float length = reach * (k % 2 == 0 ? 1.0f : 0.75f);
        for (int d = 0; d < 3; ++d) {
            const float r = length * (0.45f + 0.28f * d);
            const int size = std::max(1, 3 - d - (t > 0.9f ? 1 : 0));
            const int x = static_cast<int>(std::lround(cx + r * std::cos(a))) - size / 2;
            const int y = static_cast<int>(std::lround(cy + r * std::sin(a))) - size / 2;
            canvas.fillRect(x, y, size, size, d == 0 ? kBloodDark : kBlood);
        }
    }
    if (t > 0.9f) {
        fade(canvas, 0.6f);
    }
}

// A splash thrown up from a puddle: drops on arcs that rise and fall along the sequence.
void paintPuddleSplash(Canvas& canvas, const FrameSpec& frame)
{
    const int w = frame.width;
    const int h = frame.height;
    const float t = frame.sequenceLength > 1 ? static_cast<float>(frame.sequenceIndex) / (frame.sequenceLength - 1) : 0.5f;
    canvas.fillEllipse(w / 2 - 7, h - 3, 14, 3, kBloodDark, kBloodDark);
    for (int k = -3; k <= 3; ++k) {
        if (k == 0) {
            continue;
        }
        const float spread = (2.0f + 10.0f * t) * k / 3.0f;
        // Up at the start, highest in the middle, falling back at the end.
        const float lift = 0.6f + 1.6f * t * (1.0f - t) - 0.15f * t;
        const float height = (h - 4) * (1.0f - (k * k) / 16.0f) * lift;
        const int x = static_cast<int>(std::lround(w / 2.0f + spread));
        const int y = std::max(0, static_cast<int>(std::lround(h - 4 - height)));
        const int size = k == 1 || k == -1 ? 2 : 1;
        canvas.fillRect(x, y, size, size + 1, kBlood);
        canvas.fillRect(x, y + size + 1, 1, std::max(0, h - 4 - (y + size + 1)) / 2, kBloodDark);
    }
}

// The smear under a sliding limb: streaks along the ground with drops that run along them.
void paintBloodSmear(Canvas& canvas, const FrameSpec& frame)
{
    const int w = frame.width;
    const int h = frame.height;
    const int shift = frame.sequenceIndex * 4;
    canvas.fillRect(0, h - 3, w, 2, kBlood);
    canvas.fillRect(0, h - 1, w, 1, kBloodDark);
    for (int x = 0; x < w; ++x) {
        if ((x + shift) % 8 < 3) {
            canvas.setPixel(x, h - 4, kBloodDark);
        }
        if ((x + shift) % 8 == 5) {
            canvas.fillRect(x, h - 6, 2, 2, kBlood);
        }
    }
}

// A puddle that spreads along its sequence: "one" a single pool, "two" a pool with a drop beside.
void paintBloodPuddle(Canvas& canvas, const FrameSpec& frame)
{
    const int w = frame.width;
    const int h = frame.height;
    const float grow = 0.25f + 0.75f * (frame.sequenceIndex + 1) / std::max(1, frame.sequenceLength);
    // A shine that runs across the spreading pool.
    const int shine = 1 + frame.sequenceIndex * 3;
    if (contains(frame.name, "_two_")) {
        const int pw = std::max(3, static_cast<int>(std::lround(10 * grow)));
        canvas.fillEllipse(1, h - 5, pw, 5, kBlood, kBloodDark);
        const int dw = std::max(2, static_cast<int>(std::lround(5 * grow)));
        canvas.fillEllipse(w - dw - 1, h - 3, dw, 3, kBlood, kBloodDark);
        canvas.fillRect(std::min(shine, pw - 1), h - 4, 2, 1, kBloodLight);
    } else {
        const int pw = std::max(4, static_cast<int>(std::lround(w * grow)));
        canvas.fillEllipse((w - pw) / 2, 0, pw, h, kBlood, kBloodDark);
        canvas.fillRect((w - pw) / 2 + std::min(shine, pw - 3), 1, 2, 1, kBloodLight);
    }
}

// A frozen puddle: a sheet of ice with white glints; "two" cracked in two.
void paintIcePuddle(Canvas& canvas, const FrameSpec& frame)
{
    const int w = frame.width;
    const int h = frame.height;
    canvas.fillEllipse(0, 0, w, h, kGibIce, kGibIceDark);
    if (contains(frame.name, "_two")) {
        canvas.fillRect(w / 2 - 1, 0, 2, h, kClear);
        canvas.fillRect(w / 2 + 2, 2, 3, 1, kWhite);
    } else {
        canvas.fillRect(w / 3, 1, 4, 1, kWhite);
    }
    canvas.fillRect(3, h - 3, 2, 1, kGibIceLight);
}

} // namespace

// Gibs by the death they show, and the blood and ice they leave.
bool paintGore(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    if (contains(name, "_gib_")) {
        return paintGib(canvas, frame);
    }
    if (contains(name, "TVL_Bloodsplat_Radial_")) {
        paintBloodBurst(canvas, frame);
    } else if (contains(name, "TVL_Puddlesplash_")) {
        paintPuddleSplash(canvas, frame);
    } else if (contains(name, "TVL_Scooterblood")) {
        paintBloodSmear(canvas, frame);
    } else if (contains(name, "TVL_bloodpuddle_")) {
        paintBloodPuddle(canvas, frame);
    } else if (contains(name, "TVL_icepuddle_")) {
        paintIcePuddle(canvas, frame);
    } else {
        return false;
    }
    return true;
}

} // namespace resgen
