#include "tools/resgen/FramePainter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace resgen {

namespace {

enum class Shape { None, Rect, Ellipse, Scenery };

struct Family {
    const char* name;
    Rgba colour;
    Shape shape;
};

constexpr const char* kGameName = "Tovsholt";

// The enabled states are dark enough for the light captions (4.5:1 at least) and lie apart in
// brightness, so they also read in grey; the disabled ones are light and dim.
constexpr Rgba kNormal { 50, 100, 200, 255 };
constexpr Rgba kSelected { 115, 25, 15, 255 };
constexpr Rgba kPressed { 50, 15, 5, 255 };
constexpr Rgba kDisabled { 150, 150, 150, 255 };
constexpr Rgba kDisabledSelected { 205, 180, 225, 255 };
// The bright frame that marks a selected switch, card box or arena.
constexpr Rgba kHighlight { 240, 200, 40, 255 };

constexpr std::array<Family, 30> kFamilies { {
    { "blank", { 0, 0, 0, 0 }, Shape::None },
    { "white", { 255, 255, 255, 255 }, Shape::None },
    { "player", { 60, 110, 220, 255 }, Shape::Rect },
    { "powerup", { 40, 200, 210, 200 }, Shape::Ellipse },
    { "gore", { 150, 20, 25, 255 }, Shape::Ellipse },
    { "effect", { 250, 150, 40, 230 }, Shape::Ellipse },
    { "pickup", { 240, 200, 50, 255 }, Shape::Ellipse },
    { "card", { 150, 80, 200, 255 }, Shape::Rect },
    { "trap", { 200, 60, 50, 255 }, Shape::Rect },
    { "projectile", { 190, 35, 35, 255 }, Shape::Ellipse },
    { "platform", { 140, 95, 55, 255 }, Shape::Rect },
    { "hud", { 90, 90, 105, 255 }, Shape::Rect },
    // The crowd is tan, apart from the pink and white balloons and the pink of nothing else.
    { "audience", { 185, 150, 105, 255 }, Shape::Ellipse },
    { "scenery", { 95, 140, 85, 255 }, Shape::Scenery },
    // The skies are deep enough for the white counters over them.
    { "sky", { 45, 95, 165, 255 }, Shape::Scenery },
    // The evening sky of arena two and the valley of arena three, told apart from arena one's day sky.
    { "dusk", { 150, 70, 45, 255 }, Shape::Scenery },
    { "valley", { 90, 60, 140, 255 }, Shape::Scenery },
    { "light", { 255, 240, 160, 130 }, Shape::Rect },
    // Dark wood: light captions and the own leaderboard row read on it.
    { "board", { 52, 34, 20, 255 }, Shape::Rect },
    { "widget", kNormal, Shape::Rect },
    { "selected", kSelected, Shape::Rect },
    { "pressed", kPressed, Shape::Rect },
    { "flipcard", { 230, 225, 210, 255 }, Shape::Rect },
    { "icon", { 250, 190, 60, 255 }, Shape::Ellipse },
    { "hub", { 70, 170, 90, 255 }, Shape::Ellipse },
    { "machine", { 120, 130, 150, 255 }, Shape::Rect },
    { "director", { 130, 70, 160, 255 }, Shape::Rect },
    // A plain cream found by no other family, so pixel probes can tell the speech bubble.
    { "bubble", { 250, 236, 196, 255 }, Shape::None },
    { "title", { 40, 120, 130, 255 }, Shape::Scenery },
    // A plate with the game's name: the only frame that carries text.
    { "logo", { 40, 120, 130, 255 }, Shape::Rect },
} };

const Family* findFamily(const std::string& name)
{
    for (const Family& family : kFamilies) {
        if (name == family.name) {
            return &family;
        }
    }
    return nullptr;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

enum class WidgetState { Normal, Selected, Pressed, Disabled, DisabledSelected };

// Widget frames name their state in the suffix; the look follows it.
WidgetState widgetState(const std::string& name)
{
    if (endsWith(name, "_disabled_selected.png")) {
        return WidgetState::DisabledSelected;
    }
    if (endsWith(name, "_disabled.png")) {
        return WidgetState::Disabled;
    }
    if (contains(name, "_pressed")) {
        return WidgetState::Pressed;
    }
    if (endsWith(name, "_selected.png")) {
        return WidgetState::Selected;
    }
    return WidgetState::Normal;
}

Rgba stateColour(WidgetState state)
{
    switch (state) {
    case WidgetState::Selected:
        return kSelected;
    case WidgetState::Pressed:
        return kPressed;
    case WidgetState::Disabled:
        return kDisabled;
    case WidgetState::DisabledSelected:
        return kDisabledSelected;
    case WidgetState::Normal:
        break;
    }
    return kNormal;
}

// A rim of the given thickness, alternating two colours every two pixels along it.
void dashedRim(Canvas& canvas, int thickness, Rgba first, Rgba second)
{
    const int w = canvas.width();
    const int h = canvas.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int depth = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            if (depth < thickness) {
                canvas.setPixel(x, y, ((x + y) / 2) % 2 == 0 ? first : second);
            }
        }
    }
}

// The state's colour fills the middle; the rim tells the state by shape.
void paintWidgetState(Canvas& canvas, WidgetState state, Rgba base)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const int band = std::max(1, h / 8);
    const int thick = std::max(1, std::min(w, h) / 10);
    canvas.fillRect(0, 0, w, h, base);
    switch (state) {
    case WidgetState::Normal:
        canvas.strokeRect(0, 0, w, h, shade(base, 0.55f));
        canvas.fillRect(1, h - 1 - band, w - 2, band, shade(base, -0.6f));
        break;
    case WidgetState::Selected:
        for (int i = 0; i < thick; ++i) {
            canvas.strokeRect(i, i, w - 2 * i, h - 2 * i, kHighlight);
        }
        break;
    case WidgetState::Pressed:
        canvas.strokeRect(0, 0, w, h, shade(base, -0.5f));
        canvas.fillRect(1, 1, w - 2, band, shade(base, -0.6f));
        break;
    case WidgetState::Disabled:
        dashedRim(canvas, 2, shade(base, 0.6f), base);
        break;
    case WidgetState::DisabledSelected:
        dashedRim(canvas, thick, shade(base, 0.8f), shade(base, -0.5f));
        break;
    }
}

// The settings switch: off is a dark track with a grey ring knob on the left, on a green track
// with a white knob and a bar on the right; a selected switch has a yellow frame.
void paintSwitch(Canvas& canvas, bool on, bool selected)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba track = on ? Rgba { 70, 190, 90, 255 } : Rgba { 55, 55, 65, 255 };
    canvas.fillEllipse(0, 0, h, h, track, track);
    canvas.fillEllipse(w - h, 0, h, h, track, track);
    canvas.fillRect(h / 2, 0, w - h, h, track);
    const int knob = h - 4;
    const int knobX = on ? w - 2 - knob : 2;
    if (on) {
        canvas.fillEllipse(knobX, 2, knob, knob, { 255, 255, 255, 255 }, { 200, 230, 205, 255 });
        canvas.fillRect(knobX - knob / 2 - 2, h / 2 - knob / 4, 2, knob / 2, { 255, 255, 255, 255 });
    } else {
        canvas.fillEllipse(knobX, 2, knob, knob, { 150, 150, 160, 255 }, { 150, 150, 160, 255 });
        canvas.fillEllipse(knobX + knob / 4, 2 + knob / 4, knob / 2, knob / 2, track, track);
    }
    if (selected) {
        canvas.strokeRect(0, 0, w, h, kHighlight);
        canvas.strokeRect(1, 1, w - 2, h - 2, kHighlight);
    }
}

