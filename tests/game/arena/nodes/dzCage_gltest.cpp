/*
 * Exercises dzCage, a tagged body that falls under gravity and holds another entity. Each update
 * clamps the held body inside the cage's box minus its margins and stops any velocity that pushes
 * into a side or the top. setRemoved(true) asks the arena services to play a smoke puff on the
 * cage's layer, but only while the cage is in a layer. The drawn test checks that the bars cover
 * little of a caged player, and a final test covers the missing-frame failure.
 */
#include "game/arena/nodes/dzCage.h"

#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "tests/game/arena/ArenaResourceTest.h"
#include "tests/game/arena/ArenaTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Palette.h"

#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec2;
using tvtest::giveBody;
using tvtest::TestEntity;

// The arena with the in-game sheet, a cage at (300, 300) (its box spans 269 to
// 331 on both axes) and the entity it holds.
class CageTest : public tvtest::ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        // The in-game sheet must be loaded before any cage is created.
        tvtest::useInGameResources();
    }

    void TearDown() override
    {
        // useInGameResources changed the search paths, so they are cleared before the base
        // teardown to keep later tests from inheriting them.
        engine::FileUtils::getInstance()->setSearchPaths({});
        ArenaTest::TearDown();
    }

    dzCage* makeCage(dzSpriteEntity* held)
    {
        dzCage* cage = dzCage::create(&world, held);
        EXPECT_NE(cage, nullptr);
        cage->setPosition(300, 300);
        // The cage is given the entity world before it joins the layer at z 10; the smoke test
        // checks that z order.
        cage->setEntityWorld(entityWorld.get());
        layer->addChild(cage, 10);
        return cage;
    }

    TestEntity* makeHeld(float width, float height, const Vec2& at, const Vec2& velocity)
    {
        TestEntity* held = TestEntity::create();
        giveBody(held, &world, at.x, at.y, width, height);
        held->body->velocity = velocity;
        layer->addChild(held);
        return held;
    }
};

TEST_F(CageTest, IsATaggedFallingBoxWithItsMargins)
{
    TestEntity* held = makeHeld(40, 20, Vec2(300, 300), Vec2());
    dzCage* cage = makeCage(held);
    EXPECT_EQ(cage->getTag(), 423);
    EXPECT_EQ(cage->caged, held);
    EXPECT_TRUE(tvtest::same(cage->margin, engine::Size(6, 7)));
    ASSERT_NE(cage->body, nullptr);
    // The half size of 31 around (300, 300) gives the box of 269 to 331.
    EXPECT_TRUE(tvtest::same(cage->body->box.halfSize, Vec2(31, 31)));
    EXPECT_EQ(cage->body->gravityScale, 1.0f);
    EXPECT_EQ(cage->getScale(), 2.0f);
}

