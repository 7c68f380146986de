#include "tools/resgen/FramePainter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace resgen {

namespace {

enum class Shape { None, Rect, Ellipse, Scenery };

struct Family {
    const char* name;
    Rgba colour;
    Shape shape;
};

constexpr const char* kGameName = "Tovsholt";

constexpr Rgba kNormal { 70, 110, 200, 255 };
constexpr Rgba kSelected { 240, 200, 40, 255 };
constexpr Rgba kPressed { 235, 120, 30, 255 };
constexpr Rgba kDisabled { 110, 110, 110, 255 };
constexpr Rgba kDisabledSelected { 150, 110, 175, 255 };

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
    { "projectile", { 220, 60, 180, 255 }, Shape::Ellipse },
    { "platform", { 140, 95, 55, 255 }, Shape::Rect },
    { "hud", { 90, 90, 105, 255 }, Shape::Rect },
    { "audience", { 230, 130, 160, 255 }, Shape::Ellipse },
    { "scenery", { 95, 140, 85, 255 }, Shape::Scenery },
    { "sky", { 150, 200, 240, 255 }, Shape::Scenery },
    // The evening sky of arena two and the valley of arena three, told apart from arena one's day sky.
    { "dusk", { 235, 150, 80, 255 }, Shape::Scenery },
    { "valley", { 110, 80, 160, 255 }, Shape::Scenery },
    { "light", { 255, 240, 160, 130 }, Shape::Rect },
    { "board", { 170, 125, 80, 255 }, Shape::Rect },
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
            canvas.strokeRect(i, i, w - 2 * i, h - 2 * i, shade(base, 0.8f));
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
        canvas.strokeRect(0, 0, w, h, kSelected);
        canvas.strokeRect(1, 1, w - 2, h - 2, kSelected);
    }
}

// The box over a bought card: an empty frame, thick and bright while selected.
void paintCardBox(Canvas& canvas, bool selected)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const int thickness = selected ? std::max(2, std::min(w, h) / 10) : 2;
    const Rgba rim = selected ? kSelected : Rgba { 120, 95, 70, 255 };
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
        const Rgba plateColour = shade(colour, -0.65f);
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
        break;
    case Shape::Ellipse: {
        // Effects swell over their sequence; everything else fills its frame.
        const float grow = frame.family == "effect" ? 0.4f + 0.6f * (frame.sequenceIndex + 1) / frame.sequenceLength : 1.0f;
        const int ew = std::max(1, static_cast<int>(w * grow));
        const int eh = std::max(1, static_cast<int>(h * grow));
        canvas.fillEllipse((w - ew) / 2, (h - eh) / 2, ew, eh, base, outline);
        break;
    }
    case Shape::Scenery:
        if (!paintScenery(canvas, frame, base)) {
            return canvas;
        }
        break;
    }
    paintSequenceMarker(canvas, frame);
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
        // The hub's mode selector is a plain board that stands apart from its blue arrows, which
        // fade into it.
        if (contains(name, "gameselector_normal")) {
            const Rgba board { 235, 225, 200, 255 };
            canvas.fillRect(0, 0, frame.width, frame.height, board);
            canvas.strokeRect(0, 0, frame.width, frame.height, shade(board, 0.55f));
            return true;
        }
        paintWidgetState(canvas, state, stateColour(state));
        paintSequenceMarker(canvas, frame);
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
    return false;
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
        // Posts under the lowest platforms and at the sides, with a cross bar.
        const int postHeight = contains(name, "poles") ? h : h / 3;
        for (int x = 8; x < w; x += 56) {
            canvas.fillRect(x, h - postHeight, 6, postHeight, dark);
            canvas.fillRect(x, h - postHeight, 1, postHeight, outline);
        }
        canvas.fillRect(0, h - postHeight, w, 3, dark);
    } else if (contains(name, "roof")) {
        canvas.fillGradient(0, 0, w, 48, dark, base);
        canvas.fillRect(0, 48, w, 1, outline);
    } else if (contains(name, "_row_")) {
        // A stand of seats: a band with a scalloped top.
        canvas.fillRect(0, h / 3, w, h - h / 3, dark);
        for (int x = 0; x < w; x += 12) {
            canvas.fillEllipse(x, h / 3 - 5, 12, 10, dark, outline);
        }
    } else if (w >= 300 && h >= 200) {
        // A backdrop: sky, title picture or board fills the window.
        canvas.fillGradient(0, 0, w, h, shade(base, 0.3f), shade(base, -0.2f));
        canvas.strokeRect(0, 0, w, h, outline);
        return true;
    } else {
        canvas.fillEllipse(0, 0, w, h, base, outline);
    }
    return w < 300;
}

void FramePainter::paintSequenceMarker(Canvas& canvas, const FrameSpec& frame) const
{
    if (frame.sequenceLength < 2 || frame.width < 4 || frame.height < 4) {
        return;
    }
    const int size = std::clamp(std::min(frame.width, frame.height) / 6, 2, 6);
    const int travel = frame.width - size - 2;
    const int x = 1 + travel * frame.sequenceIndex / (frame.sequenceLength - 1);
    canvas.fillRect(x, frame.height - size - 1, size, size, { 255, 255, 255, 255 });
}

} // namespace resgen
