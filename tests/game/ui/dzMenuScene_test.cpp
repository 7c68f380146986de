/*
 * Checks that a dzMenuScene added to a MenuStage is scaled by two about the window centre, and
 * that its exit callback runs only after its menus have removed their control listeners.
 */
#include "game/ui/dzMenuScene.h"

#include "tests/support/MenuStage.h"

#include <gtest/gtest.h>

using engine::Vec2;

namespace {

TEST(MenuSceneTest, IsScaledTwoAndCentredOnTheWindow)
{
    tvtest::MenuStage stage;
    dzMenuScene* screen = dzMenuScene::create();
    ASSERT_NE(screen, nullptr);
    stage.scene()->addChild(screen);
    EXPECT_FLOAT_EQ(screen->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(screen->getScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(screen->getPositionX(), 569.0f);
    EXPECT_FLOAT_EQ(screen->getPositionY(), 320.0f);
    // A screen that is not in a controller's stack has no controller.
    EXPECT_EQ(screen->controller, nullptr);

    // A child at (x, y) is drawn at the window centre plus (2x, 2y).
    const Vec2 world = screen->convertToWorldSpace(Vec2(10.0f, -20.0f));
    // (10, -20) maps to (569 + 2 x 10, 320 + 2 x -20), which is (589, 280).
    EXPECT_FLOAT_EQ(world.x, 589.0f);
    EXPECT_FLOAT_EQ(world.y, 280.0f);
}

TEST(MenuSceneTest, TheExitCallbackRunsAfterTheMenusStoppedListening)
{
    tvtest::MenuStage stage;
    dzMenuScene* screen = dzMenuScene::create();
    dzMenu* menu = dzMenu::create();
    screen->addChild(menu);
    stage.scene()->addChild(screen);
    ASSERT_NE(menu->controlListener, nullptr);

    int exits = 0;
    screen->setOnExit([&exits, screen, menu](dzMenuScene* leaving) {
        EXPECT_EQ(leaving, screen);
        // Inside the callback the child menu has already dropped its control listener.
        EXPECT_EQ(menu->controlListener, nullptr);
        ++exits;
    });
    screen->removeFromParent();
    EXPECT_EQ(exits, 1);
}

} // namespace