TEST_F(CageTest, KeepsTheHeldBodyInsideItsEdges)
{
    struct Case {
        const char* name;
        float width;
        Vec2 at;
        Vec2 velocity;
        Vec2 kept;
        Vec2 keptVelocity;
    };
    // The held body is 20 high, so its half height is 10. For "right", the half width 20 plus
    // margin 6 caps x at 331 − 26 = 305 and zeroes the outward x velocity. The top caps y at 331 −
    // 7 − 10 = 314, and the floor lifts y to 269 + 10 = 279 but keeps the falling velocity. A
    // 60-wide body gets limits of 305 and 295, and the left clamp, applied last, leaves 305.
    const Case cases[] = {
        { "inside", 40, Vec2(300, 300), Vec2(10, 10), Vec2(300, 300), Vec2(10, 10) },
        { "right", 40, Vec2(330, 300), Vec2(50, 30), Vec2(305, 300), Vec2(0, 30) },
        { "left", 40, Vec2(270, 300), Vec2(-50, 0), Vec2(295, 300), Vec2(0, 0) },
        { "sunk below the floor", 40, Vec2(300, 260), Vec2(0, -100), Vec2(300, 279), Vec2(0, -100) },
        { "top", 40, Vec2(300, 330), Vec2(0, 40), Vec2(300, 314), Vec2(0, 0) },
        { "wider than the inside: left wins", 60, Vec2(300, 300), Vec2(5, 0), Vec2(305, 300), Vec2(0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEntity* held = makeHeld(c.width, 20, c.at, c.velocity);
        dzCage* cage = makeCage(held);
        cage->update(tvtest::kArenaStep);
        EXPECT_TRUE(tvtest::same(held->body->position, c.kept));
        EXPECT_TRUE(tvtest::same(held->body->box.centre, c.kept));
        EXPECT_TRUE(tvtest::same(held->body->velocity, c.keptVelocity));
        // The bound checks only hold for the 40-wide cases; the 60-wide body cannot fit between
        // the margins.
        if (c.width == 40) {
            EXPECT_GE(held->body->position.x, 269.0f + 26.0f);
            EXPECT_LE(held->body->position.x, 331.0f - 26.0f);
            EXPECT_LE(held->body->position.y + 10.0f, 331.0f - 7.0f);
        }
        cage->removeFromParent();
        held->removeFromParent();
    }
}

TEST_F(CageTest, RemovalLeavesAPuffOfSmokeWhileInTheLayer)
{
    engine::Sprite* puffed = nullptr;
    std::string played;
    bool removesItself = false;
    // The stub records the sprite, the animation name and the remove-when-done flag instead of
    // playing anything.
    dzArenaServices::get().playAnimation
        = [&](engine::Sprite* sprite, const std::string& name, bool, int, bool removeWhenDone, float) {
              puffed = sprite;
              played = name;
              removesItself = removeWhenDone;
              return true;
          };
    TestEntity* held = makeHeld(40, 20, Vec2(300, 300), Vec2());
    dzCage* cage = makeCage(held);
    cage->setRemoved(false);
    EXPECT_EQ(puffed, nullptr);

    cage->setRemoved(true);
    EXPECT_TRUE(cage->removed);
    ASSERT_NE(puffed, nullptr);
    EXPECT_EQ(played, "TVL_disappear_smoke");
    EXPECT_TRUE(removesItself);
    // The puff copies the cage's parent, z order, position and scale.
    EXPECT_EQ(puffed->getParent(), layer);
    EXPECT_EQ(puffed->getLocalZOrder(), 10);
    EXPECT_TRUE(tvtest::same(puffed->getPosition(), cage->getPosition()));
    EXPECT_EQ(puffed->getScale(), 2.0f);

    puffed = nullptr;
    cage->removeFromParent();
    // Once the cage has left its layer, removal plays no puff.
    cage->setRemoved(true);
    EXPECT_EQ(puffed, nullptr);
}

// Player one held in the cage, as during the director's talk: drawn over him,
// the cage's bars leave most of him in sight.
TEST_F(CageTest, TheCagedPlayerShowsBetweenItsBars)
{
    gbxPlayer* player = addPlayer(0, 300, 300);
    dzCage* cage = makeCage(player);
    const tvtest::Rgba blue = tvtest::rgba(resgen::kPlayerOne);
    auto playerPixels = [&] {
        frame();
        int count = 0;
        // Only the cage's own box, from 269 to 331, is scanned for player one's colour.
        for (int y = 269; y < 331; ++y) {
            for (int x = 269; x < 331; ++x) {
                count += tvtest::near(tvtest::pixelAt(x, y), blue, 6) ? 1 : 0;
            }
        }
        return count;
    };
    const int caged = playerPixels();
    cage->setVisible(false);
    const int free = playerPixels();
    ASSERT_GT(free, 100) << "player one is drawn in the cage's box";
    // With the cage drawn, at least 60 % of the player's pixels must still show.
    EXPECT_GE(caged, free * 6 / 10) << caged << " of " << free << " of his pixels show";
}

TEST_F(CageTest, AMissingFrameFailsInit)
{
    // Without the frame cache, the cage frame cannot be found.
    engine::SpriteFrameCache::destroyInstance();
    tvtest::LogCapture log;
    EXPECT_EQ(dzCage::create(&world, nullptr), nullptr);
    EXPECT_EQ(log.count("frame 'TVL_cage.png' is missing"), 1);
}

} // namespace
