#pragma once

#include "engine/foundation/math/Vec2.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/support/WindowPng.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
} // namespace engine

class dzDialog;

namespace tvtest {

// A window pixel the gallery must show in a given colour once every fade and
// pop-in has ended.
struct GalleryProbe {
    std::string what;
    engine::Vec2 point;
    Rgba colour;
};

// Every widget of the menus in every state, laid out on one 960 x 640 page
// for tests and screenshots: one row per button kind (small, buy, big,
// previous, next, image, arrows, small arrows) with a column per state
// (normal, selected, pressed, disabled, disabled and selected), then the
// switches, label buttons and label numbers, and on request a yes-or-no
// dialog over the page. Needs the menu and in-game sheets loaded and a
// running parent; the states are set through the item operations a menu
// calls, and about 0.4 s of frames lets the arrows' cross-fades and the
// dialog's pop-in end.
class WidgetGallery {
public:
    // The state colours of the placeholder art (tools/resgen paints a widget
    // frame by its state suffix) and what the page shows around them.
    static constexpr Rgba kNormal { 70, 110, 200, 255 };
    static constexpr Rgba kSelected { 240, 200, 40, 255 };
    static constexpr Rgba kPressed { 235, 120, 30, 255 };
    static constexpr Rgba kDisabled { 110, 110, 110, 255 };
    static constexpr Rgba kDisabledSelected { 150, 110, 175, 255 };
    static constexpr Rgba kCoin { 240, 200, 50, 255 };
    static constexpr Rgba kSwitchOn { 70, 190, 90, 255 };
    static constexpr Rgba kSwitchOff { 55, 55, 65, 255 };
    static constexpr Rgba kBoard { 170, 125, 80, 255 };
    static constexpr Rgba kBackground { 0, 0, 0, 255 };

    explicit WidgetGallery(engine::Node* parent);

    // A question with "NO" and "YES" over the whole page, centred on the window.
    dzDialog* openDialog();

    // The pixels of the page; once the dialog is open, the same pixels under
    // its backdrop and those of the dialog instead.
    std::vector<GalleryProbe> probes() const;

private:
    // Labels the row at the left edge.
    void caption(const std::string& text, float y);
    // A probe a few points inside the bottom-left corner of the sprite.
    void probeSprite(const std::string& what, const engine::Sprite* sprite, const Rgba& colour);
    void probePoint(const std::string& what, const engine::Vec2& point, const Rgba& colour);
    void addButtonRows();
    void addArrowRows();
    void addSmallWidgets();

    engine::Node* _page = nullptr;
    dzDialog* _dialog = nullptr;
    std::vector<GalleryProbe> _pageProbes;
};

} // namespace tvtest