// The box over a bought card: an empty frame, thick and bright while selected.
void paintCardBox(Canvas& canvas, bool selected)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const int thickness = selected ? std::max(2, std::min(w, h) / 10) : 2;
    const Rgba rim = selected ? kHighlight : Rgba { 120, 95, 70, 255 };
    for (int i = 0; i < thickness; ++i) {
        canvas.strokeRect(i, i, w - 2 * i, h - 2 * i, rim);
    }
    if (selected) {
        canvas.strokeRect(thickness, thickness, w - 2 * thickness, h - 2 * thickness, { 255, 255, 255, 255 });
    }
}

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
    for (const auto& card : kCards) {
        if (contains(name, card.first)) {
            return card.second;
        }
    }
    return -1;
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

void paintCardAt(Canvas& canvas, int k, Rgba base, Rgba ink);

double meanBrightness(const Canvas& canvas)
{
    double sum = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgba p = canvas.pixel(x, y);
            sum += (p.r * 0.299 + p.g * 0.587 + p.b * 0.114) * p.a / 255.0;
        }
    }
    return sum / std::max(1, canvas.width() * canvas.height());
}

// Card k: its own hue, its own symbol and a mean brightness of its own, the base colour corrected
// until the whole card (rim and symbol too) reaches it.
void paintCard(Canvas& canvas, int k)
{
    const int goal = 48 + k * 10;
    const int hue = (k * 5 % 14) * 360 / 14;
    const float ink = goal < 128 ? 0.65f : -0.6f;
    int level = goal;
    for (int pass = 0; pass < 5; ++pass) {
        const Rgba base = hueAtLuminance(hue, level);
        paintCardAt(canvas, k, base, shade(base, ink));
        level = std::clamp(level + static_cast<int>(std::lround(goal - meanBrightness(canvas))), 10, 250);
    }
    const Rgba base = hueAtLuminance(hue, level);
    paintCardAt(canvas, k, base, shade(base, ink));
}

void paintCardAt(Canvas& canvas, int k, Rgba base, Rgba ink)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const int rim = std::max(1, std::min(w, h) / 14);
    canvas.fillRect(0, 0, w, h, shade(base, -0.5f));
    canvas.fillRect(rim, rim, w - 2 * rim, h - 2 * rim, base);
    // The symbol's box: a square in the middle.
    const float s = std::min(w, h) * 0.6f;
    const float x0 = (w - s) / 2.0f;
    const float y0 = (h - s) / 2.0f;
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

// A locked card's back: dark with a light cross-hatch.
void paintCardBack(Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba back { 150, 80, 200, 255 };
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
}

// The arcade card slot: an empty gold frame with corner blocks, unlike any floor tile.
void paintCardSlot(Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba gold { 235, 195, 70, 255 };
    canvas.strokeRect(0, 0, w, h, shade(gold, -0.4f));
    canvas.strokeRect(1, 1, w - 2, h - 2, gold);
    const int corner = std::max(2, std::min(w, h) / 5);
    for (int cx : { 0, w - corner }) {
        for (int cy : { 0, h - corner }) {
            canvas.fillRect(cx, cy, corner, corner, gold);
        }
    }
}

// A card machine's cost or wallet sign: its light title reads on a dark band, its dark (or, out
// of service, red) digits in a white window below.
void paintMachineSign(Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba band { 45, 50, 62, 255 };
    canvas.fillRect(0, 0, w, h, band);
    canvas.strokeRect(0, 0, w, h, shade(band, 0.5f));
    const int top = h / 2;
    canvas.fillRect(3, top, w - 6, h - top - 3, { 255, 255, 255, 255 });
    canvas.strokeRect(3, top, w - 6, h - top - 3, shade(band, 0.3f));
}

// A padlock, its shackle lifted and swung open by `open` (0 to 1); the body turns from the closed
// colour to the open one as it opens.
void paintPadlock(Canvas& canvas, float open, Rgba closedBody, Rgba openBody)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba steel { 185, 185, 200, 255 };
    const Rgba clear { 0, 0, 0, 0 };
    const int bodyTop = h * 9 / 20;
    const int lift = static_cast<int>(std::lround(open * h * 0.18f));
    const int shackleW = w * 3 / 5;
    const int shackleX = (w - shackleW) / 2 + static_cast<int>(std::lround(open * w * 0.2f));
    const int thickness = std::max(2, w / 7);
    Canvas shackle(w, h);
    shackle.fillEllipse(shackleX, 1 + 0, shackleW, bodyTop, steel, steel);
    shackle.fillEllipse(shackleX + thickness, thickness + 1, shackleW - 2 * thickness, bodyTop - 2 * thickness, clear, clear);
    shackle.fillRect(shackleX, bodyTop / 2, thickness, bodyTop / 2 + 2, steel);
    shackle.fillRect(shackleX + shackleW - thickness, bodyTop / 2, thickness, bodyTop / 2 + 2, steel);
    if (open > 0.5f) {
        // The free leg has left the body.
        shackle.fillRect(shackleX, bodyTop * 3 / 4, thickness, bodyTop, clear);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba p = shackle.pixel(x, y);
            if (p.a != 0 && y - lift >= 0) {
                canvas.setPixel(x, y - lift, p);
            }
        }
    }
    auto mix = [open](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * open));
    };
    const Rgba body { mix(closedBody.r, openBody.r), mix(closedBody.g, openBody.g), mix(closedBody.b, openBody.b), 255 };
    canvas.fillRect(0, bodyTop, w, h - bodyTop, body);
    canvas.strokeRect(0, bodyTop, w, h - bodyTop, shade(body, -0.5f));
    const int hole = std::max(2, w / 5);
    const Rgba dark = shade(body, -0.75f);
    canvas.fillEllipse((w - hole) / 2, bodyTop + (h - bodyTop) / 4, hole, hole, dark, dark);
    canvas.fillRect((w - hole / 2) / 2, bodyTop + (h - bodyTop) / 4 + hole / 2, std::max(1, hole / 2), hole, dark);
}

constexpr Rgba kLockRed { 200, 50, 45, 255 };

// 0 for the first frame of a sequence, 1 for the last.
float sequenceAt(const FrameSpec& frame)
{
    return frame.sequenceLength > 1 ? static_cast<float>(frame.sequenceIndex) / (frame.sequenceLength - 1) : 0.0f;
}

// Scales every pixel's alpha by the amount (0 to 1).
void fade(Canvas& canvas, float amount)
{
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            Rgba p = canvas.pixel(x, y);
            p.a = static_cast<std::uint8_t>(std::lround(p.a * std::clamp(amount, 0.0f, 1.0f)));
            canvas.setPixel(x, y, p);
        }
    }
}

