/*
 * Checks the fired nail: it flies through cells that are not solid, sticks in the first solid
 * cell, frosts it, melts, reacts when its cell is destroyed, and kills or unlocks an achievement.
 * fire builds a released nail at a point and direction, registers it with the traps controller,
 * and flyUntilStuck runs physics until the nail leaves its flying state. Cell-destroyed events are
 * sent through the director's event dispatcher, as the grid would send them. Achievement unlocks
 * are routed into a vector so the tests can see which indices were reported.
 */
#include "game/traps/nails/dzTrapProjectileNail.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scenegraph/Sprite.h"
#include "game/arena/grid/dzGridCell.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/player/gbxPlayer.h"
#include "tests/game/traps/AnimatedTrapTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

constexpr float kSpeed = 600.0f;
// The grid is 30 columns wide, and cells are numbered row by row.
constexpr int32_t kCols = 30;

// Row-major index, e.g. column 11 of row 2 is 2 * 30 + 11 = 71.
int32_t cellIndex(int32_t col, int32_t row)
{
    return row * kCols + col;
}

class NailTest : public tvtest::AnimatedTrapTest {
protected:
    void SetUp() override
    {
        AnimatedTrapTest::SetUp();
        // Records each unlocked achievement index instead of reporting it anywhere, so tests can
        // compare the exact list.
        dzArenaServices::get().unlockAchievement = [this](int index) { achievements.push_back(index); };
    }

    // A released nail, listed in the entity world.
    dzTrapProjectileNail* fire(Vec2 at, Vec2 direction, float life = 10.0f)
    {
        // Every nail in this file flies at 600 units per second; life defaults to 10 seconds, long
        // enough that no nail melts during a test unless a shorter life is passed.
        dzTrapProjectileNail* nail = dzTrapProjectileNail::create(at, direction, &world, kSpeed, life);
        EXPECT_NE(nail, nullptr);
        entityWorld->trapsController.addTrapObject(nail, 4);
        nail->setActive(true);
        entityWorld->trapsController.trackTrapObject(nail);
        return nail;
    }

    // Returns false if the nail is still flying after limit steps or has left the flying state
    // without sticking.
    bool flyUntilStuck(const dzTrapProjectileNail* nail, int limit = 120)
    {
        for (int i = 0; i < limit && nail->state == dzTrapProjectileNail::kFlying; ++i) {
            physicsStep();
        }
        return nail->state == dzTrapProjectileNail::kStuck;
    }

    // The cell only carries the index; nails compare it against their own stuckCell, so an index
    // no nail holds, such as -1, changes nothing.
    static void destroyCell(int32_t index)
    {
        dzGridCell* cell = dzGridCell::create(kDzTileMiddleA);
        cell->index = index;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "event_grid_cell_destroyed", cell);
    }

    std::vector<int> achievements;
};

