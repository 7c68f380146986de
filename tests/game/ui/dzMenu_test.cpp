/*
 * Tests dzMenu, a grid of items addressed by cell column and row that is driven by control events,
 * the mouse and the wheel. build creates one ProbeItem for each spec, placed by its first cell
 * with select and press sounds, then attaches the menu and clears the log and the recorder so that
 * only what a test causes is compared; current names the item of the current cell. The cases cover
 * grid moves and wrapping, the rule that confirm and back act on a release only after this menu
 * saw the press, the backHeld flag shared by all menus, swallowing, mouse and wheel handling, how
 * removed items are dropped, and listener lifetime. The last test checks that steady input
 * allocates nothing.
 */
#include "game/ui/dzMenu.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventMouse.h"
#include "game/ui/dzMenuItem.h"
#include "tests/support/CountingNew.h"
#include "tests/support/MenuStage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using engine::Vec2;
using Log = std::vector<std::string>;
using MouseType = engine::EventMouse::MouseEventType;

namespace {

constexpr const char* kSelectSound = "event:/Interface/buttonSelect";
constexpr const char* kPressSound = "event:/Interface/buttonPress";

// Positional initialisation sets cells first, then disabled, then visible, so { "off", { { 0, 0 }
// }, true } makes a disabled item.
struct ItemSpec {
    std::string name;
    std::vector<dzMenuCellPosition> cells;
    bool disabled = false;
    bool visible = true;
};

// Items are 20 x 20 design points, the item of cell (c, r) centred on
// (100 + 40c, 100 + 40r), so (90..110, 90..110) is the item of cell (0, 0).
Vec2 cellCentre(int column, int row)
{
    // For example, cell (1, 0) is centred on (140, 100), so its item covers x 130..150, y 90..110.
    return Vec2(100.0f + 40.0f * static_cast<float>(column), 100.0f + 40.0f * static_cast<float>(row));
}

class MenuTest : public ::testing::Test {
protected:
    dzMenu* build(const std::vector<ItemSpec>& specs, engine::Node* parent = nullptr)
    {
        dzMenu* menu = dzMenu::create();
        for (const ItemSpec& spec : specs) {
            // A spec without cells is positioned from a value-initialised cell position.
            const dzMenuCellPosition first = spec.cells.empty() ? dzMenuCellPosition {} : spec.cells.front();
            tvtest::ProbeItem* item = tvtest::ProbeItem::create(
                spec.name, &log, engine::Size(20.0f, 20.0f), cellCentre(first.column, first.row));
            item->setSelectSound(kSelectSound);
            item->setPressSound(kPressSound);
            item->setDisabled(spec.disabled);
            item->setVisible(spec.visible);
            items[spec.name] = item;
            menu->addItem(item, spec.cells);
        }
        (parent ? parent : stage.scene())->addChild(menu);
        // Cleared after attaching, which drops the entries from the first item's silent selection.
        log.clear();
        audio.clear();
        return menu;
    }

    static std::string current(const dzMenu* menu)
    {
        // Returns "none" when there is no current cell, or when it has no item.
        if (!menu->currentCell || !menu->currentCell->item) {
            return "none";
        }
        // The cast holds because build only adds ProbeItems.
        return static_cast<tvtest::ProbeItem*>(menu->currentCell->item)->name();
    }

    // A fixed-priority listener of the control event writing `name` to the log.
    void listenToControls(const std::string& name, int priority)
    {
        // In the swallowing case the listener at -99 still hears while the one at 1 does not, so
        // -99 runs before the menu and 1 after it.
        stage.dispatcher()->addEventListenerWithFixedPriority(
            engine::EventListenerCustom::create(
                kDzControlEventName, [this, name](engine::EventCustom*) { log.push_back(name); }),
            priority);
    }