// A fir (three stacked triangles) or a round tree on a trunk, swaying with its sequence.
void paintTree(Canvas& canvas, const FrameSpec& frame, bool fir)
{
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    const Rgba trunk { 110, 70, 35, 255 };
    const Rgba leaves = fir ? Rgba { 40, 120, 60, 255 } : Rgba { 50, 125, 45, 255 };
    const float sway = frame.sequenceLength > 1 ? (frame.sequenceIndex % 4 < 2 ? -1.0f : 1.0f) : 0.0f;
    canvas.fillRect(static_cast<int>(w * 0.4f), static_cast<int>(h * 0.75f), std::max(1, frame.width / 5), frame.height, trunk);
    if (fir) {
        for (int tier = 0; tier < 3; ++tier) {
            const float top = h * (0.05f + tier * 0.22f);
            const float spread = w * (0.3f + tier * 0.1f);
            canvas.fillTriangle(w / 2 + sway, top, w / 2 - spread, top + h * 0.32f, w / 2 + spread, top + h * 0.32f, leaves);
        }
    } else {
        canvas.fillEllipse(static_cast<int>(sway), 0, frame.width, frame.height * 4 / 5, leaves, shade(leaves, -0.35f));
    }
}

// Player one is blue, player two orange; player two's things are striped as well.
constexpr Rgba kPlayerOne { 60, 110, 220, 255 };
constexpr Rgba kPlayerTwo { 240, 150, 50, 255 };
constexpr Rgba kSkin { 240, 200, 160, 255 };

// The director stands below his speech bubble, which starts 12.5 texture pixels above the middle
// of his frames: head and body keep two rows below that, so a gap shows between them. Each pose holds its arms its own
// way; along a sequence the arms move, the head nods and turns and the body bobs, so every frame
// differs from the one before it, and the talk frames open the mouth.
void paintDirector(Canvas& canvas, const FrameSpec& frame)
{
    static const char* const kPoses[] = { "neutral", "grandiose", "laugh", "point", "question", "vanity" };
    int pose = 0;
    for (int i = 0; i < 6; ++i) {
        if (contains(frame.name, kPoses[i])) {
            pose = i;
        }
    }
    const Rgba suit { 130, 70, 160, 255 };
    const Rgba skin { 235, 190, 150, 255 };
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
        return;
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
}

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

void stripe(Canvas& canvas, int x, int y, int width, int height, Rgba colour)
{
    for (int row = y; row < y + height; ++row) {
        if ((row - y) % 3 == 2) {
            canvas.fillRect(x, row, width, 1, colour);
        }
    }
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
    canvas.fillRect(x + size / 4, y + size * 5 / 8, eye, eye, { 30, 30, 40, 255 });
    canvas.fillRect(x + size * 5 / 8, y + size * 5 / 8, eye, eye, { 30, 30, 40, 255 });
}

// A player's figure: head, body and legs that step with the sequence.
void paintPlayer(Canvas& canvas, const FrameSpec& frame, int player)
{
    const int w = frame.width;
    const int h = frame.height;
    const Rgba colour = player == 1 ? kPlayerOne : kPlayerTwo;
    const Rgba legs = player == 1 ? Rgba { 30, 50, 110, 255 } : Rgba { 120, 65, 20, 255 };
    const int head = std::min(w * 3 / 4, h * 2 / 5);
    paintHead(canvas, (w - head) / 2, 0, head, player);
    const int bodyTop = head;
    const int bodyH = (h - bodyTop) * 3 / 5;
    const int bodyW = w * 3 / 4;
    canvas.fillRect((w - bodyW) / 2, bodyTop, bodyW, bodyH, colour);
    if (player == 2) {
        stripe(canvas, (w - bodyW) / 2, bodyTop, bodyW, bodyH, shade(colour, -0.45f));
    } else {
        canvas.fillRect((w - bodyW) / 2, bodyTop + bodyH - std::max(1, bodyH / 5), bodyW, std::max(1, bodyH / 5), { 250, 250, 250, 255 });
    }
    const int legTop = bodyTop + bodyH;
    const int legW = std::max(1, w / 5);
    const int step = frame.sequenceLength > 1 ? (frame.sequenceIndex % 2 == 0 ? -1 : 1) * std::max(1, w / 16) : 0;
    canvas.fillRect(w / 2 - legW - 1 + step, legTop, legW, h - legTop, legs);
    canvas.fillRect(w / 2 + 1 - step, legTop, legW, h - legTop, legs);
}

// A floor button, barrel or rocket in its player's colour: player one's round, player two's square
// and striped; a pressed button is flat.
void paintPlayerThing(Canvas& canvas, const std::string& name, int player)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba colour = player == 1 ? kPlayerOne : player == 2 ? kPlayerTwo : Rgba { 240, 200, 50, 255 };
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
        return;
    }
    if (player == 2) {
        canvas.fillRect(0, 0, w, h, colour);
        stripe(canvas, 0, 0, w, h, dark);
        canvas.strokeRect(0, 0, w, h, dark);
    } else {
        canvas.fillEllipse(0, 0, w, h, colour, dark);
        canvas.fillRect(w / 4, h / 3, std::max(1, w / 2), std::max(1, h / 6), { 250, 250, 250, 255 });
    }
}

// A flip card: a blank face with a hinge across the middle, squashed while it flips.
void paintFlipCard(Canvas& canvas, const FrameSpec& frame, Rgba face)
{
    static const float kScale[] = { 1.0f, 0.6f, 0.2f, 0.45f, 0.8f };
    const int w = frame.width;
    const int h = frame.height;
    const float scale = frame.sequenceLength == 5 ? kScale[frame.sequenceIndex]
                                                  : 1.0f - 0.8f * frame.sequenceIndex / std::max(1, frame.sequenceLength);
    const int shown = std::max(2, static_cast<int>(std::lround(h * scale)));
    const int top = (h - shown) / 2;
    canvas.fillRect(0, top, w, shown, face);
    canvas.strokeRect(0, top, w, shown, shade(face, -0.35f));
    canvas.fillRect(1, h / 2, w - 2, 1, shade(face, -0.25f));
}

// The hub's buildings and their highlight overlays each have a colour of
// their own, so a pixel probe tells which building or overlay it sees. An
// overlay covers the whole map (569 x 320, centred on the map's origin) and
// is drawn where its building stands: centre (x, 0), the picture's size.
struct HubBuilding {
    const char* button;
    const char* overlay;
    Rgba colour;
    int x;
    int width;
    int height;
};

const HubBuilding* findHubBuilding(const std::string& name)
{
    static const HubBuilding kBuildings[] = {
        { "menu_arena_1.", "levelselect_1_overlay", { 200, 70, 60, 255 }, 4, 96, 80 },
        { "menu_arena_2.", "levelselect_2_overlay", { 60, 100, 210, 255 }, 107, 96, 80 },
        { "menu_arena_3.", "levelselect_3_overlay", { 220, 190, 40, 255 }, 200, 96, 80 },
        { "menu_arena_shop.", "levelselect_shop_overlay", { 160, 70, 190, 255 }, -103, 72, 56 },
        { "menu_arena_entrance.", "levelselect_entrance_overlay", { 230, 130, 40, 255 }, -200, 80, 48 },
    };
    for (const HubBuilding& building : kBuildings) {
        if (contains(name, building.button) || contains(name, building.overlay)) {
            return &building;
        }
    }
    return nullptr;
}

