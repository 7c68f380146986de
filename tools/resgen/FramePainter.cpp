#include "tools/resgen/FramePainter.h"

#include <algorithm>
#include <array>

namespace resgen {

namespace {

enum class Shape { None, Rect, Ellipse, Scenery };

struct Family {
    const char* name;
    Rgba colour;
    Shape shape;
};

// Texture pixels of a picture seen across the 960-point window at scale 2;
// a wider picture (569 for the 1138-point stage) is centred, its sides cut off.
constexpr int kVisibleWidth = 480;

constexpr Rgba kNormal { 70, 110, 200, 255 };
constexpr Rgba kSelected { 240, 200, 40, 255 };
constexpr Rgba kPressed { 235, 120, 30, 255 };
constexpr Rgba kDisabled { 110, 110, 110, 255 };
constexpr Rgba kDisabledSelected { 150, 110, 175, 255 };

constexpr std::array<Family, 29> kFamilies { {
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

// Widget frames name their state in the suffix; the look follows it.
Rgba widgetColour(const std::string& name)
{
    if (endsWith(name, "_disabled_selected.png")) {
        return kDisabledSelected;
    }
    if (endsWith(name, "_disabled.png")) {
        return kDisabled;
    }
    if (endsWith(name, "_pressed.png")) {
        return kPressed;
    }
    if (endsWith(name, "_selected.png")) {
        return kSelected;
    }
    return kNormal;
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

// "TVL_menu_btn_big_normal.png" -> "menu btn big normal".
std::string shortName(const std::string& name)
{
    std::string text = name.substr(0, name.size() - 4);
    if (text.rfind("TVL_", 0) == 0) {
        text.erase(0, 4);
    }
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

int luminance(Rgba colour)
{
    return (colour.r * 299 + colour.g * 587 + colour.b * 114) / 1000;
}

} // namespace

bool FramePainter::isKnownFamily(const std::string& family)
{
    return findFamily(family) != nullptr;
}

Canvas FramePainter::paint(const FrameSpec& frame) const
{
    Canvas canvas(frame.width, frame.height);
    const Family* family = findFamily(frame.family);
    if (family == nullptr) {
        return canvas;
    }
    Rgba base = family->colour;
    if (frame.family == "widget") {
        base = widgetColour(frame.name);
        // The hub's mode selector stands apart from its blue arrows.
        if (contains(frame.name, "gameselector_normal")) {
            base = { 235, 225, 200, 255 };
        }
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
            // A see-through layer over the whole window carries no text in the middle of the picture.
            return canvas;
        }
        break;
    }
    paintSequenceMarker(canvas, frame);
    paintLabel(canvas, frame, base);
    return canvas;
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
        // The hub's cloud layer keeps to thin bands, clear of the buildings and the mode selector.
        const int size = contains(name, "cloud_only") ? std::max(8, h / 8) : std::max(8, std::min(w, h) / 3);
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

void FramePainter::paintLabel(Canvas& canvas, const FrameSpec& frame, Rgba background) const
{
    if (frame.width < 20 || frame.height < 10) {
        return;
    }
    // The longest tail of the name that fits: "menu btn big normal", "big normal", "normal".
    std::string text = shortName(frame.name);
    // Large pictures (boards, backdrops) keep their middle free for what the game puts on them and
    // carry the label in the top-left corner of the part the window shows.
    const bool corner = frame.width >= 160 && frame.height >= 60;
    const int hidden = corner ? std::max(0, (frame.width - kVisibleWidth) / 2) : 0;
    const int room = frame.width - 2 * hidden - 4;
    while (!text.empty() && _label.textWidth(text) > room) {
        const std::size_t space = text.find(' ');
        text = space == std::string::npos ? std::string() : text.substr(space + 1);
    }
    if (text.empty()) {
        return;
    }
    const Rgba ink = luminance(background) > 140 ? Rgba { 20, 20, 30, 255 } : Rgba { 255, 255, 255, 255 };
    const int x = corner ? hidden + 4 : (frame.width - _label.textWidth(text)) / 2;
    const int baseline = corner ? _label.ascender() + 3 : std::min(frame.height - 2, (frame.height + _label.ascender()) / 2 - 1);
    _label.drawText(canvas, x, baseline, text, ink);
}

} // namespace resgen
