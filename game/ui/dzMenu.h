#pragma once

#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Event;
class EventCustom;
class EventListenerCustom;
class EventListenerMouse;
class EventMouse;
} // namespace engine

class dzMenuItem;

// A cell of the menu grid, as passed to dzMenu::addItem.
struct dzMenuCellPosition {
    int32_t column = 0;
    int32_t row = 0;
};

// One cell of the grid: the item is a child of the menu and not retained here.
struct dzMenuCell {
    int32_t column = 0;
    int32_t row = 0;
    dzMenuItem* item = nullptr;
};

// Makes its dzMenuItem children navigable: each item owns one or more cells of
// an integer grid (columns grow to the right, rows upwards, negative
// coordinates allowed); the item of the current cell is the selected one. The
// control event "DZ_EVENT_CONTROL" moves the selection (4 right, 5 left, 6 up,
// 7 down, on their press), presses and activates with confirm (12) and back (9),
// and the mouse hovers, presses, activates and scrolls.
//
// A release of confirm or back acts only when this menu saw the matching press
// (a press that opened or closed a screen is not answered by the release
// reaching the next one). While any enabled menu holds the back press
// (backHeld), every other control and all mouse input is ignored everywhere.
//
// The listeners are registered on enter and removed on exit. Callbacks run
// during the dispatch and may add or remove screens and menus. Main thread only.
class dzMenu : public engine::Node {
public:
    // Autoreleased; null on failure.
    static dzMenu* create();

    ~dzMenu() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // A dzMenuItem child first leaves the grid (removeItem).
    void removeChild(engine::Node* child, bool cleanup = true) override;
    // Every item leaves the grid with its node.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Adds the item as a child at local z 0, then its cells.
    void addItem(dzMenuItem* item, const std::vector<dzMenuCellPosition>& positions);
    // Appends one cell per position; the first enabled item added becomes the
    // selection, silently, and later items never take it over.
    void addCells(dzMenuItem* item, const std::vector<dzMenuCellPosition>& positions);
    // Drops every cell of the item; when it was current the item is unselected
    // and no cell is current. The maxima stay.
    void removeItem(dzMenuItem* item);
    // Makes the item's first cell current and selects it (with its sound);
    // nothing for an item without a cell, the current one or a disabled one.
    void selectItem(dzMenuItem* item);
    // The same for the first cell at the position.
    void selectCell(dzMenuCellPosition position);
    // The item answering the back control; an item without a cell of this
    // menu is refused with a log line.
    void setBackItem(dzMenuItem* item);

    void handleControl(engine::EventCustom* event);
    // A new mouse listener bound to the four handlers below (not registered).
    engine::EventListenerMouse* enableMouse();
    void onMouseDown(engine::Event* event);
    void onMouseUp(engine::Event* event);
    void onMouseMove(engine::Event* event);
    void onMouseScroll(engine::Event* event);

    // All cells in insertion order; searches take the first match.
    std::vector<std::unique_ptr<dzMenuCell>> cells;
    bool wrapColumns = false;
    bool wrapRows = false;
    // A disabled menu ignores every control and mouse event and lets it pass.
    bool enabled = true;
    // Stops the propagation of every control and of mouse down, up and move
    // the enabled menu receives.
    bool swallowEvents = false;
    bool useFixedPriority = false;
    int32_t fixedPriority = 0;
    dzMenuCell* currentCell = nullptr;
    // The largest column and row of any cell ever added; never lowered.
    int32_t maxColumn = 0;
    int32_t maxRow = 0;
    bool mouseButtonDown = false;
    // The pressed state of the last confirm this menu handled.
    bool confirmHeld = false;
    engine::EventListenerCustom* controlListener = nullptr;
    // Called on a back release when no back item is set.
    std::function<void()> onBack;
    dzMenuItem* backItem = nullptr;

    // Shared by every menu: the pressed state of the last back control an
    // enabled menu handled.
    static bool backHeld;

private:
    // Runs the move search for a move control (4 to 7).
    void moveSelection(int32_t control);
    void selectCellRecord(dzMenuCell* cell);
    dzMenuCell* findCell(const dzMenuItem* item) const;
    // The child at index as a visible, enabled item, or null.
    dzMenuItem* mouseCandidate(int index) const;
    bool acceptsMouse() const;
    // The mouse event when this menu answers the mouse (stopped here when it
    // swallows); null when it does not.
    engine::EventMouse* claimMouse(engine::Event* event);
    void removeListeners();

    engine::EventListenerMouse* _mouseListener = nullptr;
    // A back press was handled by this menu since its last back release.
    bool _backPressSeen = false;
};