bool isHubOverlay(const std::string& name)
{
    return contains(name, "levelselect_") && contains(name, "_overlay");
}

// Colour words in frame names, matched as whole words of the name ("shredder" holds no red).
struct NamedColour {
    const char* word;
    Rgba colour;
};

constexpr NamedColour kNamedColours[] = {
    { "pink", { 255, 70, 200, 255 } }, { "white", { 245, 245, 245, 255 } }, { "red", { 210, 35, 35, 255 } },
    { "blue", { 40, 90, 225, 255 } }, { "green", { 40, 170, 60, 255 } }, { "yellow", { 250, 215, 40, 255 } },
    { "orange", { 245, 130, 20, 255 } }, { "purple", { 140, 60, 190, 255 } }, { "black", { 25, 25, 30, 255 } },
    { "gold", { 225, 175, 35, 255 } }, { "golden", { 225, 175, 35, 255 } }, { "silver", { 190, 195, 205, 255 } },
    { "bronze", { 175, 105, 50, 255 } },
};

const Rgba* namedColour(const std::string& name)
{
    std::string word;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        const char c = i < name.size() ? name[i] : '_';
        if (c == '_' || c == '.' || (c >= '0' && c <= '9')) {
            for (const NamedColour& named : kNamedColours) {
                if (word == named.word) {
                    return &named.colour;
                }
            }
            word.clear();
        } else {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return nullptr;
}

// Sequence frames move through the shape itself: a round shape narrows along its sequence and its
// shine travels round it.
void paintRound(Canvas& canvas, const FrameSpec& frame, Rgba base, Rgba rim)
{
    const int w = frame.width;
    const int h = frame.height;
    if (frame.sequenceLength < 2) {
        canvas.fillEllipse(0, 0, w, h, base, rim);
        return;
    }
    const float angle = 6.2831853f * frame.sequenceIndex / frame.sequenceLength;
    const int ew = std::max(2, static_cast<int>(std::lround(w * (1.0f - 0.4f * frame.sequenceIndex / frame.sequenceLength))));
    // A narrow shape keeps its colour: no rim.
    canvas.fillEllipse((w - ew) / 2, 0, ew, h, base, ew < 8 ? base : rim);
    if (ew < 6) {
        return;
    }
    const int spot = std::max(1, std::min(ew, h) / 5);
    const int sx = static_cast<int>(std::lround(w / 2.0f + (ew / 2.0f - spot) * 0.6f * std::sin(angle) - spot / 2.0f));
    const int sy = static_cast<int>(std::lround(h / 2.0f - (h / 2.0f - spot) * 0.6f * std::cos(angle) - spot / 2.0f));
    canvas.fillEllipse(sx, sy, spot, spot, shade(base, 0.6f), shade(base, 0.6f));
}

// Diagonal stripes whose phase moves along a sequence (nothing for a single frame).
void paintStripes(Canvas& canvas, const FrameSpec& frame, Rgba ink)
{
    if (frame.sequenceLength < 2) {
        return;
    }
    const int period = std::max(6, frame.sequenceLength);
    const int phase = frame.sequenceIndex * period / frame.sequenceLength;
    for (int y = 1; y < canvas.height() - 1; ++y) {
        for (int x = 1; x < canvas.width() - 1; ++x) {
            if ((x + y + period - phase) % period < 2) {
                canvas.setPixel(x, y, ink);
            }
        }
    }
}

// A barrel: bulging staves, flat lids and two dark hoops.
void paintBarrel(Canvas& canvas, Rgba wood)
{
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
}

// A coin: a disc with a raised ring that turns edge-on along its spin, its dark edge showing on the
// side it turns towards.
void paintCoin(Canvas& canvas, const FrameSpec& frame, Rgba metal)
{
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
}

// A clock face: white with a dark rim, ticks and two hands.
void paintClock(Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba ink { 35, 35, 45, 255 };
    canvas.fillEllipse(0, 0, w, h, { 240, 240, 232, 255 }, ink);
    canvas.fillEllipse(1, 1, w - 2, h - 2, { 240, 240, 232, 255 }, ink);
    canvas.fillRect(w / 2 - 1, h / 5, 2, h / 2 - h / 5 + 1, ink);
    canvas.fillRect(w / 2, h / 2 - 1, w * 3 / 10, 2, { 200, 40, 40, 255 });
}

// A green wallet with a dark flap and a gold clasp.
void paintWallet(Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba leather { 45, 125, 75, 255 };
    const Rgba dark = shade(leather, -0.55f);
    const int top = h / 5;
    canvas.fillRect(0, top, w, h - top - h / 10, leather);
    canvas.strokeRect(0, top, w, h - top - h / 10, dark);
    canvas.fillTriangle(0, top, static_cast<float>(w), static_cast<float>(top), w / 2.0f, h * 0.62f, dark);
    canvas.fillRect(w / 2 - std::max(1, w / 8), h / 2, std::max(2, w / 4), std::max(2, h / 6), { 240, 200, 40, 255 });
}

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
    const Rgba string { 90, 90, 100, 255 };
    canvas.fillRect(w / 2, knotY, 1, std::max(0, h - knotY), string);
    canvas.fillTriangle(w / 2.0f - 2, knotY + 2.0f, w / 2.0f + 2, knotY + 2.0f, w / 2.0f, knotY - 1.0f, rim);
    canvas.fillEllipse(left, top, std::min(w, bodyW), std::max(2, knotY - top), body, rim);
    if (bodyW >= 6 && bodyH >= 6) {
        canvas.fillEllipse(left + bodyW / 4, top + bodyH / 6, std::max(1, bodyW / 5), std::max(1, bodyH / 4),
            shade(body, 0.7f), shade(body, 0.7f));
    }
}

// Challenge balloons: white and pink while they wait their turn, the target yellow. Spawning ones
// grow, the target bobs, a popped one bursts and a failed one loses its air and its colour.
void paintBalloon(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    const float at = sequenceAt(frame);
    const Rgba target { 240, 200, 50, 255 };
    if (const Rgba* colour = namedColour(name)) {
        const Rgba rim = shade(*colour, -0.5f);
        paintBalloonShape(canvas, *colour, rim, 0.6f + 0.4f * at, 0, 0.0f);
        return;
    }
    if (contains(name, "_objective_") || contains(name, "icon_balloon")) {
        const int lift = frame.sequenceLength > 1
            ? static_cast<int>(std::lround(2.0f * std::sin(6.2831853f * frame.sequenceIndex / frame.sequenceLength)))
            : 0;
        paintBalloonShape(canvas, target, shade(target, -0.5f), 1.0f, lift + 1, 0.0f);
        return;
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
        return;
    }
    // Failed: the body sags and greys.
    auto mix = [at](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * at)); };
    const Rgba grey { 120, 115, 105, 255 };
    const Rgba body { mix(target.r, grey.r), mix(target.g, grey.g), mix(target.b, grey.b), 255 };
    paintBalloonShape(canvas, body, shade(body, -0.5f), 1.0f - 0.3f * at, 0, 0.6f * at);
}

