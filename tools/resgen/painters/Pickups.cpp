#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {

// A balloon: a body in its colour with a shine, a knot and a string. `size` scales the body (spawn),
// `lift` raises it (hover), `sag` flattens it (a balloon losing its air).
void paintBalloonShape(Canvas& canvas, Rgba body, Rgba rim, float size, int lift, float sag)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const int bodyH = std::max(2, static_cast<int>(std::lround(h * 0.72f * size * (1.0f - sag))));
    const int bodyW = std::max(2, static_cast<int>(std::lround(w * size * (1.0f + sag * 0.3f))));
    const int knotY = h * 3 / 4 - lift + static_cast<int>(std::lround(h * 0.2f * sag));
    const int top = std::max(0, knotY - bodyH);
    const int left = std::max(0, (w - bodyW) / 2);
    const Rgba string = kBalloonString;
    canvas.fillRect(w / 2, knotY, 1, std::max(0, h - knotY), string);
    canvas.fillTriangle(w / 2.0f - 2, knotY + 2.0f, w / 2.0f + 2, knotY + 2.0f, w / 2.0f, knotY - 1.0f, rim);
    canvas.fillEllipse(left, top, std::min(w, bodyW), std::max(2, knotY - top), body, rim);
    if (bodyW >= 6 && bodyH >= 6) {
        canvas.fillEllipse(left + bodyW / 4, top + bodyH / 6, std::max(1, bodyW / 5), std::max(1, bodyH / 4),
            shade(body, 0.7f), shade(body, 0.7f));
    }
}

} // namespace

// A barrel: bulging staves, flat lids and two dark hoops.
bool paintBarrel(Canvas& canvas, const FrameSpec& frame)
{
    const Rgba* named = namedColour(frame.name);
    const Rgba wood = named ? *named : kBarrelWood;
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba dark = shade(wood, -0.6f);
    canvas.fillEllipse(0, 0, w, h, wood, dark);
    canvas.fillRect(w / 6, 0, w - 2 * (w / 6), h, wood);
    canvas.fillRect(w / 6, 0, w - 2 * (w / 6), 1, shade(wood, 0.35f));
    canvas.fillRect(w / 6, h - 1, w - 2 * (w / 6), 1, dark);
    const int hoop = std::max(1, h / 8);
    for (const int y : { h / 4 - hoop / 2, h * 3 / 4 - hoop / 2 }) {
        for (int x = 0; x < w; ++x) {
            for (int row = y; row < y + hoop; ++row) {
                if (canvas.pixel(x, row).a != 0) {
                    canvas.setPixel(x, row, dark);
                }
            }
        }
    }
    if (w >= 12) {
        canvas.fillRect(w / 3, h / 4 + hoop, 1, h / 2 - 2 * hoop, shade(wood, -0.3f));
        canvas.fillRect(w * 2 / 3, h / 4 + hoop, 1, h / 2 - 2 * hoop, shade(wood, -0.3f));
    }
    return true;
}

// A coin: a disc with a raised ring that turns edge-on along its spin, its dark edge showing on the
// side it turns towards.
bool paintCoin(Canvas& canvas, const FrameSpec& frame)
{
    const Rgba* named = namedColour(frame.name);
    const Rgba metal = named ? *named : kCoinGold;
    const int w = frame.width;
    const int h = frame.height;
    const float turn = frame.sequenceLength > 1 ? 3.1415927f * frame.sequenceIndex / frame.sequenceLength : 0.0f;
    const int face = std::max(2, static_cast<int>(std::lround(w * std::fabs(std::cos(turn)))));
    const int left = (w - face) / 2;
    const Rgba edge = shade(metal, -0.3f);
    canvas.fillEllipse(left, 0, face, h, metal, edge);
    if (face >= 12) {
        const int inset = std::max(1, face / 5);
        canvas.fillEllipse(left + inset, inset, face - 2 * inset, h - 2 * inset, shade(metal, 0.3f), edge);
        canvas.fillEllipse(left + 2 * inset, 2 * inset, face - 4 * inset, h - 4 * inset, metal, metal);
    } else if (face >= 6) {
        canvas.fillRect(left + face / 3, h / 4, std::max(1, face / 5), h / 2, shade(metal, 0.45f));
    }
    if (face < w) {
        const int side = turn < 1.5707964f ? std::max(0, left - 1) : std::min(w - 2, left + face - 1);
        canvas.fillRect(side, h / 6, 2, h - 2 * (h / 6), edge);
    }
    return true;
}

