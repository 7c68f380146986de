/*
 * Tests the multiplayer type screen and the versus number screen it pushes, both on a
 * dzMenuSceneController over a plain host node. The fixture records every onStart call as a Start
 * and counts onBack calls, so each test compares those records with what its taps should produce.
 * column reads the current cell of a screen's first dzMenu child. versusScreen checks whether the
 * controller's top screen is the versus screen.
 */
#include "game/frontend/dzMenuMultiplayerType.h"

#include "game/frontend/dzMenuVersusButtonSelect.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/widgets/dzNumberButton.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

// One recorded onStart call. The defaulted operator== lets whole vectors of calls be compared with
// EXPECT_EQ.
struct Start {
    int mode;
    int subMode;
    int number;
    bool operator==(const Start&) const = default;
};

// The multiplayer screens on a screen stack over a stand-in for the hub,
// which records what they report.
class MultiplayerMenusTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        host = Node::create();
        _scene->addChild(host);
        controller.init(host, 5);
        type = dzMenuMultiplayerType::create();
        ASSERT_NE(type, nullptr);
        controller.push(type);
        // The callbacks are set after the push. No test taps before SetUp returns, so they are in
        // place before any input.
        type->onStart = [this](kDzGameMode mode, kDzGameSubMode subMode, int number) {
            starts.push_back({ mode, subMode, number });
        };
        type->onBack = [this] { ++backs; };
        frame();
    }
    void TearDown() override
    {
        controller.clear();
        FrontEndTest::TearDown();
    }

    static dzMenu* menuOf(Node* screen)
    {
        for (Node* child : screen->getChildren()) {
            if (auto* menu = dynamic_cast<dzMenu*>(child)) {
                return menu;
            }
        }
        return nullptr;
    }
    int column(Node* screen) const
    {
        dzMenu* menu = menuOf(screen);
        // Returns -1 if the screen has no dzMenu child or its menu has no current cell.
        return menu && menu->currentCell ? menu->currentCell->column : -1;
    }
    dzMenuVersusButtonSelect* versusScreen() const
    {
        return dynamic_cast<dzMenuVersusButtonSelect*>(controller.top());
    }

    Node* host = nullptr;
    dzMenuSceneController controller;
    dzMenuMultiplayerType* type = nullptr;
    std::vector<Start> starts;
    int backs = 0;
};

TEST_F(MultiplayerMenusTest, TheTypeScreenOpensOnVersusWithoutWrapAndCoopStartsAtOnce)
{
    EXPECT_EQ(column(type), 1) << "versus";
    struct Move {
        kDzControl control;
        int column;
    };
    // Starting on column 1, Left gives 0, and Left again stays at 0. Right gives 1, then 2, and
    // Right again stays at 2: there is no wrap at either end.
    for (const Move& move : { Move { kDzControlMenuLeft, 0 }, Move { kDzControlMenuLeft, 0 },
             Move { kDzControlMenuRight, 1 }, Move { kDzControlMenuRight, 2 }, Move { kDzControlMenuRight, 2 } }) {
        tap(move.control);
        EXPECT_EQ(column(type), move.column);
    }
    tap(kDzControlConfirm);
    // Confirm on column 2 calls onStart at once with number 0. The controller count of 1 shows
    // that nothing was pushed.
    EXPECT_EQ(starts, (std::vector<Start> { { 3, 8, 0 } }));
    EXPECT_EQ(controller.count(), 1u) << "co-op asks for no number";
    tap(kDzControlBack);
    EXPECT_EQ(backs, 1);
}

TEST_F(MultiplayerMenusTest, VersusAsksForTheNumberAndBackReturnsToThePreviousSelection)
{
    // Confirm on the initial column, versus, pushes the number screen.
    tap(kDzControlConfirm);
    ASSERT_NE(versusScreen(), nullptr);
    frame();
    dzNumberButton* number = versusScreen()->numberButton;
    EXPECT_TRUE(number->isSelected());
    EXPECT_EQ(number->value, 10);
    // With the number button selected, Confirm starts with its value, 10.
    tap(kDzControlConfirm);
    EXPECT_EQ(starts, (std::vector<Start> { { 2, 6, 10 } }));

    // The back button, then the back control.
    tap(kDzControlMenuLeft);
    // Left reaches the back button, and Confirm on it pops to the type screen without calling
    // onBack. The type screen then shows versus current again.
    tap(kDzControlConfirm);
    EXPECT_EQ(controller.top(), type);
    frame();
    EXPECT_EQ(column(type), 1);
    EXPECT_EQ(backs, 0);
    tap(kDzControlConfirm);
    ASSERT_NE(versusScreen(), nullptr);
    frame();
    EXPECT_EQ(versusScreen()->numberButton->value, 10) << "a new screen starts at 10 again";
    // The two Ups change only this screen's number. Back pops the screen, and the value is not
    // kept.
    tap(kDzControlMenuUp);
    tap(kDzControlMenuUp);
    tap(kDzControlBack);
    EXPECT_EQ(controller.top(), type);
    EXPECT_EQ(backs, 0);
    frame();

    // A number changed on a fresh versus screen is the one that starts.
    tap(kDzControlConfirm);
    frame();
    // A fresh screen starts at 10, and four Downs lead to a start with 6: each Down lowers the
    // number by one, 10 − 4 = 6.
    for (int i = 0; i < 4; ++i) {
        tap(kDzControlMenuDown);
    }
    tap(kDzControlConfirm);
    EXPECT_EQ(starts.back(), (Start { 2, 6, 6 }));
}

TEST_F(MultiplayerMenusTest, ScreensWithoutCallbacksLogInsteadOfCalling)
{
    // With both callbacks cleared, each action that would call one writes a log line instead.
    type->onStart = nullptr;
    type->onBack = nullptr;
    tvtest::LogCapture log;
    tap(kDzControlBack);
    // Back selected the back button; co-operative is two to the right.
    tap(kDzControlMenuRight);
    tap(kDzControlMenuRight);
    // Confirm on column 2, co-op, reaches the start path, which now only logs.
    tap(kDzControlConfirm);
    EXPECT_EQ(log.count("no back callback"), 1);
    EXPECT_EQ(log.count("no start callback"), 1);
}

} // namespace