    tvtest::MenuStage stage;
    tvtest::AudioRecorder audio;
    std::map<std::string, tvtest::ProbeItem*> items;
    Log log;
};

TEST_F(MenuTest, TheFirstEnabledItemIsSelectedSilentlyAndKeepsTheSelection)
{
    // The disabled item in cell (0, 0) is passed over, so "a" becomes current silently; b's cell
    // (2, 3) sets both maxColumn and maxRow.
    dzMenu* menu = build({ { "off", { { 0, 0 } }, true }, { "a", { { 1, 0 } } }, { "b", { { 2, 3 } } } });
    EXPECT_EQ(current(menu), "a");
    EXPECT_TRUE(items["a"]->isSelected());
    EXPECT_FALSE(items["b"]->isSelected());
    EXPECT_EQ(menu->maxColumn, 2);
    EXPECT_EQ(menu->maxRow, 3);
    EXPECT_EQ(menu->cells.size(), 3u);
    EXPECT_TRUE(audio.calls.empty());
}

TEST_F(MenuTest, MovesSkipGapsAndDisabledItemsAndStopAtTheEdge)
{
    struct Case {
        const char* name;
        std::vector<ItemSpec> items;
        bool wrapColumns;
        bool wrapRows;
        const char* start;
        kDzControl control;
        const char* expected;
    };
    // In these cases Up moves toward higher rows, and without wrapping a move skips gaps and
    // disabled items in the same row or column but stops at the edge. Column -1 is reached by Left
    // from column 0 only when the menu has another column, and leaving it goes right only. With
    // wrapColumns set, a move tries just one cell, wrapping from the last column to the first, so
    // a gap or disabled item there leaves the selection unchanged.
    const Case cases[] = {
        { "right over a gap", { { "a", { { 0, 0 } } }, { "b", { { 2, 0 } } } }, false, false, "a",
            kDzControlMenuRight, "b" },
        { "right over a disabled item",
            { { "a", { { 0, 0 } } }, { "x", { { 1, 0 } }, true }, { "b", { { 2, 0 } } } }, false, false, "a",
            kDzControlMenuRight, "b" },
        { "left over a disabled item",
            { { "a", { { 0, 0 } } }, { "x", { { 1, 0 } }, true }, { "b", { { 2, 0 } } } }, false, false, "b",
            kDzControlMenuLeft, "a" },
        { "right from the last column", { { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } } }, false, false, "b",
            kDzControlMenuRight, "b" },
        { "nothing enabled before the edge", { { "a", { { 0, 0 } } }, { "x", { { 1, 0 } }, true } }, false,
            false, "a", kDzControlMenuRight, "a" },
        { "up in a single row", { { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } } }, false, false, "a",
            kDzControlMenuUp, "a" },
        { "down in a single row", { { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } } }, false, false, "b",
            kDzControlMenuDown, "b" },
        { "up over a gap", { { "a", { { 0, 0 } } }, { "b", { { 0, 2 } } } }, false, false, "a",
            kDzControlMenuUp, "b" },
        { "down to row 0", { { "a", { { 0, 0 } } }, { "b", { { 0, 2 } } } }, false, false, "b",
            kDzControlMenuDown, "a" },
        { "left from column 0 to column -1",
            { { "back", { { -1, 0 } } }, { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } } }, false, false, "a",
            kDzControlMenuLeft, "back" },
        { "left from column 1 stops at an empty column 0",
            { { "back", { { -1, 0 } } }, { "b", { { 1, 0 } } }, { "c", { { 0, 1 } } } }, false, false, "b",
            kDzControlMenuLeft, "b" },
        { "one column: -1 is never reached",
            { { "a", { { 0, 0 } } }, { "back", { { -1, 0 } } }, { "c", { { 0, 1 } } } }, false, false, "a",
            kDzControlMenuLeft, "a" },
        { "one column: -1 is left to the right",
            { { "a", { { 0, 0 } } }, { "back", { { -1, 0 } } }, { "c", { { 0, 1 } } } }, false, false, "back",
            kDzControlMenuRight, "a" },
        { "one column: no vertical move off column 0",
            { { "a", { { 0, 0 } } }, { "back", { { -1, 0 } } }, { "c", { { 0, 1 } } } }, false, false, "back",
            kDzControlMenuUp, "back" },
        { "wrap to the first column", { { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } }, { "c", { { 2, 0 } } } },
            true, false, "c", kDzControlMenuRight, "a" },
        { "wrap to the last column", { { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } }, { "c", { { 2, 0 } } } },
            true, false, "a", kDzControlMenuLeft, "c" },
        { "wrap tries one cell only", { { "a", { { 0, 0 } } }, { "c", { { 2, 0 } } } }, true, false, "a",
            kDzControlMenuRight, "a" },
        { "wrap stops at a disabled item",
            { { "a", { { 0, 0 } } }, { "x", { { 1, 0 } }, true }, { "c", { { 2, 0 } } } }, true, false, "a",
            kDzControlMenuRight, "a" },
        { "wrap rows", { { "a", { { 0, 0 } } }, { "b", { { 0, 1 } } } }, false, true, "b", kDzControlMenuUp,
            "a" },
        { "an invisible item can become current",
            { { "a", { { 0, 0 } } }, { "hidden", { { 1, 0 } }, false, false } }, false, false, "a",
            kDzControlMenuRight, "hidden" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items.clear();
        dzMenu* menu = build(c.items);
        menu->wrapColumns = c.wrapColumns;
        menu->wrapRows = c.wrapRows;
        // Sets the starting item directly; the assertion confirms that it took before the control
        // is sent.
        menu->selectItem(items[c.start]);
        ASSERT_EQ(current(menu), c.start);
        stage.control(c.control, true);
        EXPECT_EQ(current(menu), c.expected);
        // Releases never move.
        stage.control(c.control, false);
        EXPECT_EQ(current(menu), c.expected);
        // Detached so that the next case's menu is the only one listening.
        menu->removeFromParent();
    }
}

