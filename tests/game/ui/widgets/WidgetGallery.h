#pragma once

#include "engine/foundation/math/Rect.h"
#include "engine/foundation/math/Vec2.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/support/Palette.h"
#include "tests/support/WindowPng.h"

#include <string>
#include <vector>

namespace engine {
class Label;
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

// A frame shown on the page and the label that names it.
struct GalleryFrameName {
    const engine::Sprite* frame;
    const engine::Label* name;
};

// Every widget of the menus in every state, laid out on one 960 x 640 page
// for tests and screenshots: one row per button kind (small, buy, big,
// previous, next, image, arrows, small arrows) with a column per state
// (normal, selected, pressed, disabled, disabled and selected), then the
// switches, label buttons and label numbers, and on request a yes-or-no
// dialog over the page. The name of the frame each widget shows is printed
// under it (the four arrows of a state are named in a list under their
// column), without the prefix and suffix the page's legend gives. Needs the
// menu and in-game sheets loaded and a running parent; the states are set
// through the item operations a menu calls, and about 0.4 s of frames lets
// the arrows' cross-fades and the dialog's pop-in end.
class WidgetGallery {
public:
    // The state colours of the placeholder art (tools/resgen paints a widget
    // frame by its state suffix) and what the page shows around them.
    static constexpr Rgba kNormal = rgba(resgen::kNormal);
    static constexpr Rgba kSelected = rgba(resgen::kSelected);
    static constexpr Rgba kPressed = rgba(resgen::kPressed);
    static constexpr Rgba kDisabled = rgba(resgen::kDisabled);
    static constexpr Rgba kDisabledSelected = rgba(resgen::kDisabledSelected);
    // The bright frame of a selected switch.
    static constexpr Rgba kHighlight = rgba(resgen::kHighlight);
    // The gold coin's dark edge: its resting frame stands edge-on.
    static constexpr Rgba kCoin { 158, 123, 25, 255 };
    static constexpr Rgba kSwitchOn = rgba(resgen::kSwitchOn);
    static constexpr Rgba kSwitchOff = rgba(resgen::kSwitchOff);
    static constexpr Rgba kBoard = rgba(resgen::kBoard);
    static constexpr Rgba kBackground { 0, 0, 0, 255 };

    explicit WidgetGallery(engine::Node* parent);

    // A question with "NO" and "YES" over the whole page, centred on the window.
    dzDialog* openDialog();

    // The pixels of the page; once the dialog is open, the same pixels under
    // its backdrop and those of the dialog instead.
    std::vector<GalleryProbe> probes() const;

    // Every named frame with its name label, the dialog's board once it is open.
    const std::vector<GalleryFrameName>& frameNames() const { return _names; }

    // The name of the frame the sprite shows, found among the frames of the
    // menu and in-game sheets; empty when none of them is shown.
    std::string shownFrameName(const engine::Sprite* sprite) const;

private:
    // Labels the row at the left edge.
    void caption(const std::string& text, float y);
    // A probe a few points inside the bottom-left corner of the sprite.
    void probeSprite(const std::string& what, const engine::Sprite* sprite, const Rgba& colour);
    // A probe beside the tip of the arrow button's arrowhead (0 left, 1 right, 2 up, 3 down).
    void probeArrow(const std::string& what, const engine::Sprite* sprite, int direction, const Rgba& colour);
    void probePoint(const std::string& what, const engine::Vec2& point, const Rgba& colour);
    // Prints the names of the sprites' frames one per line, centred on x with
    // the first line's top at y; returns the height the lines take.
    float nameFrames(
        const std::vector<const engine::Sprite*>& sprites, float x, float y, engine::Node* parent);
    void addButtonRows();
    void addArrowRows();
    void addSmallWidgets();

    engine::Node* _page = nullptr;
    dzDialog* _dialog = nullptr;
    std::vector<GalleryProbe> _pageProbes;
    std::vector<GalleryFrameName> _names;
    // The frame names of the sheets the widgets draw from.
    std::vector<std::string> _sheetFrames;
    // The black behind the dialog board's name.
    engine::Rect _dialogNameBox;
    // The top of the next row, moving down the page.
    float _top = 0.0f;
};

} // namespace tvtest
