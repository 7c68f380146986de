/*
 * Turns a grid of cells into selection changes and activations from controls and the mouse. Cells
 * live in the cells vector and point at child items, and currentCell marks the selected one.
 * removeChild, removeAllChildrenWithCleanup and removeItem keep both from pointing at a removed
 * item. onEnter creates and registers the control and mouse listeners, which route into
 * handleControl and the four mouse handlers; onExit and the destructor remove them. Handlers
 * retain the menu and the item they act on for the length of a call, since callbacks may remove
 * either.
 */
#include "game/ui/dzMenu.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventMouse.h"
#include "engine/foundation/Log.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/ui/dzMenuItem.h"
#include "game/ui/dzRetainScope.h"

#include <algorithm>

bool dzMenu::backHeld = false;

namespace {

// Relies on the four move codes being consecutive, from right (4) to down (7).
bool isMoveControl(int32_t control)
{
    return control >= kDzControlMenuRight && control <= kDzControlMenuDown;
}

} // namespace

dzMenu* dzMenu::create()
{
    auto* menu = new dzMenu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

dzMenu::~dzMenu()
{
    // Fixed-priority listeners belong to no node: they must not outlive the menu.
    removeListeners();
}

bool dzMenu::init()
{
    return Node::init();
}

void dzMenu::onEnter()
{
    Node::onEnter();
    // A fresh pair is made on each enter, since onExit removes and forgets the previous ones.
    controlListener = engine::EventListenerCustom::create(
        kDzControlEventName, [this](engine::EventCustom* event) { handleControl(event); });
    _mouseListener = enableMouse();
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (useFixedPriority) {
        dispatcher->addEventListenerWithFixedPriority(controlListener, fixedPriority);
        dispatcher->addEventListenerWithFixedPriority(_mouseListener, fixedPriority);
    } else {
        dispatcher->addEventListenerWithSceneGraphPriority(controlListener, this);
        dispatcher->addEventListenerWithSceneGraphPriority(_mouseListener, this);
    }
}

void dzMenu::onExit()
{
    Node::onExit();
    removeListeners();
}

void dzMenu::removeListeners()
{
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // Without a dispatcher nothing can be removed, and the pointers stay as they are.
    if (!dispatcher) {
        return;
    }
    if (controlListener) {
        dispatcher->removeEventListener(controlListener);
        controlListener = nullptr;
    }
    if (_mouseListener) {
        dispatcher->removeEventListener(_mouseListener);
        _mouseListener = nullptr;
    }
    // Also drops any other listener registered against this node; the false leaves its children's
    // listeners alone.
    dispatcher->removeEventListenersForTarget(this, false);
}

void dzMenu::removeChild(engine::Node* child, bool cleanup)
{
    // Only items own cells; other children are removed without touching the grid.
    if (auto* item = dynamic_cast<dzMenuItem*>(child)) {
        removeItem(item);
    }
    Node::removeChild(child, cleanup);
}

void dzMenu::removeAllChildrenWithCleanup(bool cleanup)
{
    // Unselected before the cells go, so the item's unselect callback still runs; maxColumn and
    // maxRow keep their values.
    if (currentCell && currentCell->item) {
        currentCell->item->unselect();
    }
    currentCell = nullptr;
    backItem = nullptr;
    cells.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void dzMenu::addItem(dzMenuItem* item, const std::vector<dzMenuCellPosition>& positions)
{
    if (!item) {
        engine::logMessage("dzMenu: a null item cannot be added");
        return;
    }
    addChild(item, 0);
    addCells(item, positions);
}

void dzMenu::addCells(dzMenuItem* item, const std::vector<dzMenuCellPosition>& positions)
{
    for (const dzMenuCellPosition& position : positions) {
        cells.push_back(std::make_unique<dzMenuCell>(dzMenuCell { position.column, position.row, item }));
        dzMenuCell* cell = cells.back().get();
        maxColumn = std::max(maxColumn, position.column);
        maxRow = std::max(maxRow, position.row);
        // A cell takes the selection only while no cell is current. For example, an item added
        // with cells (0,0) and (1,0): its first cell becomes current, and the second sees
        // alreadyCurrent and leaves it there.
        const bool takesSelection = cells.size() == 1 || !currentCell;
        const bool alreadyCurrent = currentCell && currentCell->item == item;
        // A disabled item is passed over, so the first cell of the next enabled item added takes
        // the selection.
        if (takesSelection && item && !alreadyCurrent && !item->isDisabled()) {
            if (currentCell && currentCell->item) {
                currentCell->item->unselect();
            }
            currentCell = cell;
            item->selectSilently();
        }
    }
}

void dzMenu::removeItem(dzMenuItem* item)
{
    bool wasCurrent = false;
    // One pass removes every cell of the item and notes, by address only, whether the current cell
    // was among them before the cell is freed.
    std::erase_if(cells, [this, item, &wasCurrent](const std::unique_ptr<dzMenuCell>& cell) {
        if (cell->item != item) {
            return false;
        }
        wasCurrent = wasCurrent || cell.get() == currentCell;
        return true;
    });
    // The back item would dangle once its node goes.
    if (backItem == item) {
        backItem = nullptr;
    }
    if (wasCurrent) {
        currentCell = nullptr;
        // Unselected after its cells are gone, so its callback runs with no cell current.
        item->unselect();
    }
}

dzMenuCell* dzMenu::findCell(const dzMenuItem* item) const
{
    for (const auto& cell : cells) {
        if (cell->item == item) {
            return cell.get();
        }
    }
    return nullptr;
}

void dzMenu::selectCellRecord(dzMenuCell* cell)
{
    // Refusing the current cell keeps a repeated select from firing the item's unselect and select
    // callbacks again.
    if (!cell || cell == currentCell || !cell->item || cell->item->isDisabled()) {
        return;
    }
    if (currentCell && currentCell->item) {
        currentCell->item->unselect();
    }
    currentCell = cell;
    cell->item->select();
}

void dzMenu::selectItem(dzMenuItem* item)
{
    if (item) {
        selectCellRecord(findCell(item));
    }
}

void dzMenu::selectCell(dzMenuCellPosition position)
{
    for (const auto& cell : cells) {
        if (cell->column == position.column && cell->row == position.row) {
            selectCellRecord(cell.get());
            return;
        }
    }
}

void dzMenu::setBackItem(dzMenuItem* item)
{
    // A null item is accepted and clears the back item.
    if (item && !findCell(item)) {
        engine::logMessage(
            "dzMenu: the back item %p owns no cell of this menu; not set", static_cast<void*>(item));
        return;
    }
    backItem = item;
}

// Steps from the current cell along one axis and selects the first cell found. Without wrapping it
// steps over empty positions, disabled items and other cells of the same item. Example: columns 0
// to 3, current (0,0), right pressed, (1,0) empty and (2,0) held by another item. Probe 1 selects
// nothing and the loop goes on; probe 2 selects the other item, and the changed item ends the
// loop.
void dzMenu::moveSelection(int32_t control)
{
    if (!currentCell || !currentCell->item) {
        return;
    }
    const bool columns = control == kDzControlMenuRight || control == kDzControlMenuLeft;
    const int32_t step = (control == kDzControlMenuRight || control == kDzControlMenuUp) ? 1 : -1;
    const bool wraps = columns ? wrapColumns : wrapRows;
    const int32_t axisMax = columns ? maxColumn : maxRow;
    dzMenuItem* start = currentCell->item;
    dzMenuCellPosition probe { currentCell->column, currentCell->row };
    // A reference into probe, so the step and the wrap below move only the chosen axis.
    int32_t& coordinate = columns ? probe.column : probe.row;
    for (;;) {
        coordinate += step;
        // An axis whose maximum is 0 admits only the coordinate 0.
        if ((maxColumn == 0 && probe.column != 0) || (maxRow == 0 && probe.row != 0)) {
            return;
        }
        if (wraps) {
            // Wrapping example: with maxColumn 3, moving right from column 3 gives 4, which
            // becomes 0.
            if (coordinate > axisMax) {
                coordinate = 0;
            } else if (coordinate < 0) {
                coordinate = axisMax;
            }
        }
        selectCell(probe);
        // With wrapping a move tries exactly one cell.
        if (wrapColumns || wrapRows) {
            return;
        }
        // Without wrapping the search ends after trying a coordinate at or past the edge it moves
        // towards (0 or the axis maximum).
        if (step > 0 ? coordinate >= axisMax : coordinate <= 0) {
            return;
        }
        // A cell of another item ends the search, and so does a current cell lost in a callback;
        // landing on the same item's other cell goes on.
        if (!currentCell || currentCell->item != start) {
            return;
        }
    }
}

void dzMenu::handleControl(engine::EventCustom* event)
{
    if (!enabled || !event) {
        return;
    }
    // Stopped before any other check, so a swallowing menu also takes controls it then ignores.
    if (swallowEvents) {
        event->stopPropagation();
    }
    const auto* input = static_cast<const dzControlInput*>(event->getUserData());
    if (!input) {
        return;
    }
    const int32_t control = input->control;
    // While a back press is held anywhere, only back gets through, so moves and confirms cannot
    // act under it.
    if (backHeld && control != kDzControlBack) {
        return;
    }
    // Retained for the whole call, since an activation may remove this menu from its parent.
    const dzRetainScope keep(this);

    if (isMoveControl(control)) {
        if (!input->pressed || !currentCell || !currentCell->item) {
            return;
        }
        dzMenuItem* before = currentCell->item;
        const dzRetainScope keepBefore(before);
        const bool wasPressed = before->isPressed();
        if (getChildrenCount() >= 2) {
            moveSelection(control);
        }
        // The unselect of a widget resets its image; the held item keeps its pressed look.
        if (wasPressed && !before->isDisabled() && before->isVisible()) {
            before->setPressed(true);
        }
        return;
    }

    if (control == kDzControlBack) {
        // Trace: the press sets backHeld and _backPressSeen and presses the back item. The release
        // clears both, and because the old _backPressSeen was true the item activates or onBack
        // runs.
        backHeld = input->pressed;
        const bool pressSeen = _backPressSeen;
        _backPressSeen = input->pressed;
        if (input->pressed) {
            // The press only selects and presses the back item; it acts on the release.
            if (backItem) {
                selectItem(backItem);
                backItem->setPressed(true);
            }
            return;
        }
        // A release whose press went to another menu (or opened this one) is not ours.
        if (!pressSeen) {
            return;
        }
        if (backItem) {
            dzMenuItem* item = backItem;
            const dzRetainScope keepItem(item);
            item->setPressed(false);
            item->activate();
        } else if (onBack) {
            // The callback may replace itself: run a copy.
            const std::function<void()> back = onBack;
            back();
        }
        return;
    }

    if (control == kDzControlConfirm) {
        // The same press-then-release rule as back, kept in confirmHeld, which the mouse move
        // handler also reads.
        const bool pressSeen = confirmHeld;
        confirmHeld = input->pressed;
        // confirmHeld is updated before this check, so it follows every confirm even when nothing
        // is selected.
        if (!currentCell || !currentCell->item) {
            return;
        }
        dzMenuItem* item = currentCell->item;
        if (input->pressed) {
            item->setPressed(true);
            return;
        }
        if (!pressSeen) {
            return;
        }
        const dzRetainScope keepItem(item);
        // The item activates whether or not it still looks pressed; only the recorded press
        // matters.
        if (item->isPressed()) {
            item->setPressed(false);
        }
        item->activate();
    }
}

engine::EventListenerMouse* dzMenu::enableMouse()
{
    // Returned unregistered; onEnter adds it with the same priority scheme as the control
    // listener.
    engine::EventListenerMouse* listener = engine::EventListenerMouse::create();
    listener->onMouseDown = [this](engine::Event* event) { onMouseDown(event); };
    listener->onMouseUp = [this](engine::Event* event) { onMouseUp(event); };
    listener->onMouseMove = [this](engine::Event* event) { onMouseMove(event); };
    listener->onMouseScroll = [this](engine::Event* event) { onMouseScroll(event); };
    return listener;
}

bool dzMenu::acceptsMouse() const
{
    return getChildrenCount() > 0 && enabled && !backHeld;
}

engine::EventMouse* dzMenu::claimMouse(engine::Event* event)
{
    if (!acceptsMouse()) {
        return nullptr;
    }
    if (swallowEvents) {
        event->stopPropagation();
    }
    return static_cast<engine::EventMouse*>(event);
}

dzMenuItem* dzMenu::mouseCandidate(int index) const
{
    // A callback may have removed children during the walk.
    if (index < 0 || index >= getChildrenCount()) {
        return nullptr;
    }
    auto* item = dynamic_cast<dzMenuItem*>(getChildren().at(static_cast<std::size_t>(index)));
    if (!item || !item->isVisible() || item->isDisabled()) {
        return nullptr;
    }
    return item;
}

void dzMenu::onMouseDown(engine::Event* event)
{
    // Set before the accept check, so a press the menu refuses still marks the button as down for
    // move and scroll.
    mouseButtonDown = true;
    engine::EventMouse* mouse = claimMouse(event);
    if (!mouse) {
        return;
    }
    const dzRetainScope keep(this);
    // Walks from the last child to the first, and the first item whose press test succeeds takes
    // the press.
    for (int i = getChildrenCount() - 1; i >= 0; --i) {
        dzMenuItem* item = mouseCandidate(i);
        if (item && item->hitTestPress(mouse)) {
            const dzRetainScope keepItem(item);
            if (!item->isSelected()) {
                selectItem(item);
            }
            item->setPressed(true);
            return;
        }
    }
}

void dzMenu::onMouseMove(engine::Event* event)
{
    engine::EventMouse* mouse = claimMouse(event);
    if (!mouse) {
        return;
    }
    const dzRetainScope keep(this);
    // Every candidate is tested, not only the first hit, so items the cursor has left let go of
    // their press.
    for (int i = getChildrenCount() - 1; i >= 0; --i) {
        dzMenuItem* item = mouseCandidate(i);
        if (!item) {
            continue;
        }
        if (item->hitTestHover(mouse)) {
            selectItem(item);
            // Holding the mouse button or confirm while moving onto an item carries the pressed
            // look onto it.
            if (mouseButtonDown || confirmHeld) {
                item->setPressed(true);
            }
        } else if (item->isPressed() && !confirmHeld) {
            item->setPressed(false);
        }
    }
}

void dzMenu::onMouseUp(engine::Event* event)
{
    // Cleared before the accept check, so a release is recorded even when the menu refuses it.
    mouseButtonDown = false;
    engine::EventMouse* mouse = claimMouse(event);
    if (!mouse) {
        return;
    }
    const dzRetainScope keep(this);
    dzMenuItem* target = nullptr;
    for (int i = getChildrenCount() - 1; i >= 0; --i) {
        dzMenuItem* item = mouseCandidate(i);
        // Only selected items are let go and tested for the release.
        if (!item || !item->isSelected()) {
            continue;
        }
        if (item->isPressed()) {
            item->setPressed(false);
        }
        // Later hits overwrite earlier ones, so with several hits the one at the lowest child
        // index is activated.
        if (item->hitTestPress(mouse)) {
            target = item;
        }
    }
    if (target) {
        const dzRetainScope keepTarget(target);
        target->activate();
    }
}

void dzMenu::onMouseScroll(engine::Event* event)
{
    // Scrolling is ignored while a mouse button is down.
    if (!acceptsMouse() || mouseButtonDown) {
        return;
    }
    const float amount = static_cast<engine::EventMouse*>(event)->getScrollY();
    if (amount == 0.0f || getChildrenCount() < 2 || !currentCell || !currentCell->item) {
        return;
    }
    const dzRetainScope keep(this);
    // A negative amount is the wheel turned away from the user: up.
    moveSelection(amount < 0.0f ? kDzControlMenuUp : kDzControlMenuDown);
}