TEST_F(MenuTest, AnItemWithSeveralCellsIsSteppedThroughWithItsSoundAgain)
{
    dzMenu* menu = build({ { "wide", { { 0, 0 }, { 1, 0 } } }, { "b", { { 2, 0 } } } });
    stage.control(kDzControlMenuRight, true);
    EXPECT_EQ(current(menu), "b");
    // One Right press leaves wide's first cell for its second cell, selecting wide again with a
    // sound, and then continues on to b: two select sounds.
    EXPECT_EQ(log, (Log { "wide.unselect", "wide.select", "wide.unselect", "b.select" }));
    EXPECT_EQ(audio.played(), (Log { kSelectSound, kSelectSound }));
}

TEST_F(MenuTest, ASingleChildNeverMovesButConfirmsAndGoesBack)
{
    // One item spanning two cells: Right leaves currentCell on its first cell and logs nothing,
    // while Confirm and Back each press, release and activate the item.
    dzMenu* menu = build({ { "only", { { 0, 0 }, { 1, 0 } } } });
    menu->setBackItem(items["only"]);
    stage.control(kDzControlMenuRight, true);
    EXPECT_EQ(menu->currentCell, menu->cells[0].get());
    EXPECT_TRUE(log.empty());

    stage.tap(kDzControlConfirm);
    stage.tap(kDzControlBack);
    EXPECT_EQ(log,
        (Log { "only.pressed", "only.released", "only.activate", "only.pressed", "only.released",
            "only.activate" }));
}

TEST_F(MenuTest, ConfirmActivatesOnReleaseOnlyAfterThisMenuSawThePress)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } } });

    // A release whose press went elsewhere (a jump held into a board).
    stage.control(kDzControlConfirm, false);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(audio.calls.empty());

    stage.control(kDzControlConfirm, true);
    // confirmHeld is set by the press and cleared by the release, which alone activates the item
    // and plays the press sound.
    EXPECT_TRUE(menu->confirmHeld);
    stage.control(kDzControlConfirm, false);
    EXPECT_FALSE(menu->confirmHeld);
    EXPECT_EQ(log, (Log { "a.pressed", "a.released", "a.activate" }));
    EXPECT_EQ(audio.played(), (Log { kPressSound }));

    // A second release is not another press.
    log.clear();
    stage.control(kDzControlConfirm, false);
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, AMoveWithConfirmHeldKeepsTheOldItemPressedAndActivatesTheNewOne)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } } });
    stage.control(kDzControlConfirm, true);
    stage.control(kDzControlMenuRight, true);
    EXPECT_EQ(current(menu), "b");
    EXPECT_TRUE(items["a"]->isPressed());
    stage.control(kDzControlConfirm, false);
    // The release activates b, the item current at that moment, although the press began on a.
    EXPECT_EQ(log, (Log { "a.pressed", "a.unselect", "b.select", "a.pressed", "b.activate" }));
}

