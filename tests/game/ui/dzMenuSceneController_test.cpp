#include "game/ui/dzMenuSceneController.h"

#include "engine/foundation/AutoreleasePool.h"
#include "game/ui/dzMenuScene.h"

#include <gtest/gtest.h>

namespace {

class MenuSceneControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = engine::Node::create();
        parent->retain();
        controller.init(parent);
        for (dzMenuScene*& screen : screens) {
            screen = dzMenuScene::create();
            screen->retain();
        }
        endFrame();
    }

    void TearDown() override
    {
        controller.clear();
        for (dzMenuScene* screen : screens) {
            screen->release();
        }
        parent->release();
    }

    static void endFrame() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    engine::Node* parent = nullptr;
    dzMenuScene* screens[3] {};
    dzMenuSceneController controller;
};

TEST_F(MenuSceneControllerTest, OnlyTheTopIsAttachedAndEveryScreenIsRetained)
{
    const int references = screens[0]->getReferenceCount();
    controller.push(screens[0], 999);
    controller.push(screens[1], 5);
    EXPECT_EQ(controller.count(), 2u);
    EXPECT_EQ(controller.top(), screens[1]);
    EXPECT_EQ(screens[0]->getParent(), nullptr);
    EXPECT_EQ(screens[1]->getParent(), parent);
    EXPECT_EQ(screens[1]->getLocalZOrder(), 5);
    EXPECT_EQ(screens[0]->getReferenceCount(), references + 1);

    controller.pop();
    EXPECT_EQ(controller.count(), 1u);
    EXPECT_EQ(screens[1]->getParent(), nullptr);
    EXPECT_EQ(screens[1]->getReferenceCount(), references);
    EXPECT_EQ(screens[0]->getParent(), parent);
    EXPECT_EQ(screens[0]->getLocalZOrder(), 999);

    controller.push(screens[1], 999);
    controller.push(screens[2], 999);
    controller.clear();
    EXPECT_EQ(controller.count(), 0u);
    EXPECT_EQ(parent->getChildrenCount(), 0);
    for (dzMenuScene* screen : screens) {
        EXPECT_EQ(screen->getReferenceCount(), references);
    }
    controller.pop();
    EXPECT_EQ(controller.top(), nullptr);
}

TEST_F(MenuSceneControllerTest, RefusesNullAScreenTwiceAndAMissingParent)
{
    controller.push(nullptr, 1);
    controller.push(screens[0], 1);
    controller.push(screens[0], 2);
    EXPECT_EQ(controller.count(), 1u);
    dzMenuSceneController unbound;
    unbound.push(screens[1], 1);
    EXPECT_EQ(unbound.count(), 0u);
}

} // namespace