// Trap carriers: each kind has a colour and a shape of its own that shows what it fires. Shapes are
// laid out on a 32 x 32 grid and scaled to the frame.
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
    for (const auto& kind : kKinds) {
        if (contains(name, kind.first)) {
            return kind.second;
        }
    }
    return Carrier::None;
}

class Pen {
public:
    Pen(Canvas& canvas, int shiftY)
        : _canvas(canvas)
        , _sx(canvas.width() / 32.0f)
        , _sy(canvas.height() / 32.0f)
        , _dy(shiftY)
    {
    }
    void rect(float x, float y, float w, float h, Rgba c)
    {
        _canvas.fillRect(X(x), Y(y), std::max(1, X(x + w) - X(x)), std::max(1, Y(y + h) - Y(y)), c);
    }
    void oval(float x, float y, float w, float h, Rgba c, Rgba rim)
    {
        _canvas.fillEllipse(X(x), Y(y), std::max(1, X(x + w) - X(x)), std::max(1, Y(y + h) - Y(y)), c, rim);
    }
    void tri(float x0, float y0, float x1, float y1, float x2, float y2, Rgba c)
    {
        _canvas.fillTriangle(x0 * _sx, y0 * _sy + _dy, x1 * _sx, y1 * _sy + _dy, x2 * _sx, y2 * _sy + _dy, c);
    }

private:
    int X(float x) const { return static_cast<int>(std::lround(x * _sx)); }
    int Y(float y) const { return static_cast<int>(std::lround(y * _sy)) + _dy; }
    Canvas& _canvas;
    float _sx;
    float _sy;
    int _dy;
};

bool paintCarrier(Canvas& canvas, const FrameSpec& frame)
{
    const Carrier kind = carrierOf(frame.name);
    if (kind == Carrier::None) {
        return false;
    }
    // Along a sequence the body recoils and its charge glow grows.
    const float at = sequenceAt(frame);
    const int recoil = frame.sequenceLength > 1 ? (frame.sequenceIndex % 2 == 0 ? 0 : -1) : 0;
    Pen pen(canvas, recoil);
    const Rgba white { 245, 245, 240, 255 };
    const Rgba black { 30, 30, 35, 255 };
    auto housing = [&](Rgba colour) {
        pen.rect(2, 2, 28, 14, shade(colour, -0.5f));
        pen.rect(3, 3, 26, 12, colour);
    };
    switch (kind) {
    case Carrier::Gattler: {
        const Rgba steel { 120, 125, 135, 255 };
        pen.oval(6, 1, 20, 18, steel, shade(steel, -0.5f));
        for (const float x : { 10.0f, 15.0f, 20.0f }) {
            pen.rect(x, 16, 3, 12, black);
        }
        pen.oval(13, 27, 5 + 4 * at, 5 + 4 * at, { 250, 210, 60, 255 }, { 250, 210, 60, 255 });
        break;
    }
    case Carrier::Goo: {
        const Rgba goo { 80, 175, 50, 255 };
        pen.oval(3, 1, 26, 22, goo, shade(goo, -0.5f));
        pen.oval(10, 12, 12, 8 + 3 * at, black, black);
        pen.oval(13, 22, 6, 6 + 3 * at, goo, goo);
        pen.oval(14, 28, 4, 4, goo, goo);
        break;
    }
    case Carrier::Lightning: {
        housing({ 40, 40, 90, 255 });
        const Rgba bolt = shade(Rgba { 250, 230, 60, 255 }, frame.sequenceLength > 1 ? -0.4f + 0.4f * at : 0.0f);
        pen.tri(18, 3, 9, 18, 17, 18, bolt);
        pen.tri(15, 15, 23, 15, 12, 31, bolt);
        break;
    }
    case Carrier::Nails: {
        housing({ 90, 110, 145, 255 });
        for (float x = 4; x < 28; x += 6) {
            pen.tri(x, 16, x + 4, 16, x + 2, 28 + 3 * at, { 220, 220, 230, 255 });
        }
        break;
    }
    case Carrier::Dropper: {
        const Rgba wood { 150, 100, 50, 255 };
        pen.tri(1, 2, 31, 2, 16, 22, wood);
        pen.rect(12, 14, 8, 6, shade(wood, -0.5f));
        pen.rect(10, 22 + 2 * at, 12, 9, { 120, 120, 125, 255 });
        break;
    }
    case Carrier::Rocket:
    case Carrier::HeatSeeker: {
        const Rgba tube = kind == Carrier::Rocket ? Rgba { 95, 120, 60, 255 } : Rgba { 60, 60, 70, 255 };
        pen.rect(9, 0, 14, 20, tube);
        pen.rect(9, 0, 2, 20, shade(tube, -0.5f));
        pen.tri(9, 20, 23, 20, 16, 31, { 210, 40, 35, 255 });
        pen.tri(3, 4, 9, 4, 9, 14, shade(tube, -0.4f));
        pen.tri(23, 4, 29, 4, 23, 14, shade(tube, -0.4f));
        if (kind == Carrier::HeatSeeker) {
            // A seeker's eye: a crosshair on its nose.
            pen.oval(0, 14 + 2 * at, 32, 18, { 0, 0, 0, 0 }, { 250, 120, 40, 255 });
            pen.rect(15, 12, 2, 20, { 250, 120, 40, 255 });
            pen.rect(2, 22, 28, 2, { 250, 120, 40, 255 });
        }
        break;
    }
    case Carrier::Tripod: {
        const Rgba legs { 70, 70, 60, 255 };
        pen.tri(15, 14, 17, 14, 2, 31, legs);
        pen.tri(15, 14, 17, 14, 30, 31, legs);
        pen.rect(15, 14, 2, 18, legs);
        pen.tri(6, 16 - 4 * at, 12, 22 - 4 * at, 28, 2, { 210, 40, 35, 255 });
        pen.oval(11, 10, 10, 8, { 150, 150, 90, 255 }, legs);
        break;
    }
    case Carrier::Worm: {
        const Rgba sand { 205, 175, 110, 255 };
        pen.oval(2, 18, 12, 12, sand, shade(sand, -0.5f));
        pen.oval(9, 10, 13, 13, sand, shade(sand, -0.5f));
        pen.oval(14, 1, 17, 17, sand, shade(sand, -0.5f));
        pen.tri(18, 10, 30, 10 - 3 * at, 30, 16 + 3 * at, black);
        pen.tri(21, 10, 24, 10, 22.5f, 13, white);
        pen.oval(20, 4, 3, 3, black, black);
        break;
    }
    case Carrier::Shredder: {
        const Rgba blade { 170, 170, 180, 255 };
        const float spin = at * 0.8f;
        for (int k = 0; k < 8; ++k) {
            const float a = 6.2831853f * k / 8 + spin;
            pen.tri(16 + 15 * std::cos(a), 16 + 15 * std::sin(a), 16 + 9 * std::cos(a + 0.45f),
                16 + 9 * std::sin(a + 0.45f), 16 + 9 * std::cos(a - 0.45f), 16 + 9 * std::sin(a - 0.45f), black);
        }
        pen.oval(6, 6, 20, 20, blade, shade(blade, -0.5f));
        pen.oval(13, 13, 6, 6, black, black);
        break;
    }
    case Carrier::Sweeper: {
        housing({ 110, 55, 150, 255 });
        pen.oval(10, 6, 12, 8, { 120, 240, 250, 255 }, white);
        pen.rect(0, 18, 32, 3 + 4 * at, { 120, 240, 250, 255 });
        break;
    }
    case Carrier::WaterCannon: {
        const Rgba body { 35, 100, 200, 255 };
        pen.oval(1, 4, 18, 18, body, shade(body, -0.5f));
        pen.rect(14, 9, 16, 8, shade(body, -0.3f));
        pen.oval(22, 20 - 3 * at, 8, 10, { 150, 210, 255, 255 }, { 150, 210, 255, 255 });
        pen.tri(22.5f, 23 - 3 * at, 29.5f, 23 - 3 * at, 26, 16 - 3 * at, { 150, 210, 255, 255 });
        break;
    }
    case Carrier::WaterFiller: {
        const Rgba tank { 30, 150, 160, 255 };
        pen.rect(3, 0, 26, 16, tank);
        pen.rect(3, 0, 26, 2, shade(tank, -0.5f));
        pen.rect(6, 5, 20, 3, shade(tank, 0.5f));
        for (float x = 8; x < 26; x += 5) {
            pen.rect(x, 17 + 2 * at, 2, 12, { 150, 210, 255, 255 });
        }
        break;
    }
    case Carrier::Beehive: {
        const Rgba wax { 215, 160, 40, 255 };
        pen.oval(9, 1, 14, 8, wax, shade(wax, -0.5f));
        pen.oval(5, 7, 22, 9, wax, shade(wax, -0.5f));
        pen.oval(3, 14, 26, 10, wax, shade(wax, -0.5f));
        pen.oval(13, 17, 6, 5, black, black);
        pen.oval(24 + 3 * at, 23, 5, 4, black, { 250, 220, 60, 255 });
        pen.oval(3 - 2 * at, 25, 5, 4, black, { 250, 220, 60, 255 });
        break;
    }
    case Carrier::Manipulator: {
        housing({ 125, 130, 150, 255 });
        const Rgba magnet { 215, 35, 45, 255 };
        pen.rect(7, 14, 6, 16, magnet);
        pen.rect(19, 14, 6, 16, magnet);
        pen.rect(7, 14, 18, 5, magnet);
        pen.rect(7, 27, 6, 4, white);
        pen.rect(19, 27, 6, 4, white);
        break;
    }
    case Carrier::Flame: {
        const Rgba pipe { 100, 85, 75, 255 };
        pen.rect(10, 0, 12, 16, pipe);
        pen.rect(8, 14, 16, 4, shade(pipe, -0.4f));
        pen.tri(6, 18, 26, 18, 16, 31, { 245, 120, 20, 255 });
        pen.tri(11, 18, 21, 18, 16, 26 + 4 * at, { 250, 225, 60, 255 });
        break;
    }
    case Carrier::Smoke: {
        const Rgba smoke { 175, 175, 180, 255 };
        pen.oval(1, 6, 14, 12, smoke, shade(smoke, -0.3f));
        pen.oval(9, 1, 16, 14, smoke, shade(smoke, -0.3f));
        pen.oval(17, 8, 14, 12, smoke, shade(smoke, -0.3f));
        pen.oval(11, 19 + 3 * at, 10, 12, { 50, 90, 45, 255 }, black);
        pen.rect(14, 17 + 3 * at, 4, 3, black);
        break;
    }
    case Carrier::Birds: {
        const Rgba bars { 200, 160, 50, 255 };
        pen.oval(4, 0, 24, 12, bars, bars);
        pen.oval(6, 2, 20, 10, { 0, 0, 0, 0 }, { 0, 0, 0, 0 });
        for (float x = 4; x < 29; x += 4) {
            pen.rect(x, 6, 1.5f, 22, bars);
        }
        pen.rect(3, 28, 26, 3, bars);
        pen.oval(11, 14 - 3 * at, 10, 8, white, black);
        pen.tri(20, 16 - 3 * at, 25, 18 - 3 * at, 20, 20 - 3 * at, { 240, 150, 40, 255 });
        break;
    }
    case Carrier::Boulder: {
        // Fires boulders of its colour: a cup holding one.
        const Rgba* named = namedColour(frame.name);
        const Rgba stone = named ? *named : Rgba { 140, 130, 120, 255 };
        pen.rect(1, 24, 30, 7, { 110, 75, 40, 255 });
        pen.oval(3, 3 - 3 * at, 26, 24, stone, shade(stone, -0.5f));
        pen.oval(8, 8 - 3 * at, 6, 5, shade(stone, 0.5f), shade(stone, 0.5f));
        break;
    }
    case Carrier::None:
        break;
    }
    return true;
}