TEST_F(MenuTest, BackActsOnReleaseOnlyAfterThisMenuSawThePress)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "back", { { 1, 0 } } } });
    menu->setBackItem(items["back"]);

    stage.control(kDzControlBack, false);
    EXPECT_TRUE(log.empty());

    // A Back press moves the selection to the back item with its select sound and presses it;
    // backHeld is a static member of dzMenu, so every menu sees it.
    stage.control(kDzControlBack, true);
    EXPECT_TRUE(dzMenu::backHeld);
    EXPECT_EQ(current(menu), "back");
    EXPECT_TRUE(items["back"]->isPressed());
    EXPECT_EQ(audio.played(), (Log { kSelectSound }));
    // The release activates the back item, which adds the press sound.
    stage.control(kDzControlBack, false);
    EXPECT_FALSE(dzMenu::backHeld);
    EXPECT_EQ(log, (Log { "a.unselect", "back.select", "back.pressed", "back.released", "back.activate" }));
    EXPECT_EQ(audio.played(), (Log { kSelectSound, kPressSound }));
}

TEST_F(MenuTest, WithoutABackItemTheReleaseCallsOnBackIfSet)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } } });
    // With no back item and no onBack, a full tap logs nothing and leaves backHeld cleared.
    stage.tap(kDzControlBack);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(dzMenu::backHeld);

    int backs = 0;
    menu->onBack = [&backs] { ++backs; };
    // onBack runs only on a release that follows a press this menu saw: the first lone release
    // does nothing, and neither does the press itself.
    stage.control(kDzControlBack, false);
    EXPECT_EQ(backs, 0);
    stage.control(kDzControlBack, true);
    EXPECT_EQ(backs, 0);
    stage.control(kDzControlBack, false);
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, APressThatOpensAMenuIsNotAnsweredByItsRelease)
{
    // Escape is back and pause: the round pauses on the press, the pause board
    // listens from the next dispatch and must not resume on the release.
    dzMenu* board = nullptr;
    // This listener at -99 builds the board while the Back press is being dispatched, so the board
    // never sees that press.
    stage.dispatcher()->addEventListenerWithFixedPriority(
        engine::EventListenerCustom::create(kDzControlEventName,
            [this, &board](engine::EventCustom* event) {
                const auto* input = static_cast<const dzControlInput*>(event->getUserData());
                if (input->control == kDzControlBack && input->pressed && !board) {
                    board = build({ { "resume", { { 0, 0 } } } });
                    board->setBackItem(items["resume"]);
                    board->onBack = [this] { log.push_back("onBack"); };
                }
            }),
        -99);
    stage.control(kDzControlBack, true);
    ASSERT_NE(board, nullptr);
    stage.step();
    stage.control(kDzControlBack, false);
    stage.control(kDzControlConfirm, false);
    // Neither release reaches the board's items or its onBack, because the board saw no press for
    // either control.
    EXPECT_TRUE(log.empty());

    stage.tap(kDzControlBack);
    // A full tap after the step works normally: press, release and activate the resume item.
    EXPECT_EQ(log, (Log { "resume.pressed", "resume.released", "resume.activate" }));
}