TEST_F(NailTest, PassesCellsBelowSolidAndSticksInTheFirstSolidOne)
{
    // Column 11 from the top: a breakable row, a cloud, then a platform.
    grid.cells[static_cast<size_t>(cellIndex(11, 14))] = 1;
    grid.cells[static_cast<size_t>(cellIndex(11, 8))] = 2;
    solidRow(2, 10, 12);
    struct Case {
        const char* name;
        Vec2 from;
        Vec2 direction;
        int32_t cell;
        float y;
        float rotation;
    };
    // Both nails stop in cell (11, 2), 13 units short of y 80 on the side they came from: 67 from
    // above and 93 from below.
    const Case cases[] = {
        { "down from the top gun", { 370.0f, 600.0f }, { 0.0f, -1.0f }, cellIndex(11, 2), 80.0f - 13.0f,
            360.0f },
        { "up from the bottom gun", { 370.0f, 10.0f }, { 0.0f, 1.0f }, cellIndex(11, 2), 80.0f + 13.0f,
            180.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        played.clear();
        dzTrapProjectileNail* nail = fire(c.from, c.direction);
        ASSERT_NE(nail, nullptr);
        EXPECT_FLOAT_EQ(nail->getRotation(), c.rotation);
        // A flying nail has a 1x1 body and a stuck nail a 10x40 one, so it only becomes a wide
        // hazard once lodged.
        EXPECT_TRUE(nail->body->box.halfSize.equals(Vec2(0.5f, 0.5f)));
        ASSERT_TRUE(flyUntilStuck(nail));
        EXPECT_EQ(nail->stuckCell, c.cell);
        EXPECT_TRUE(nail->body->box.halfSize.equals(Vec2(5.0f, 20.0f)));
        EXPECT_FALSE(nail->body->active);
        EXPECT_TRUE(nail->getPosition().equals(Vec2(370.0f, c.y)));
        EXPECT_EQ(countPlayed("event:/Traps/nailgun/hit_ground"), 1);
        ASSERT_NE(nail->getChildByName("damp"), nullptr);
        EXPECT_EQ(countAnimations("TVL_icicle_freeze"), 1) << "the platform runs on both sides";
        // A stuck nail's body is inactive, so a further physics step must leave it in place.
        physicsStep();
        EXPECT_TRUE(nail->getPosition().equals(Vec2(370.0f, c.y)));
        nail->setRemoved(true);
        // Removing the nail also clears its frost effect.
        EXPECT_EQ(nail->freezeEffect, nullptr);
        animations.clear();
    }
}

TEST_F(NailTest, FrostsByTheOpenSidesOfItsCell)
{
    solidRow(2, 10, 12);
    struct Case {
        float x;
        const char* animation;
        float scaleX;
        Vec2 place;
    };
    // x 340, 370 and 400 fall in the platform's left end, middle and right end. End cells get the
    // side animation, mirrored (scale -2) on the left, and the middle cell, open on both sides,
    // gets the plain one.
    const Case cases[] = {
        { 340.0f, "TVL_icicle_freeze_side", -2.0f, { 336.0f, 80.0f } },
        { 370.0f, "TVL_icicle_freeze", 2.0f, { 371.0f, 80.0f } },
        { 400.0f, "TVL_icicle_freeze_side", 2.0f, { 400.0f, 80.0f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        animations.clear();
        dzTrapProjectileNail* nail = fire(Vec2(c.x, 600.0f), Vec2(0.0f, -1.0f));
        ASSERT_NE(nail, nullptr);
        ASSERT_TRUE(flyUntilStuck(nail));
        ASSERT_NE(nail->freezeEffect, nullptr);
        // The frost is added beside the nail under the same parent, not as a child of the nail.
        EXPECT_EQ(nail->freezeEffect->getParent(), nail->getParent());
        EXPECT_EQ(countAnimations(c.animation), 1);
        EXPECT_FLOAT_EQ(nail->freezeEffect->getScaleX(), c.scaleX);
        EXPECT_TRUE(nail->freezeEffect->getPosition().equals(c.place));
        nail->setRemoved(true);
    }
}

TEST_F(NailTest, MeltsTheStepAfterAZeroLifeAndNeverKillsWhileMelting)
{
    solidRow(2, 10, 12);
    // A life of 0 makes the nail start melting on the first physics step after it sticks.
    dzTrapProjectileNail* nail = fire(Vec2(370.0f, 600.0f), Vec2(0.0f, -1.0f), 0.0f);
    ASSERT_NE(nail, nullptr);
    ASSERT_TRUE(flyUntilStuck(nail));
    // The player stands at the nail's stuck position with its body switched off so it cannot move
    // away.
    gbxPlayer* player = addPlayer(0, 370.0f, 67.0f);
    player->body->active = false;
    physicsStep();
    EXPECT_EQ(nail->state, dzTrapProjectileNail::kMelting);
    EXPECT_EQ(countAnimations("TVL_icicle_melt_down"), 1);
    EXPECT_NE(nail->getActionByTag(dzTrapProjectileNail::kMeltTag), nullptr);
    // Melting moves the nail up by 32, from 67 to 99.
    EXPECT_FLOAT_EQ(nail->getPositionY(), 67.0f + 32.0f);
    player->setPosition(nail->getPosition());
    // Even moved onto the nail, the player does not overlap it while it melts, so the next step
    // cannot kill it.
    EXPECT_FALSE(nail->overlaps(player));
    physicsStep();
    EXPECT_FALSE(player->removed);

    // With the melt action stopped, the next step removes the nail and takes the frost out of the
    // scene.
    nail->stopActionByTag(dzTrapProjectileNail::kMeltTag);
    engine::Node* frost = nail->freezeEffect;
    ASSERT_NE(frost, nullptr);
    physicsStep();
    EXPECT_TRUE(nail->removed);
    EXPECT_EQ(frost->getParent(), nullptr);
}

TEST_F(NailTest, GoesWhenItsOwnCellIsDestroyed)
{
    solidRow(2, 10, 12);
    dzTrapProjectileNail* flying = fire(Vec2(200.0f, 600.0f), Vec2(0.0f, -1.0f));
    dzTrapProjectileNail* nail = fire(Vec2(370.0f, 600.0f), Vec2(0.0f, -1.0f));
    ASSERT_TRUE(flyUntilStuck(nail));
    // A neighbouring cell of the same platform, and an index of -1, must leave the stuck nail
    // alone.
    destroyCell(cellIndex(10, 2));
    destroyCell(-1);
    EXPECT_FALSE(nail->removed);
    EXPECT_FALSE(flying->removed) << "a flying nail has no cell";
    destroyCell(cellIndex(11, 2));
    EXPECT_TRUE(nail->removed);
}

TEST_F(NailTest, ADirectHitUnlocksTheIcicleAchievementAStuckNailDoesNot)
{
    solidRow(2, 10, 12);
    dzTrapProjectileNail* nail = fire(Vec2(370.0f, 600.0f), Vec2(0.0f, -1.0f));
    ASSERT_TRUE(flyUntilStuck(nail));
    // A player inside a stuck nail is killed, but that kill must not count as a direct hit.
    gbxPlayer* stuckVictim = addPlayer(0, 370.0f, 67.0f);
    stuckVictim->body->active = false;
    physicsStep();
    EXPECT_TRUE(stuckVictim->removed);
    EXPECT_TRUE(achievements.empty());

    dzTrapProjectileNail* flying = fire(Vec2(600.0f, 600.0f), Vec2(0.0f, -1.0f));
    // The flying nail starts 200 units above the victim at 600 units per second, so it reaches it
    // well within the 60-step limit.
    gbxPlayer* victim = addPlayer(1, 600.0f, 400.0f);
    victim->body->active = false;
    for (int i = 0; i < 60 && !victim->removed; ++i) {
        physicsStep();
    }
    EXPECT_TRUE(victim->removed);
    EXPECT_EQ(flying->state, dzTrapProjectileNail::kFlying);
    EXPECT_EQ(achievements, std::vector<int> { 20 });
}

TEST_F(NailTest, LeavesTheArenaWhenItMeetsNothing)
{
    // Nothing lies below y 100, so within 30 steps the nail leaves the arena and is removed.
    dzTrapProjectileNail* nail = fire(Vec2(370.0f, 100.0f), Vec2(0.0f, -1.0f));
    for (int i = 0; i < 30; ++i) {
        physicsStep();
    }
    EXPECT_TRUE(nail->removed);
}

} // namespace