// An arrow button: the state's colour and rim with a light arrow pointing its way (0 up, 1 down,
// 2 left, 3 right); disabled arrows show a bar, pointing nowhere.
void paintArrowButton(Canvas& canvas, WidgetState state, int direction)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    paintWidgetState(canvas, state, stateColour(state));
    const Rgba ink = state == WidgetState::Disabled || state == WidgetState::DisabledSelected ? Rgba { 90, 90, 90, 255 }
                                                                                             : Rgba { 255, 241, 205, 255 };
    const float m = std::max(1.5f, std::min(w, h) * 0.2f);
    switch (direction) {
    case 0:
        canvas.fillTriangle(w / 2, m, m, h - m, w - m, h - m, ink);
        break;
    case 1:
        canvas.fillTriangle(m, m, w - m, m, w / 2, h - m, ink);
        break;
    case 2:
        canvas.fillTriangle(m, h / 2, w - m, m, w - m, h - m, ink);
        break;
    case 3:
        canvas.fillTriangle(m, m, w - m, h / 2, m, h - m, ink);
        break;
    default:
        canvas.fillRect(static_cast<int>(m), static_cast<int>(h / 2 - 1), static_cast<int>(w - 2 * m), 2, ink);
        break;
    }
}

int arrowDirection(const std::string& name)
{
    static const char* const kWays[] = { "_up", "_down", "_left", "_right" };
    for (int i = 0; i < 4; ++i) {
        if (contains(name, kWays[i])) {
            return i;
        }
    }
    return -1;
}

// The arena's push and loop arrow: a double-headed bar (the game turns it upright for the loop)
// whose heads pulse outwards along its sequence.
void paintPushArrow(Canvas& canvas, const FrameSpec& frame)
{
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    const float reach = 1.0f + 2.0f * sequenceAt(frame);
    const Rgba ink { 250, 215, 40, 255 };
    const Rgba dark { 60, 45, 10, 255 };
    for (const auto& [colour, grow] : { std::pair { dark, 1.0f }, std::pair { ink, 0.0f } }) {
        const float head = h * 0.35f + grow;
        canvas.fillTriangle(4.0f - reach - grow, h / 2, w * 0.4f, h / 2 - head, w * 0.4f, h / 2 + head, colour);
        canvas.fillTriangle(w - 4.0f + reach + grow, h / 2, w * 0.6f, h / 2 - head, w * 0.6f, h / 2 + head, colour);
        canvas.fillRect(static_cast<int>(w * 0.3f), static_cast<int>(h / 2 - 2 - grow), static_cast<int>(w * 0.4f),
            static_cast<int>(4 + 2 * grow), colour);
    }
}

