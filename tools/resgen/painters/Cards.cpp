#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace resgen {

namespace {

// The fourteen cards in a fixed order; alternative names of one card share its place.
int cardIndex(const std::string& name)
{
    if (!contains(name, "cards_tier_1_") && !contains(name, "cards_menu_") && !contains(name, "cardselector_card_")) {
        return -1;
    }
    static const std::pair<const char*, int> kCards[] = {
        { "athlete", 0 }, { "barrels", 1 }, { "cloudstep", 2 }, { "cyclops", 3 }, { "deathless", 4 },
        { "ghost", 5 }, { "invisible", 5 }, { "greed", 6 }, { "wings", 7 }, { "icarus", 7 }, { "jetpack", 8 },
        { "magnet", 9 }, { "shrink", 10 }, { "mini", 10 }, { "shield", 11 }, { "shockwave", 12 }, { "comet", 12 },
        { "verticalloop", 13 }, { "vericalloop", 13 },
    };
    return firstContained(name, kCards, -1);
}

// A colour of the hue (degrees) scaled to the luminance.
Rgba hueAtLuminance(int hue, int target)
{
    const float h = static_cast<float>(hue % 360) / 60.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = 1; g = x; break;
    case 1: r = x; g = 1; break;
    case 2: g = 1; b = x; break;
    case 3: g = x; b = 1; break;
    case 4: r = x; b = 1; break;
    default: r = 1; b = x; break;
    }
    const float lum = (r * 299 + g * 587 + b * 114) / 1000.0f * 255.0f;
    auto channel = [&](float c) {
        const float v = target <= lum ? c * 255.0f * target / lum
                                      : c * 255.0f + (255.0f - c * 255.0f) * (target - lum) / (255.0f - lum);
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return { channel(r), channel(g), channel(b), 255 };
}

// A card's symbol stands in a square box; a shop card also has a dark plate where the shop prints
// its price.
struct CardLayout {
    float x0;
    float y0;
    float size;
    // Rows of the price plate (from the top); none when its height is 0.
    int plateTop;
    int plateHeight;
};

// The shop prints a card's price (a coin or card icon and up to " 2.000" in a 14-point line) across
// the card, its middle 1.5 above the card's centre: a near-black plate there keeps both price
// colours readable, and the symbol stands above it, so no part of it shows through a price.
CardLayout cardLayout(const FrameSpec& frame)
{
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    if (!contains(frame.name, "cards_menu_")) {
        const float s = std::min(w, h) * 0.6f;
        return { (w - s) / 2.0f, (h - s) / 2.0f, s, 0, 0 };
    }
    const int plateHeight = 19;
    const int plateTop = static_cast<int>(std::lround(h / 2.0f - 1.5f)) - plateHeight / 2;
    const int rim = std::max(1, std::min(frame.width, frame.height) / 14);
    const float s = static_cast<float>(plateTop - rim - 4);
    return { (w - s) / 2.0f, static_cast<float>(rim + 2), s, plateTop, plateHeight };
}

void paintCardAt(Canvas& canvas, int k, Rgba base, Rgba ink, const CardLayout& layout);

// The mean brightness outside the price plate (the same on every card).
double meanBrightness(const Canvas& canvas, const CardLayout& layout)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        if (y >= layout.plateTop - 1 && y <= layout.plateTop + layout.plateHeight && layout.plateHeight > 0) {
            continue;
        }
        ++count;
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgba p = canvas.pixel(x, y);
            sum += (p.r * 0.299 + p.g * 0.587 + p.b * 0.114) * p.a / 255.0;
        }
    }
    return sum / std::max(1, canvas.width() * count);
}

// Card k: its own hue, its own symbol and a mean brightness of its own, the base colour corrected
// until the whole card (rim and symbol too) reaches it.
void paintNumberedCard(Canvas& canvas, int k, const CardLayout& layout)
{
    const int goal = 48 + k * 10;
    const int hue = (k * 5 % 14) * 360 / 14;
    const float ink = goal < 128 ? 0.65f : -0.6f;
    int level = goal;
    for (int pass = 0; pass < 5; ++pass) {
        const Rgba base = hueAtLuminance(hue, level);
        paintCardAt(canvas, k, base, shade(base, ink), layout);
        level = std::clamp(level + static_cast<int>(std::lround(goal - meanBrightness(canvas, layout))), 10, 250);
    }
    const Rgba base = hueAtLuminance(hue, level);
    paintCardAt(canvas, k, base, shade(base, ink), layout);
}