TEST_F(MenuTest, BackHeldBlocksEveryOtherControlAndTheMouseInEveryMenu)
{
    // The second menu sits under a node raised by 200, so its item "d" covers x 130..150, y
    // 290..310, and (140, 300) lies over it.
    dzMenu* first = build({ { "a", { { 0, 0 } } }, { "back", { { 1, 0 } } } });
    first->setBackItem(items["back"]);
    engine::Node* other = engine::Node::create();
    other->setPosition(0.0f, 200.0f);
    stage.scene()->addChild(other);
    dzMenu* second = build({ { "c", { { 0, 0 } } }, { "d", { { 1, 0 } } } }, other);

    stage.control(kDzControlBack, true);
    // Cleared after the Back press, so the log can show that nothing that follows reached either
    // menu.
    log.clear();
    stage.control(kDzControlMenuRight, true);
    stage.control(kDzControlConfirm, true);
    stage.mouseMove(Vec2(140.0f, 300.0f));
    stage.mouseDown(Vec2(140.0f, 300.0f));
    stage.mouseUp(Vec2(140.0f, 300.0f));
    EXPECT_EQ(current(second), "c");
    EXPECT_TRUE(log.empty());

    // Releasing Back clears backHeld; the first menu keeps the back item that the press selected,
    // and the second menu moves again.
    stage.control(kDzControlBack, false);
    EXPECT_FALSE(dzMenu::backHeld);
    EXPECT_EQ(current(first), "back");
    stage.control(kDzControlMenuRight, true);
    EXPECT_EQ(current(second), "d");
}

TEST_F(MenuTest, ASwallowingMenuHidesControlsFromListenersBehindIt)
{
    struct Case {
        const char* name;
        bool swallow;
        bool enabled;
        Log heard;
    };
    // Only a menu that is both swallowing and enabled stops the dispatch, hiding the event from
    // the listener at 1; control returns whether the dispatch stopped.
    const Case cases[] = {
        { "swallowing", true, true, { "fixed -99" } },
        { "passing on", false, true, { "fixed -99", "fixed 1" } },
        { "disabled and swallowing", true, false, { "fixed -99", "fixed 1" } },
    };
    listenToControls("fixed -99", -99);
    listenToControls("fixed 1", 1);
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } } });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->swallowEvents = c.swallow;
        menu->enabled = c.enabled;
        // A code the menu ignores is swallowed all the same.
        for (const kDzControl code : { kDzControlMenuRight, kDzControlRestart }) {
            log.clear();
            const bool stopped = stage.control(code, true);
            EXPECT_EQ(stopped, c.swallow && c.enabled);
            // Removes the items' own lines, which contain a dot, so that only the listener names
            // are compared.
            std::erase_if(log, [](const std::string& line) { return line.find('.') != std::string::npos; });
            EXPECT_EQ(log, c.heard);
        }
    }
}

TEST_F(MenuTest, ADisabledMenuIgnoresControlsAndTheMouse)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } } });
    // A disabled menu ignores the control, the tap, the mouse and the wheel: "a" stays current and
    // nothing is logged.
    menu->enabled = false;
    stage.control(kDzControlMenuRight, true);
    stage.tap(kDzControlConfirm);
    stage.mouseMove(cellCentre(1, 0));
    stage.mouseDown(cellCentre(1, 0));
    stage.mouseUp(cellCentre(1, 0));
    stage.scroll(-1.0f);
    EXPECT_EQ(current(menu), "a");
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, MousePressOnAnEdgePixelSelectsPressesAndActivatesOnRelease)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } } });
    // b covers x 130..150, y 90..110.
    const Vec2 corners[] = { Vec2(150.0f, 110.0f), Vec2(130.0f, 90.0f) };
    for (const Vec2& corner : corners) {
        menu->selectItem(items["a"]);
        log.clear();
        audio.clear();
        stage.mouseDown(corner);
        // mouseButtonDown is true only between the down and the up.
        EXPECT_TRUE(menu->mouseButtonDown);
        EXPECT_EQ(current(menu), "b");
        stage.mouseUp(corner);
        EXPECT_FALSE(menu->mouseButtonDown);
        EXPECT_EQ(log, (Log { "a.unselect", "b.select", "b.pressed", "b.released", "b.activate" }));
        EXPECT_EQ(audio.played(), (Log { kSelectSound, kPressSound }));
    }

    log.clear();
    // Half a point beyond b's right edge a press hits nothing.
    stage.mouseDown(Vec2(150.5f, 100.0f));
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, MouseReleaseAwayFromTheItemOnlyClearsThePressedLook)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } } });
    stage.mouseDown(cellCentre(0, 0));
    // A release away from every item clears the pressed look but does not activate.
    stage.mouseUp(Vec2(400.0f, 400.0f));
    EXPECT_EQ(log, (Log { "a.pressed", "a.released" }));

    // A release over the selected item activates it wherever the press began.
    log.clear();
    stage.mouseDown(Vec2(400.0f, 400.0f));
    stage.mouseUp(cellCentre(0, 0));
    EXPECT_EQ(log, (Log { "a.activate" }));
    EXPECT_EQ(current(menu), "a");
}

