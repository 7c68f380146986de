/*
 * Tests that a scene sized to the window sits at the world origin with its anchor ignored, and
 * that every node under it reports it as its scene. Each test ends by clearing the current
 * autorelease pool to drop the objects it created.
 */
#include "engine/scenegraph/Scene.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/director/Director.h"

#include <gtest/gtest.h>

using engine::Node;
using engine::Scene;

namespace {

TEST(SceneTest, CoversTheWindowFromTheOrigin)
{
    // The window size is set before create, because the scene's content size is expected to match
    // it.
    engine::Director::getInstance()->setWinSizeInPoints(engine::Size(960, 640));
    Scene* scene = Scene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getContentSize().equals(engine::Size(960, 640)));
    EXPECT_TRUE(scene->getAnchorPoint().equals(engine::Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    // With the anchor point ignored for position, local (0, 0) maps to world (0, 0) even though
    // the anchor is at the centre.
    const engine::Vec2 corner = scene->convertToWorldSpace(engine::Vec2(0, 0));
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    EXPECT_EQ(scene->getDescription(), "<Scene | tag = -1>");
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(SceneTest, EveryNodeBelowFindsItsScene)
{
    Scene* scene = Scene::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    scene->addChild(child);
    child->addChild(grandchild);
    EXPECT_EQ(grandchild->getScene(), scene);
    // A scene reports itself, and a node with no parent reports null.
    EXPECT_EQ(scene->getScene(), scene);
    EXPECT_EQ(Node::create()->getScene(), nullptr);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

} // namespace