void paintCardAt(Canvas& canvas, int k, Rgba base, Rgba ink, const CardLayout& layout)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const int rim = std::max(1, std::min(w, h) / 14);
    canvas.fillRect(0, 0, w, h, shade(base, -0.5f));
    canvas.fillRect(rim, rim, w - 2 * rim, h - 2 * rim, base);
    if (layout.plateHeight > 0) {
        // Near black with a hint of the card's hue, framed in the card's rim colour.
        const Rgba plate { static_cast<std::uint8_t>(12 + base.r / 32), static_cast<std::uint8_t>(10 + base.g / 32),
            static_cast<std::uint8_t>(10 + base.b / 32), 255 };
        canvas.fillRect(rim, layout.plateTop - 1, w - 2 * rim, layout.plateHeight + 2, shade(base, -0.5f));
        canvas.fillRect(rim + 1, layout.plateTop, w - 2 * rim - 2, layout.plateHeight, plate);
    }
    const float s = layout.size;
    const float x0 = layout.x0;
    const float y0 = layout.y0;
    const int ix = static_cast<int>(std::lround(x0));
    const int iy = static_cast<int>(std::lround(y0));
    const int is = std::max(2, static_cast<int>(std::lround(s)));
    const int bar = std::max(1, is / 4);
    switch (k) {
    case 0: // up triangle
        canvas.fillTriangle(x0 + s / 2, y0, x0, y0 + s, x0 + s, y0 + s, ink);
        break;
    case 1: // disc
        canvas.fillEllipse(ix, iy, is, is, ink, ink);
        break;
    case 2: // cloud
        canvas.fillEllipse(ix, iy + is / 3, is / 2 + 1, is / 2, ink, ink);
        canvas.fillEllipse(ix + is / 2, iy + is / 3, is / 2 + 1, is / 2, ink, ink);
        canvas.fillEllipse(ix + is / 4, iy + is / 6, is / 2, is / 2, ink, ink);
        break;
    case 3: // eye
        canvas.fillEllipse(ix, iy + is / 4, is, is / 2 + 1, ink, ink);
        canvas.fillEllipse(ix + is / 3, iy + is / 3, is / 3 + 1, is / 3 + 1, base, base);
        break;
    case 4: // plus
        canvas.fillRect(ix + (is - bar) / 2, iy, bar, is, ink);
        canvas.fillRect(ix, iy + (is - bar) / 2, is, bar, ink);
        break;
    case 5: // down triangle
        canvas.fillTriangle(x0, y0, x0 + s, y0, x0 + s / 2, y0 + s, ink);
        break;
    case 6: // diamond
        canvas.fillTriangle(x0 + s / 2, y0, x0, y0 + s / 2, x0 + s, y0 + s / 2, ink);
        canvas.fillTriangle(x0, y0 + s / 2, x0 + s, y0 + s / 2, x0 + s / 2, y0 + s, ink);
        break;
    case 7: // wings
        canvas.fillTriangle(x0, y0, x0 + s / 2, y0 + s / 2, x0, y0 + s, ink);
        canvas.fillTriangle(x0 + s, y0, x0 + s / 2, y0 + s / 2, x0 + s, y0 + s, ink);
        break;
    case 8: // two tanks
        canvas.fillRect(ix, iy, bar + 1, is, ink);
        canvas.fillRect(ix + is - bar - 1, iy, bar + 1, is, ink);
        break;
    case 9: // magnet
        canvas.fillRect(ix, iy, is, is, ink);
        canvas.fillRect(ix + bar, iy, is - 2 * bar, is - bar, base);
        break;
    case 10: // small square
        canvas.fillRect(ix + is / 3, iy + is / 3, is - 2 * (is / 3), is - 2 * (is / 3), ink);
        break;
    case 11: // shield
        canvas.fillRect(ix, iy, is, is / 2, ink);
        canvas.fillTriangle(x0, y0 + s / 2 - 0.5f, x0 + s, y0 + s / 2 - 0.5f, x0 + s / 2, y0 + s, ink);
        break;
    case 12: // waves
        for (int i = 0; i < 3; ++i) {
            canvas.fillRect(ix, iy + i * is * 2 / 5, is, std::max(1, is / 5), ink);
        }
        break;
    default: // loop
        canvas.fillRect(ix, iy, is, is, ink);
        canvas.fillRect(ix + bar, iy + bar, is - 2 * bar, is - 2 * bar, base);
        break;
    }
}

} // namespace