// Pickups and icons with a shape of their own; false for any other frame.
bool paintPickupOrIcon(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    if (contains(name, "platform_clouds_popup")) {
        // A cloud platform puffing up: three puffs that grow along the sequence.
        const float at = sequenceAt(frame);
        const int size = std::max(2, static_cast<int>(std::lround(frame.height * (0.3f + 0.4f * at))));
        const Rgba puff { 250, 250, 255, 230 };
        const Rgba rim { 170, 185, 210, 230 };
        for (int i = 0; i < 3; ++i) {
            const int x = (frame.width - size) * i / 2;
            canvas.fillEllipse(x, frame.height - size - (i == 1 ? size / 3 : 0), size, size, puff, rim);
        }
        return true;
    }
    if (contains(name, "_clouds_") && namedColour(name) != nullptr) {
        // A band of puffs in its colour along the bottom.
        const Rgba* colour = namedColour(name);
        const Rgba puff { colour->r, colour->g, colour->b, 200 };
        const int size = std::max(8, std::min(frame.width, frame.height) / 3);
        for (int x = -size / 2; x < frame.width; x += size) {
            canvas.fillEllipse(x, frame.height - size, size + size / 2, size, puff, shade(puff, -0.3f));
        }
        return true;
    }
    if (contains(name, "challenge_balloon_") || contains(name, "icon_balloon")) {
        paintBalloon(canvas, frame);
        return true;
    }
    if (contains(name, "TVL_barrel.") || contains(name, "golden_barrel.") || contains(name, "icon_barrel")) {
        const Rgba* named = namedColour(name);
        paintBarrel(canvas, named ? *named : Rgba { 165, 100, 45, 255 });
        return true;
    }
    if (contains(name, "TVL_coins_") || contains(name, "icon_coin") || contains(name, "coin_icon")) {
        const Rgba* named = namedColour(name);
        paintCoin(canvas, frame, named ? *named : Rgba { 250, 205, 50, 255 });
        return true;
    }
    if (contains(name, "TVL_arrow_")) {
        paintPushArrow(canvas, frame);
        return true;
    }
    if (contains(name, "menu_icon_time")) {
        paintClock(canvas);
        return true;
    }
    if (endsWith(name, "icon_wallet.png")) {
        paintWallet(canvas);
        return true;
    }
    return frame.family == "trap" && paintCarrier(canvas, frame);
}

} // namespace

bool FramePainter::isKnownFamily(const std::string& family)
{
    return findFamily(family) != nullptr;
}

std::string FramePainter::textOf(const FrameSpec& frame)
{
    return frame.family == "logo" ? kGameName : std::string();
}

Canvas FramePainter::paint(const FrameSpec& frame) const
{
    Canvas canvas(frame.width, frame.height);
    const Family* family = findFamily(frame.family);
    if (family == nullptr) {
        return canvas;
    }
    if (frame.family == "logo") {
        paintLogo(canvas, frame);
        return canvas;
    }
    if (paintNamed(canvas, frame)) {
        return canvas;
    }
    Rgba base = family->colour;
    if (const Rgba* named = namedColour(frame.name); named != nullptr && frame.family != "blank") {
        base = *named;
    }
    if (frame.family == "hub") {
        if (const HubBuilding* building = findHubBuilding(frame.name)) {
            base = building->colour;
            if (isHubOverlay(frame.name)) {
                const int left = frame.width / 2 + building->x - building->width / 2;
                const int top = frame.height / 2 - building->height / 2;
                const Rgba light = shade(base, 0.5f);
                canvas.fillEllipse(left, top, building->width, building->height, light, light);
                return canvas;
            }
        }
    }
    if (frame.family == "title" && frame.width >= 300) {
        // The title picture is light enough for its dark prompt.
        base = shade(base, 0.45f);
    }
    if (frame.family == "platform") {
        // Lit tiles are bright, switched-off and burned ones dark.
        base = shade(base, contains(frame.name, "_on.") ? 0.25f : (contains(frame.name, "_off.") || contains(frame.name, "burned")) ? -0.4f : 0.0f);
    }
    const Rgba outline = shade(base, 0.55f);
    const int w = frame.width;
    const int h = frame.height;
    switch (family->shape) {
    case Shape::None:
        canvas.fillRect(0, 0, w, h, base);
        return canvas;
    case Shape::Rect:
        canvas.fillRect(0, 0, w, h, base);
        canvas.strokeRect(0, 0, w, h, outline);
        paintStripes(canvas, frame, shade(base, -0.3f));
        break;
    case Shape::Ellipse:
        if (frame.family == "effect") {
            // Effects swell over their sequence.
            const float grow = 0.4f + 0.6f * (frame.sequenceIndex + 1) / frame.sequenceLength;
            const int ew = std::max(1, static_cast<int>(w * grow));
            const int eh = std::max(1, static_cast<int>(h * grow));
            canvas.fillEllipse((w - ew) / 2, (h - eh) / 2, ew, eh, base, outline);
        } else {
            paintRound(canvas, frame, base, outline);
        }
        break;
    case Shape::Scenery:
        paintScenery(canvas, frame, base);
        break;
    }
    return canvas;
}