// A clock face: white with a dark rim, ticks and two hands.
bool paintClock(Canvas& canvas, const FrameSpec&)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba ink = kClockRim;
    canvas.fillEllipse(0, 0, w, h, kClockIconFace, ink);
    canvas.fillEllipse(1, 1, w - 2, h - 2, kClockIconFace, ink);
    canvas.fillRect(w / 2 - 1, h / 5, 2, h / 2 - h / 5 + 1, ink);
    canvas.fillRect(w / 2, h / 2 - 1, w * 3 / 10, 2, kClockIconHand);
    return true;
}

// A green wallet with a dark flap and a gold clasp.
namespace {

// The wallet in the box from (x, y), w x h.
void paintWalletIn(Canvas& canvas, int x, int y, int w, int h)
{
    const Rgba leather = kWalletLeather;
    const Rgba dark = shade(leather, -0.55f);
    const int top = y + h / 5;
    canvas.fillRect(x, top, w, h - h / 5 - h / 10, leather);
    canvas.strokeRect(x, top, w, h - h / 5 - h / 10, dark);
    canvas.fillTriangle(static_cast<float>(x), static_cast<float>(top), static_cast<float>(x + w),
        static_cast<float>(top), x + w / 2.0f, y + h * 0.62f, dark);
    canvas.fillRect(
        x + w / 2 - std::max(1, w / 8), y + h / 2, std::max(2, w / 4), std::max(2, h / 6), kWalletClasp);
}

} // namespace

bool paintWallet(Canvas& canvas, const FrameSpec& frame)
{
    if (endsWith(frame.name, "icon_wallet.png")) {
        paintWalletIn(canvas, 0, 0, canvas.width(), canvas.height());
        return true;
    }
    if (!contains(frame.name, "wallet_buy_anim_")) {
        return false;
    }
    // A purchase: the wallet squats, jumps with a coin flying out of it and lands again.
    struct Pose {
        int lift;
        int squash;
        int coin;
    };
    static constexpr Pose kPoses[] = { { 0, 3, -1 }, { 3, 0, 4 }, { 4, -1, 1 }, { 2, 0, 0 }, { 0, 1, -1 } };
    const Pose& pose = kPoses[std::min(frame.sequenceIndex, 4)];
    const int w = canvas.width();
    const int h = canvas.height();
    const int bodyW = w - 2 + pose.squash;
    const int bodyH = h * 3 / 4 - pose.squash;
    paintWalletIn(canvas, (w - bodyW) / 2, h - bodyH - pose.lift, bodyW, bodyH);
    if (pose.coin >= 0) {
        const int size = std::max(3, w / 3);
        canvas.fillEllipse(w / 2 - size / 2, pose.coin, size, size, kCoinGold, shade(kCoinGold, -0.45f));
    }
    return true;
}

// The floor button's icon on the boards: a red push button on its dark plate.
bool paintButtonIcon(Canvas& canvas, const FrameSpec&)
{
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.fillRect(0, h * 5 / 8, w, h - h * 5 / 8, kMachineDark);
    canvas.fillRect(1, h * 5 / 8, w - 2, 1, shade(kMachineDark, 0.5f));
    canvas.fillEllipse(w / 8, h / 4, w - w / 4, h * 3 / 4, kMachineButton, shade(kMachineButton, -0.5f));
    canvas.fillRect(w / 8, h * 5 / 8, w - w / 4, std::max(1, h / 8), shade(kMachineButton, -0.35f));
    canvas.fillEllipse(w / 4, h / 3, w / 4, h / 8, shade(kMachineButton, 0.6f), shade(kMachineButton, 0.6f));
    return true;
}