TEST_F(MenuTest, HoverSelectsEnabledVisibleItemsAndDragPressesWhatIsUnderTheCursor)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } }, { "off", { { 2, 0 } }, true },
        { "hidden", { { 3, 0 } }, false, false } });
    stage.mouseMove(cellCentre(1, 0));
    // A second move over the same item changes nothing: a single select sound.
    stage.mouseMove(cellCentre(1, 0));
    EXPECT_EQ(current(menu), "b");
    EXPECT_EQ(audio.played(), (Log { kSelectSound }));

    // The disabled and the hidden item are never selected by hover, and neither is pressed or
    // activated by the button.
    stage.mouseMove(cellCentre(2, 0));
    stage.mouseMove(cellCentre(3, 0));
    stage.mouseDown(cellCentre(2, 0));
    stage.mouseUp(cellCentre(3, 0));
    EXPECT_EQ(current(menu), "b");
    EXPECT_EQ(log, (Log { "a.unselect", "b.select" }));

    log.clear();
    // Dragging with the button held moves the selection under the cursor, releases b and presses
    // a; the release over a then activates it.
    stage.mouseDown(cellCentre(1, 0));
    stage.mouseMove(cellCentre(0, 0));
    EXPECT_EQ(current(menu), "a");
    EXPECT_TRUE(items["a"]->isPressed());
    EXPECT_FALSE(items["b"]->isPressed());
    stage.mouseUp(cellCentre(0, 0));
    EXPECT_EQ(log,
        (Log {
            "b.pressed", "b.released", "b.unselect", "a.select", "a.pressed", "a.released", "a.activate" }));
}

TEST_F(MenuTest, MouseDownUpAndMoveAreSwallowedButTheWheelIsNot)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "b", { { 0, 1 } } } });
    menu->swallowEvents = true;
    // Move, down and up are reported as stopped even over no item at (500, 500); the wheel never
    // is, and a menu that does not swallow lets a move pass.
    EXPECT_TRUE(stage.mouseMove(Vec2(500.0f, 500.0f)));
    EXPECT_TRUE(stage.mouseDown(Vec2(500.0f, 500.0f)));
    EXPECT_TRUE(stage.mouseUp(Vec2(500.0f, 500.0f)));
    EXPECT_FALSE(stage.scroll(-1.0f));
    menu->swallowEvents = false;
    EXPECT_FALSE(stage.mouseMove(Vec2(500.0f, 500.0f)));
}

TEST_F(MenuTest, TheWheelMovesUpAndDownButNotWhileAButtonIsHeld)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "b", { { 0, 1 } } }, { "c", { { 0, 2 } } } });
    struct Step {
        float amount;
        bool buttonHeld;
        const char* expected;
    };
    // A negative amount moves one row toward higher rows (even -3 moves only b to c), zero does
    // nothing, and a positive amount moves back one row unless mouseButtonDown is set.
    const Step steps[] = {
        { -1.0f, false, "b" },
        { -3.0f, false, "c" },
        { 0.0f, false, "c" },
        { 1.0f, true, "c" },
        { 1.0f, false, "b" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.amount);
        menu->mouseButtonDown = step.buttonHeld;
        stage.scroll(step.amount);
        EXPECT_EQ(current(menu), step.expected);
    }
}