// One of the fourteen cards, each with a colour of its own brightness and a symbol of its own.
bool paintCard(Canvas& canvas, const FrameSpec& frame)
{
    const int k = cardIndex(frame.name);
    if (k < 0) {
        return false;
    }
    paintNumberedCard(canvas, k, cardLayout(frame));
    return true;
}

// A card's lock opens and turns green over all but its last glowing frames.
bool paintCardLock(Canvas& canvas, const FrameSpec& frame)
{
    paintPadlock(canvas, std::min(1.0f, sequenceAt(frame) / 0.7f), kLockRed, kLockOpen);
    return true;
}

// A locked card's back: dark with a light cross-hatch.
bool paintCardBack(Canvas& canvas, const FrameSpec&)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba back = kCard;
    canvas.fillRect(0, 0, w, h, shade(back, -0.85f));
    const Rgba hatch = shade(back, -0.6f);
    for (int y = 2; y < h - 2; ++y) {
        for (int x = 2; x < w - 2; ++x) {
            if ((x + y) % 6 == 0 || (x - y + 600) % 6 == 0) {
                canvas.setPixel(x, y, hatch);
            }
        }
    }
    canvas.strokeRect(0, 0, w, h, shade(back, 0.3f));
    return true;
}

// The arcade card slot: an empty gold frame with corner blocks, unlike any floor tile.
bool paintCardSlot(Canvas& canvas, const FrameSpec&)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba gold = kSlotGold;
    canvas.strokeRect(0, 0, w, h, shade(gold, -0.4f));
    canvas.strokeRect(1, 1, w - 2, h - 2, gold);
    const int corner = std::max(2, std::min(w, h) / 5);
    for (int cx : { 0, w - corner }) {
        for (int cy : { 0, h - corner }) {
            canvas.fillRect(cx, cy, corner, corner, gold);
        }
    }
    return true;
}

namespace {

// How far the point lies outside the rounded rectangle (negative inside).
float outsideRoundRect(float x, float y, float left, float top, float right, float bottom, float corner)
{
    const float cx = std::clamp(x, left + corner, right - corner);
    const float cy = std::clamp(y, top + corner, bottom - corner);
    return std::hypot(x - cx, y - cy) - corner;
}

// The glow behind a card lying in the arena: a warm halo round the card's outline that breathes
// over the sequence, and a sparkle that hops from corner to corner.
void paintCardGlow(Canvas& canvas, const FrameSpec& frame)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const int i = frame.sequenceIndex;
    const float reach = 2.2f + 1.3f * std::sin(3.14159265f * (i + 0.5f) / std::max(1, frame.sequenceLength));
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const float d = outsideRoundRect(x + 0.5f, y + 0.5f, 3.5f, 3.5f, w - 3.5f, h - 3.5f, 2.0f);
            const float t = std::clamp(1.0f - d / reach, 0.0f, 1.0f);
            if (t > 0.0f) {
                canvas.setPixel(x, y, withAlpha(kCardGlow, 0.8f * t * t));
            }
        }
    }
    Brush b(canvas, w, h);
    const float sx = i % 2 == 0 ? 2.5f : w - 2.5f;
    const float sy = i < 2 ? 2.5f : h - 2.5f;
    b.star(sx, sy, 2.5f, 0.7f, 4, 0.0f, kWhite);
}

// An active card: its outline lit, with a bright spark running round it over the sequence.
void paintCardActive(Canvas& canvas, const FrameSpec& frame)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const float at = frame.sequenceLength > 0 ? static_cast<float>(frame.sequenceIndex) / frame.sequenceLength : 0.0f;
    // The spark's place along the outline, clockwise from the top-left corner.
    const float perimeter = 2.0f * (w + h - 4.0f);
    float along = at * perimeter;
    float px = 1.0f;
    float py = 1.0f;
    const float across = w - 2.0f;
    const float down = h - 2.0f;
    if (along < across) {
        px += along;
    } else if ((along -= across) < down) {
        px += across;
        py += along;
    } else if ((along -= down) < across) {
        px += across - along;
        py += down;
    } else {
        py += down - (along - across);
    }
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const float d = std::abs(outsideRoundRect(x + 0.5f, y + 0.5f, 1.0f, 1.0f, w - 1.0f, h - 1.0f, 2.0f));
            if (d < 1.0f) {
                const float near = std::hypot(x + 0.5f - px, y + 0.5f - py);
                canvas.setPixel(x, y, near < 4.0f ? kWhite : withAlpha(kCardGlow, 0.75f));
            }
        }
    }
    Brush b(canvas, w, h);
    b.disc(px, py, 2.2f, withAlpha(kWhite, 0.6f));
    b.star(px, py, 3.5f, 1.0f, 4, 0.0f, kWhite);
}