// Challenge balloons: white and pink while they wait their turn, the target yellow. Spawning ones
// grow, the target bobs, a popped one bursts and a failed one loses its air and its colour.
bool paintBalloon(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    const float at = sequenceAt(frame);
    const Rgba target = kPickup;
    if (const Rgba* colour = namedColour(name)) {
        const Rgba rim = shade(*colour, -0.5f);
        paintBalloonShape(canvas, *colour, rim, 0.6f + 0.4f * at, 0, 0.0f);
        return true;
    }
    if (contains(name, "_objective_")) {
        const int lift = frame.sequenceLength > 1
            ? static_cast<int>(std::lround(2.0f * std::sin(6.2831853f * frame.sequenceIndex / frame.sequenceLength)))
            : 0;
        paintBalloonShape(canvas, target, shade(target, -0.5f), 1.0f, lift + 1, 0.0f);
        return true;
    }
    if (contains(name, "_explode_")) {
        // Shreds fly out from where the body was.
        const float cx = frame.width / 2.0f;
        const float cy = frame.height * 0.4f;
        const float reach = 2.0f + at * frame.width * 0.45f;
        const int piece = std::max(1, static_cast<int>(std::lround(3.0f * (1.0f - at * 0.6f))));
        for (int k = 0; k < 8; ++k) {
            const float a = 6.2831853f * k / 8 + at;
            const int px = static_cast<int>(std::lround(cx + reach * std::cos(a) - piece / 2.0f));
            const int py = static_cast<int>(std::lround(cy + reach * std::sin(a) * 1.3f - piece / 2.0f));
            canvas.fillRect(px, py, piece, piece, target);
        }
        return true;
    }
    // Failed: the body sags and greys.
    auto mix = [at](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * at)); };
    const Rgba grey = kBalloonFailGrey;
    const Rgba body { mix(target.r, grey.r), mix(target.g, grey.g), mix(target.b, grey.b), 255 };
    paintBalloonShape(canvas, body, shade(body, -0.5f), 1.0f - 0.3f * at, 0, 0.6f * at);
    return true;
}

// A bomb: a round body with a shine, a cap and a fuse. Lit, the fuse's spark flickers and the
// body flashes red every other frame; defused, the body is slate grey and the fuse burned short.
bool paintBomb(Canvas& canvas, const FrameSpec& frame)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const bool defused = contains(frame.name, "_deactivated");
    const bool flash = !defused && frame.sequenceIndex % 2 == 1;
    const Rgba body = defused ? kBombDefused : flash ? kBombFlash : kBombBody;
    const float r = w * 0.4f;
    const float cx = w * 0.45f;
    const float cy = h - r - 0.5f;
    Brush b(canvas);
    b.disc(cx, cy, r + 0.6f, shade(body, -0.5f));
    b.disc(cx, cy, r, body);
    b.disc(cx - r * 0.35f, cy - r * 0.35f, std::max(1.0f, r * 0.28f), shade(body, 0.55f));
    // The cap on the upper right and the fuse from it.
    const int capX = static_cast<int>(cx + r * 0.45f);
    const int capY = static_cast<int>(cy - r * 0.95f);
    canvas.fillRect(capX, capY, 2, 2, shade(kBombBody, 0.3f));
    const Rgba fuse = kBombFuse;
    if (defused) {
        canvas.setPixel(capX + 1, capY - 1, fuse);
        return true;
    }
    canvas.setPixel(capX + 1, capY - 1, fuse);
    canvas.setPixel(capX + 2, capY - 2, fuse);
    // The spark: a star at the fuse's end, its size and colour changing each frame.
    const int sx = std::min(w - 2, capX + 3);
    const int sy = std::max(1, capY - 3);
    const int arm = 1 + frame.sequenceIndex % 2;
    const Rgba spark = frame.sequenceIndex % 3 == 2 ? kWhitePixel : kSpark;
    canvas.fillRect(sx - arm, sy, 2 * arm + 1, 1, spark);
    canvas.fillRect(sx, sy - arm, 1, 2 * arm + 1, spark);
    canvas.setPixel(sx, sy, kOrange);
    return true;
}

// The cauldrons' parachute: a dome of red and white gores with a scalloped hem and four lines
// down to where the bottle hangs.
bool paintParachute(Canvas& canvas, const FrameSpec&)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const int domeH = h / 2 + 1;
    const Rgba ink = shade(kParachuteRed, -0.6f);
    const float bx = w / 2.0f;
    const float by = h - 0.5f;
    for (const float x : { 1.0f, w * 0.33f, w * 0.67f, w - 1.0f }) {
        const int steps = 24;
        for (int k = 0; k <= steps; ++k) {
            const float t = static_cast<float>(k) / steps;
            canvas.setPixel(static_cast<int>(x + (bx - x) * t),
                static_cast<int>(domeH - 1 + (by - domeH + 1) * t), kParachuteLine);
        }
    }
    for (int y = 0; y < domeH; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f);
            const float dy = (domeH - y - 0.5f) / domeH;
            if (dx * dx + dy * dy > 1.0f) {
                continue;
            }
            // Scallops along the hem.
            if (y == domeH - 1 && (x / 3) % 2 == 1) {
                continue;
            }
            const bool red = static_cast<int>((dx + 1.0f) * 3.0f) % 2 == 0;
            canvas.setPixel(x, y, red ? kParachuteRed : kWhitePixel);
        }
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < domeH; ++y) {
            if (canvas.pixel(x, y).a != 0) {
                canvas.setPixel(x, y, ink);
                break;
            }
        }
    }
    return true;
}