TEST_F(MenuTest, RemovingTheCurrentItemLeavesNoSelectionUntilHoverOrSelectItem)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } }, { "c", { { 2, 0 } } } });
    // Retained so that a can still be checked after removeChild cleans it up.
    items["a"]->retain();
    menu->removeChild(items["a"], true);
    EXPECT_FALSE(items["a"]->isSelected());
    EXPECT_EQ(current(menu), "none");
    EXPECT_EQ(menu->cells.size(), 2u);
    // maxColumn stays 2, since c still occupies column 2.
    EXPECT_EQ(menu->maxColumn, 2);
    items["a"]->release();

    // With no current cell, Right and Confirm do nothing; a hover over c selects it, and Left then
    // moves from there to b.
    stage.control(kDzControlMenuRight, true);
    stage.tap(kDzControlConfirm);
    EXPECT_EQ(current(menu), "none");

    stage.mouseMove(cellCentre(2, 0));
    EXPECT_EQ(current(menu), "c");
    stage.control(kDzControlMenuLeft, true);
    EXPECT_EQ(current(menu), "b");
}

TEST_F(MenuTest, ItemsLeavingWithTheirNodesTakeTheirCellsAndTheBackItemAlong)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "back", { { 1, 0 } } } });
    menu->setBackItem(items["back"]);
    // Detaching the back item from its parent clears backItem, so a later Back tap logs nothing.
    items["back"]->removeFromParent();
    EXPECT_EQ(menu->backItem, nullptr);
    stage.step();
    stage.tap(kDzControlBack);
    EXPECT_EQ(log, Log {});

    // Removing every child empties the cells and the current cell; the controls, tap and hover
    // that follow must then touch no removed item.
    menu->removeAllChildren();
    EXPECT_TRUE(menu->cells.empty());
    EXPECT_EQ(menu->currentCell, nullptr);
    stage.step();
    stage.control(kDzControlMenuRight, true);
    stage.tap(kDzControlConfirm);
    stage.mouseMove(cellCentre(0, 0));
}

TEST_F(MenuTest, ABackItemWithoutACellIsRefused)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } } });
    tvtest::ProbeItem* stranger = tvtest::ProbeItem::create("stranger", &log);
    // An item that was never added with cells is refused as back item.
    menu->setBackItem(stranger);
    EXPECT_EQ(menu->backItem, nullptr);
}

TEST_F(MenuTest, ListenersComeWithEnterAndGoWithExitAlsoAtAFixedPriority)
{
    // Runs with the default listener priority and with a fixed priority of 5.
    for (const bool fixed : { false, true }) {
        SCOPED_TRACE(fixed);
        items.clear();
        dzMenu* menu = dzMenu::create();
        menu->useFixedPriority = fixed;
        menu->fixedPriority = 5;
        tvtest::ProbeItem* a
            = tvtest::ProbeItem::create("a", &log, engine::Size(20.0f, 20.0f), cellCentre(0, 0));
        tvtest::ProbeItem* b
            = tvtest::ProbeItem::create("b", &log, engine::Size(20.0f, 20.0f), cellCentre(1, 0));
        menu->addItem(a, { { 0, 0 } });
        menu->addItem(b, { { 1, 0 } });
        // The extra reference keeps the menu alive while it is out of the scene between phases.
        menu->retain();
        stage.scene()->addChild(menu);
        EXPECT_NE(menu->controlListener, nullptr);
        stage.control(kDzControlMenuRight, true);
        EXPECT_EQ(current(menu), "b");

        menu->removeFromParent();
        // Leaving the scene removes the listener, so the control and hover sent meanwhile leave
        // "b" current; adding the menu again registers it anew.
        EXPECT_EQ(menu->controlListener, nullptr);
        stage.control(kDzControlMenuLeft, true);
        stage.mouseMove(cellCentre(0, 0));
        EXPECT_EQ(current(menu), "b");

        stage.scene()->addChild(menu);
        stage.control(kDzControlMenuLeft, true);
        EXPECT_EQ(current(menu), "a");
        menu->removeFromParent();
        menu->release();
        stage.step();
    }
}