bool FramePainter::paintNamed(Canvas& canvas, const FrameSpec& frame) const
{
    const std::string& name = frame.name;
    const std::string& family = frame.family;
    if (contains(name, "menu_btn_switch_")) {
        paintSwitch(canvas, contains(name, "_on_"), endsWith(name, "_selected.png"));
        return true;
    }
    if (contains(name, "collection_card_box")) {
        paintCardBox(canvas, endsWith(name, "_selected.png"));
        return true;
    }
    if (family == "widget" || family == "selected" || family == "pressed") {
        WidgetState state = widgetState(name);
        if (family == "selected") {
            state = WidgetState::Selected;
        } else if (family == "pressed") {
            state = WidgetState::Pressed;
        }
        if (contains(name, "menu_btn_arrow")) {
            paintArrowButton(canvas, state, arrowDirection(name));
            return true;
        }
        // The hub's mode selector is a plain board that stands apart from its blue arrows, which
        // fade into it.
        // Pressed, it is a shade darker and sunken; its dark caption reads on both.
        if (contains(name, "gameselector_")) {
            const Rgba board { 235, 225, 200, 255 };
            if (state == WidgetState::Pressed) {
                paintWidgetState(canvas, state, shade(board, -0.2f));
            } else {
                canvas.fillRect(0, 0, frame.width, frame.height, board);
                canvas.strokeRect(0, 0, frame.width, frame.height, shade(board, 0.55f));
            }
            return true;
        }
        paintWidgetState(canvas, state, stateColour(state));
        paintStripes(canvas, frame, shade(stateColour(state), -0.4f));
        if (contains(name, "numberselector")) {
            // A light window behind the dark number, left of its arrows.
            const int x = frame.width / 2 + (contains(name, "_retry_") ? -5 : 1) - 11;
            const Rgba window { 245, 240, 225, 255 };
            canvas.fillRect(x, 6, 22, frame.height - 12, window);
            canvas.strokeRect(x, 6, 22, frame.height - 12, shade(stateColour(state), -0.5f));
        }
        return true;
    }
    if (const int k = cardIndex(name); k >= 0 && family == "card") {
        paintCard(canvas, k);
        return true;
    }
    if (contains(name, "TVL_cards_back.")) {
        paintCardBack(canvas);
        return true;
    }
    if (contains(name, "TVL_cards_frame.")) {
        paintCardSlot(canvas);
        return true;
    }
    if (contains(name, "TVL_card_selector_sign_")) {
        paintMachineSign(canvas);
        return true;
    }
    if (contains(name, "menu_lock")) {
        // The hub's lock keeps its red body while its shackle opens over the first two thirds of
        // its sequence, then fades away.
        const float at = sequenceAt(frame);
        paintPadlock(canvas, std::min(1.0f, at / 0.66f), kLockRed, kLockRed);
        fade(canvas, at <= 0.66f ? 1.0f : 1.0f - (at - 0.66f) / 0.34f);
        return true;
    }
    if (contains(name, "card_lock_open_")) {
        // A card's lock opens and turns green over all but its last glowing frames.
        paintPadlock(canvas, std::min(1.0f, sequenceAt(frame) / 0.7f), kLockRed, { 80, 200, 100, 255 });
        return true;
    }
    if (contains(name, "pool_ornament")) {
        // A carved pillar beside the shop's row: darker than the board, banded.
        const Rgba wood = shade(findFamily("board")->colour, -0.35f);
        canvas.fillRect(0, 0, frame.width, frame.height, wood);
        for (int y = 6; y < frame.height - 4; y += 12) {
            canvas.fillRect(2, y, frame.width - 4, 3, shade(wood, 0.35f));
        }
        canvas.strokeRect(0, 0, frame.width, frame.height, shade(wood, -0.5f));
        return true;
    }
    if (family == "director" && contains(name, "TVL_director_")) {
        paintDirector(canvas, frame);
        return true;
    }
    if (contains(name, "levelselect_tree")) {
        paintTree(canvas, frame, !contains(name, "tree2"));
        return true;
    }
    const int player = playerOf(name);
    if (family == "player" && player != 0) {
        paintPlayer(canvas, frame, player);
        return true;
    }
    if (family == "icon" && contains(name, "_head.")) {
        paintHead(canvas, 0, 0, std::min(frame.width, frame.height), player);
        return true;
    }
    if (contains(name, "mp_button_") || contains(name, "mp_barrel_") || contains(name, "mp_rocket_")) {
        paintPlayerThing(canvas, name, player);
        return true;
    }
    if (family == "flipcard") {
        paintFlipCard(canvas, frame, findFamily(family)->colour);
        return true;
    }
    return paintPickupOrIcon(canvas, frame);
}

void FramePainter::paintLogo(Canvas& canvas, const FrameSpec& frame) const
{
    const Rgba plate = findFamily("logo")->colour;
    const int w = frame.width;
    const int h = frame.height;
    canvas.fillRect(0, 0, w, h, plate);
    canvas.strokeRect(0, 0, w, h, shade(plate, 0.55f));
    canvas.strokeRect(2, 2, w - 4, h - 4, shade(plate, 0.3f));
    const std::string text = textOf(frame);
    const int x = (w - _logo.textWidth(text)) / 2;
    const int baseline = (h + _logo.ascender()) / 2 - 2;
    _logo.drawText(canvas, x + 1, baseline + 1, text, shade(plate, -0.6f));
    _logo.drawText(canvas, x, baseline, text, { 250, 236, 196, 255 });
    _logo.drawText(canvas, x + 1, baseline, text, { 250, 236, 196, 255 });
    _textFrames[frame.name] = "logo " + text;
}

bool FramePainter::paintScenery(Canvas& canvas, const FrameSpec& frame, Rgba base) const
{
    const std::string& name = frame.name;
    const int w = frame.width;
    const int h = frame.height;
    const Rgba outline = shade(base, 0.55f);
    const Rgba dark = shade(base, -0.35f);
    if (contains(name, "haze") || contains(name, "overlay") || contains(name, "glow") || contains(name, "mist")) {
        Rgba wash = base;
        wash.a = 50;
        canvas.fillGradient(0, 0, w, h, { wash.r, wash.g, wash.b, 0 }, wash);
    } else if (contains(name, "cloud")) {
        // Puffs along the edges; the middle of a full-window cloud layer stays clear.
        const Rgba puff { 250, 250, 255, 200 };
        // The hub's cloud layer keeps to thin bands at the very top and bottom, clear of the buildings
        // and of the mode selector at every spot it stands on.
        const int size = contains(name, "cloud_only") ? std::max(8, h / 20) : std::max(8, std::min(w, h) / 3);
        const bool edgesOnly = h >= 300;
        for (int x = -size / 2; x < w; x += size) {
            canvas.fillEllipse(x, h - size, size + size / 2, size, puff, outline);
            if (edgesOnly) {
                canvas.fillEllipse(x, 0, size + size / 2, size, puff, outline);
            }
        }
    } else if (contains(name, "rails")) {
        canvas.fillRect(0, 0, w, 8, dark);
        canvas.fillRect(0, h - 8, w, 8, dark);
        canvas.fillRect(0, 8, w, 1, outline);
        canvas.fillRect(0, h - 9, w, 1, outline);
    } else if (contains(name, "stilts") || contains(name, "poles") || contains(name, "griddles")) {
        // Posts under the lowest platforms and at the sides, with a cross bar; their lit edge stays
        // dark enough for the HUD counters over it.
        const int postHeight = contains(name, "poles") ? h : h / 3;
        for (int x = 8; x < w; x += 56) {
            canvas.fillRect(x, h - postHeight, 6, postHeight, dark);
            canvas.fillRect(x, h - postHeight, 1, postHeight, shade(base, -0.2f));
        }
        canvas.fillRect(0, h - postHeight, w, 3, dark);
    } else if (contains(name, "roof")) {
        // Dark under the HUD counters.
        canvas.fillGradient(0, 0, w, 48, shade(base, -0.6f), shade(base, -0.4f));
        canvas.fillRect(0, 48, w, 1, outline);
    } else if (contains(name, "_row_")) {
        // A stand of seats: a band with a scalloped top.
        canvas.fillRect(0, h / 3, w, h - h / 3, dark);
        for (int x = 0; x < w; x += 12) {
            canvas.fillEllipse(x, h / 3 - 5, 12, 10, dark, outline);
        }
    } else if (w >= 300 && h >= 200) {
        // A backdrop: sky, title picture or board fills the window, with no light edge under the
        // HUD.
        canvas.fillGradient(0, 0, w, h, shade(base, 0.1f), shade(base, -0.25f));
        return true;
    } else {
        paintRound(canvas, frame, base, outline);
    }
    return w < 300;
}

} // namespace resgen