// A cauldron: a round pot in its potion's colour on three short legs, the brew bubbling at the
// rim and a dark plate on its belly where the count stands (the count's label sits at the frame's
// middle); the brew glows through the pot every other frame. Scoring, it splashes up higher frame
// by frame and falls back.
bool paintCauldron(Canvas& canvas, const FrameSpec& frame)
{
    const Rgba* named = namedColour(frame.name);
    if (named == nullptr) {
        return false;
    }
    const int w = canvas.width();
    const int h = canvas.height();
    // The potion glows through the pot every other frame (a light potion darkens instead).
    const bool light = named->r * 0.299f + named->g * 0.587f + named->b * 0.114f > 170.0f;
    const Rgba pot = frame.sequenceIndex % 2 == 1 ? shade(*named, light ? -0.25f : 0.25f) : *named;
    const Rgba dark = shade(*named, -0.6f);
    const Rgba brew = shade(*named, 0.45f);
    const bool score = contains(frame.name, "_score_");
    const int potLeft = w / 2 - 15;
    const int potW = 30;
    // Legs.
    for (const int x : { potLeft + 4, w / 2 - 1, potLeft + potW - 6 }) {
        canvas.fillRect(x, h - 3, 2, 3, dark);
    }
    // Body and rim.
    canvas.fillEllipse(potLeft, 4, potW, h - 6, pot, dark);
    canvas.fillRect(potLeft, 4, potW, 2, dark);
    canvas.fillRect(potLeft + 1, 5, potW - 2, 1, brew);
    // The count's plate, centred on the frame under the label's glyphs.
    const int plateW = 17;
    const int plateH = 9;
    canvas.fillRect(w / 2 - plateW / 2, h / 2 - plateH / 2, plateW, plateH, kCauldronPlate);
    // Bubbles over the rim: they rise along the loop; scoring, a splash shoots up and falls.
    const float at = sequenceAt(frame);
    if (score) {
        const int height = static_cast<int>(std::lround(4.0f * std::sin(3.1415927f * at)));
        for (int k = 0; k < 5; ++k) {
            const int x = potLeft + 4 + k * 5;
            const int top = std::max(0, 4 - height - (k % 2) * 2);
            canvas.fillRect(x, top, 3, 4 - top + 1, brew);
        }
        // A flash on the brew's surface on the brighter frames.
        if ((frame.sequenceIndex % 2 == 1) != light) {
            canvas.fillRect(potLeft + 2, 5, potW - 4, 1, kWhitePixel);
        }
    } else {
        const int phase = frame.sequenceIndex;
        for (int k = 0; k < 3; ++k) {
            const int x = potLeft + 5 + k * 8 + (phase + k) % 2 * 2;
            const int y = 3 - (phase + k) % 4;
            canvas.fillRect(x, std::max(0, y), 2 + (phase + k) % 2, 2, brew);
        }
    }
    return true;
}

// The bird trap's pigeon card: a card swinging and spinning as it flies, a grey pigeon on its top
// edge flapping both wings up, level and down by turns.
bool paintPigeonCard(Canvas& canvas, const FrameSpec& frame)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const int swing = static_cast<int>(std::lround(1.4f * std::sin(6.2831853f * frame.sequenceIndex
                                                       / std::max(1, frame.sequenceLength))));
    const int cardX = 3 + swing;
    // It spins: its white face and its purple back by turns.
    const bool face = frame.sequenceIndex % 2 == 0;
    canvas.fillRect(cardX, 5, 10, h - 5, face ? kWhitePixel : kCard);
    canvas.strokeRect(cardX, 5, 10, h - 5, face ? kCard : kWhitePixel);
    canvas.fillRect(cardX + 2, h - 3, 6, 1, shade(kCard, face ? 0.4f : -0.4f));
    const Rgba grey = kPigeonGrey;
    const Rgba ink = kPigeonInk;
    // Wings from the shoulders out to both sides.
    const int wing = frame.sequenceIndex % 4;
    const int tipY = wing == 0 ? 0 : wing == 2 ? 6 : 3;
    for (int k = 0; k < 6; ++k) {
        const int y = 3 + (tipY - 3) * k / 5;
        canvas.fillRect(w / 2 - 3 - k, y, 1, 2, k == 5 ? ink : grey);
        canvas.fillRect(w / 2 + 2 + k, y, 1, 2, k == 5 ? ink : grey);
    }
    // Body and head with its beak.
    canvas.fillEllipse(w / 2 - 3, 2, 6, 5, grey, ink);
    canvas.fillRect(w / 2 + 1, 1, 2, 2, ink);
    canvas.setPixel(w / 2 + 3, 2, kOrange);
    return true;
}