// Counts its hit tests.
class CountingItem : public dzMenuItem {
public:
    // Sized like build's items, but with no log or sounds; it only counts hit tests.
    static CountingItem* create(const Vec2& position)
    {
        auto* item = new CountingItem();
        item->init();
        item->setContentSize(engine::Size(20.0f, 20.0f));
        item->setPosition(position);
        item->autorelease();
        return item;
    }
    bool hitTestHover(engine::EventMouse* event) override
    {
        ++tests;
        return dzMenuItem::hitTestHover(event);
    }
    bool hitTestPress(engine::EventMouse* event) override
    {
        ++tests;
        return dzMenuItem::hitTestPress(event);
    }
    int tests = 0;
};

TEST_F(MenuTest, AMouseMoveTestsEachChildAtMostOnce)
{
    dzMenu* menu = dzMenu::create();
    std::vector<CountingItem*> counted;
    for (int column = 0; column < 4; ++column) {
        counted.push_back(CountingItem::create(cellCentre(column, 0)));
        menu->addItem(counted.back(), { { column, 0 } });
    }
    // A plain child with no cell must not change the count of tests made on items.
    menu->addChild(engine::Node::create());
    stage.scene()->addChild(menu);
    // Each move, whether over an item or over nothing, tests each item exactly once; the last
    // point changes nothing, so the hover at cell (0, 0) leaves counted[0] current.
    for (const Vec2& point : { cellCentre(2, 0), cellCentre(0, 0), Vec2(500.0f, 500.0f) }) {
        for (CountingItem* item : counted) {
            item->tests = 0;
        }
        stage.mouseMove(point);
        for (CountingItem* item : counted) {
            EXPECT_EQ(item->tests, 1);
        }
    }
    ASSERT_NE(menu->currentCell, nullptr);
    EXPECT_EQ(menu->currentCell->item, counted[0]);
}

TEST_F(MenuTest, SteadyMovesPressesAndHoversAllocateNothing)
{
    dzMenu* menu = build({ { "a", { { 0, 0 } } }, { "b", { { 1, 0 } } }, { "c", { { 2, 0 } } } });
    // With no sounds set, the counted loop measures only the menu's own handling.
    for (auto& [name, item] : items) {
        item->setSelectSound(nullptr);
        item->setPressSound(nullptr);
    }
    dzControlInput right { kDzControlMenuRight, true, -1 };
    dzControlInput left { kDzControlMenuLeft, true, -1 };
    dzControlInput confirm { kDzControlConfirm, true, -1 };
    engine::EventCustom event(kDzControlEventName);
    engine::EventMouse hover(MouseType::MOUSE_MOVE);
    hover.setCursorPosition(100.0f, 100.0f);
    engine::EventMouse press(MouseType::MOUSE_DOWN);
    press.setCursorPosition(100.0f, 100.0f);
    // One event object is reused, with its user data pointed at the given input.
    auto send = [&](dzControlInput& input) {
        event.setUserData(&input);
        stage.dispatcher()->dispatchEvent(&event);
    };
    // One move and one hover are made before counting, so first-time work falls outside the count;
    // the hover at (100, 100) makes "a" current again.
    send(right);
    stage.dispatcher()->dispatchEvent(&hover);

    // Reserved so that the entries logged inside the loop fit without the vector growing.
    log.reserve(64);
    log.clear();
    const long long calls = tvtest::countNewCalls([&] {
        // In each frame Right, Right, Left, Left go a, b, c, b, a, and the hover and press land on
        // a again, which is why "a" is current at the end.
        for (int frame = 0; frame < 30; ++frame) {
            send(right);
            send(right);
            send(left);
            send(left);
            send(confirm);
            stage.dispatcher()->dispatchEvent(&hover);
            stage.dispatcher()->dispatchEvent(&press);
            log.clear();
        }
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(current(menu), "a");
}

} // namespace