// A card turning over the sequence: it narrows to an edge and widens again, showing its face
// and then its back.
void paintSpinCard(Canvas& canvas, const FrameSpec& frame)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const float turn = 6.2831853f * frame.sequenceIndex / std::max(1, frame.sequenceLength);
    const float c = std::cos(turn);
    const int width = std::max(2, static_cast<int>(std::lround(std::abs(c) * w)));
    const int left = (w - width) / 2;
    const bool face = c >= 0.0f;
    // Turned away from the light the card darkens a little.
    const float light = -0.35f * (1.0f - std::abs(c));
    const Rgba ground = shade(face ? kCardFace : shade(kCard, -0.55f), light);
    const Rgba rim = shade(face ? kSlotGold : shade(kCard, 0.3f), light);
    canvas.fillRect(left, 0, width, h, ground);
    canvas.strokeRect(left, 0, width, h, rim);
    Brush b(canvas, static_cast<float>(w), static_cast<float>(h));
    const float mid = w / 2.0f;
    const float half = std::max(0.5f, std::abs(c) * w * 0.28f);
    if (face) {
        // The face's emblem: a purple diamond.
        b.tri(mid - half, h / 2.0f, mid, h * 0.22f, mid + half, h / 2.0f, shade(kCard, light));
        b.tri(mid - half, h / 2.0f, mid, h * 0.78f, mid + half, h / 2.0f, shade(kCard, light));
    } else {
        // The back's hatch, as on the card back.
        const Rgba hatch = shade(kCard, -0.1f + light);
        for (int y = 1; y < h - 1; ++y) {
            for (int x = left + 1; x < left + width - 1; ++x) {
                if ((x + y) % 4 == 0 || (x - y + 400) % 4 == 0) {
                    canvas.setPixel(x, y, hatch);
                }
            }
        }
    }
}

// The place of a card in the arcade shuffle before one lies there: a dark see-through card shape
// with a dashed light edge.
void paintCardPlace(Canvas& canvas)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const float corner = std::min(w, h) * 0.12f;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const float d = outsideRoundRect(x + 0.5f, y + 0.5f, 1.0f, 1.0f, w - 1.0f, h - 1.0f, corner);
            if (d > 0.5f) {
                continue;
            }
            if (d > -2.0f) {
                // Dashes along the edge, by the position along the nearer side.
                const bool dash = ((x + y) / 5) % 2 == 0;
                canvas.setPixel(x, y, dash ? withAlpha(kCardFace, 0.85f) : kCardPlace);
            } else {
                canvas.setPixel(x, y, kCardPlace);
            }
        }
    }
}

// The small card beside a price: a purple card with a light rim and a shine.
void paintSmallCard(Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const int cw = std::max(3, w * 3 / 4);
    const int left = (w - cw) / 2;
    canvas.fillRect(left, 0, cw, h, kCard);
    canvas.strokeRect(left, 0, cw, h, kCardFace);
    canvas.fillRect(left + 1, 1, std::max(1, cw / 3), std::max(1, h / 4), shade(kCard, 0.5f));
}

} // namespace

// The marks that go with cards: the arena card's glow, the active card's running light, the
// spinning card over a player, the empty card place and the small card icon.
bool paintCardMark(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    if (contains(name, "TVL_card_glow_")) {
        paintCardGlow(canvas, frame);
    } else if (contains(name, "TVL_card_active_animation_")) {
        paintCardActive(canvas, frame);
    } else if (contains(name, "TVL_icon_spincard_")) {
        paintSpinCard(canvas, frame);
    } else if (contains(name, "TVL_cards_placeholder")) {
        paintCardPlace(canvas);
    } else if (contains(name, "menu_card_icon_small")) {
        paintSmallCard(canvas);
    } else {
        return false;
    }
    return true;
}

} // namespace resgen