// The challenge kinds' icons: a light face with a dark outline, each kind its own shape.
bool paintKindIcon(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    const int w = canvas.width();
    const int h = canvas.height();
    const float s = w / 16.0f;
    Canvas shape(w, h);
    const Rgba face = kIconFace;
    if (contains(name, "_balloon")) {
        shape.fillEllipse(static_cast<int>(3 * s), 0, static_cast<int>(10 * s), static_cast<int>(11 * s), face, face);
        shape.fillTriangle(7 * s, 10 * s, 9 * s, 10 * s, 8 * s, 12 * s, face);
        shape.fillRect(static_cast<int>(8 * s), static_cast<int>(12 * s), 1, h - static_cast<int>(12 * s) - 1, face);
    } else if (contains(name, "_barrel")) {
        shape.fillEllipse(static_cast<int>(2 * s), 0, static_cast<int>(12 * s), h, face, face);
        shape.fillRect(static_cast<int>(4 * s), 0, static_cast<int>(8 * s), h, face);
    } else if (contains(name, "_button")) {
        // A floor button: a dome on a wide plate.
        shape.fillEllipse(static_cast<int>(3 * s), static_cast<int>(4 * s), static_cast<int>(10 * s),
            static_cast<int>(9 * s), face, face);
        shape.fillRect(0, static_cast<int>(10 * s), w, static_cast<int>(4 * s), face);
    } else if (contains(name, "_cauldron")) {
        // A pot on legs with two bubbles over it.
        shape.fillEllipse(static_cast<int>(2 * s), static_cast<int>(5 * s), static_cast<int>(12 * s),
            static_cast<int>(9 * s), face, face);
        shape.fillRect(static_cast<int>(1 * s), static_cast<int>(5 * s), static_cast<int>(14 * s), std::max(2, static_cast<int>(2 * s)), face);
        shape.fillRect(static_cast<int>(3 * s), static_cast<int>(13 * s), std::max(1, static_cast<int>(2 * s)), h - static_cast<int>(13 * s), face);
        shape.fillRect(static_cast<int>(11 * s), static_cast<int>(13 * s), std::max(1, static_cast<int>(2 * s)), h - static_cast<int>(13 * s), face);
        Brush(shape).disc(6 * s, 2 * s, 1.5f * s, face);
        Brush(shape).disc(10 * s, 1.5f * s, 1.2f * s, face);
    } else if (contains(name, "_spotlight")) {
        // A lamp low on the left shining a cone up to the right.
        shape.fillTriangle(3.5f * s, 12 * s, 7 * s, 0.0f, 16 * s, 4 * s, face);
        Brush(shape).disc(3.5f * s, 12 * s, 3.2f * s, face);
        shape.fillRect(static_cast<int>(2 * s), static_cast<int>(14 * s), static_cast<int>(4 * s), h - static_cast<int>(14 * s), face);
    } else {
        return false;
    }
    // The outline: every clear pixel next to the shape; inside, the kind's own dark marks.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (shape.pixel(x, y).a != 0) {
                canvas.setPixel(x, y, face);
                continue;
            }
            bool next = false;
            for (const auto& d : { std::pair { 1, 0 }, std::pair { -1, 0 }, std::pair { 0, 1 }, std::pair { 0, -1 } }) {
                const int nx = x + d.first;
                const int ny = y + d.second;
                next = next || (nx >= 0 && ny >= 0 && nx < w && ny < h && shape.pixel(nx, ny).a != 0);
            }
            if (next) {
                canvas.setPixel(x, y, kIconInk);
            }
        }
    }
    if (contains(name, "_barrel")) {
        for (const int y : { h / 4, h * 3 / 4 - 1 }) {
            canvas.fillRect(static_cast<int>(2 * s), y, static_cast<int>(12 * s), std::max(1, h / 10), kIconInk);
        }
    } else if (contains(name, "_button")) {
        canvas.fillRect(0, static_cast<int>(10 * s), w, 1, kIconInk);
    } else if (contains(name, "_spotlight")) {
        Brush(canvas).disc(3.5f * s, 12 * s, 1.5f * s, kIconInk);
    }
    return true;
}

} // namespace resgen
