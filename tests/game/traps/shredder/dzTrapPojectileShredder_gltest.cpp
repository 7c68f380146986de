/*
 * Tests the shredder blade, a projectile that flies until it meets a solid grid cell, lands just
 * outside the face it hit, spins up for a set time and then rolls along the platform's surface,
 * turning at corners. The shoot helper creates a blade, registers it with the traps controller and
 * tracks it, so that each physicsStep moves it through its states: flying, spinning up, rolling
 * and fading. The cases cover the landing point and rolling direction, circling a single cell, and
 * the warning indicator at the arena wrap. They also cover removal when the ground cell is
 * destroyed, killing players only while rolling, and leaving the arena when nothing is hit.
 */
#include "game/traps/shredder/dzTrapPojectileShredder.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "game/arena/grid/dzGridCell.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/traps/projectiles/dzWarningIndicator.h"
#include "tests/game/traps/AnimatedTrapTest.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using engine::Vec2;

// Grid width in cells; 30 cells of 32 points give the 960-point arena width used by the wrap test.
constexpr int32_t kCols = 30;

int32_t cellIndex(int32_t col, int32_t row)
{
    // Row-major index, e.g. column 10, row 5 gives 5 * 30 + 10 = 160.
    return row * kCols + col;
}

class ShredderBladeTest : public tvtest::AnimatedTrapTest {
protected:
    // A released blade, listed in the entity world.
    dzTrapPojectileShredder* shoot(Vec2 at, Vec2 direction, float spinUp = 0.0f, float rolling = 60.0f)
    {
        dzTrapPojectileShredder* blade
            = dzTrapPojectileShredder::create(at, direction, &world, spinUp, 900.0f, rolling);
        EXPECT_NE(blade, nullptr);
        // Registers, activates and then tracks the blade, so later steps update it and removing it
        // reaches the controller.
        entityWorld->trapsController.addTrapObject(blade, 4);
        blade->setActive(true);
        entityWorld->trapsController.trackTrapObject(blade);
        return blade;
    }

    bool flyUntilLanded(const dzTrapPojectileShredder* blade, int limit = 120)
    {
        // Stops as soon as the state leaves kFlying, so the blade is never stepped past its
        // landing.
        for (int i = 0; i < limit && blade->state == dzTrapPojectileShredder::kFlying; ++i) {
            physicsStep();
        }
        // False both when the blade is still flying after the limit and when it left flight for
        // any state other than spinning up.
        return blade->state == dzTrapPojectileShredder::kSpinningUp;
    }

    static void destroyCell(int32_t index)
    {
        // Only the index of this throwaway cell is set; it is the payload of the destroyed-cell
        // event.
        dzGridCell* cell = dzGridCell::create(kDzTileMiddleA);
        cell->index = index;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "event_grid_cell_destroyed", cell);
    }
};

TEST_F(ShredderBladeTest, LandsOnePointOutsideTheFaceItCameThroughAndRollsAway)
{
    // A one-cell platform at column 10, row 5: y 160 to 192.
    grid.cells[static_cast<size_t>(cellIndex(10, 5))] = kGbxCellSolid;
    struct Case {
        const char* name;
        Vec2 from;
        Vec2 direction;
        float y;
        Vec2 rolling;
    };
    // Column 10 spans x 320 to 352, so both blades drop through its centre at 336. From above, the
    // blade lands at 193, one point over the top face at 192, and rolls left. From below, it lands
    // at 159, one point under the bottom face at 160, and rolls right.
    const Case cases[] = {
        { "from the top rail", { 336.0f, 580.0f }, { 0.0f, -1.0f }, 193.0f, { -1.0f, 0.0f } },
        { "from the bottom rail", { 336.0f, 60.0f }, { 0.0f, 1.0f }, 159.0f, { 1.0f, 0.0f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so each case counts only its own sounds.
        played.clear();
        dzTrapPojectileShredder* blade = shoot(c.from, c.direction, 0.5f);
        EXPECT_EQ(blade->getTag(), kDzTrapTypeSun);
        EXPECT_FALSE(blade->dust->isVisible());
        ASSERT_TRUE(flyUntilLanded(blade));
        EXPECT_FLOAT_EQ(blade->getPositionY(), c.y);
        EXPECT_FLOAT_EQ(blade->getPositionX(), 336.0f);
        EXPECT_TRUE(blade->direction.equals(c.rolling));
        EXPECT_EQ(blade->groundCell, cellIndex(10, 5));
        EXPECT_EQ(countPlayed("event:/Traps/shredder/hit_ground"), 1);

        // Spinning up on the spot for half a second, then rolling.
        for (int i = 0; i < 25; ++i) {
            physicsStep();
        }
        EXPECT_EQ(blade->state, dzTrapPojectileShredder::kSpinningUp);
        EXPECT_FLOAT_EQ(blade->getPositionX(), 336.0f);
        EXPECT_GT(blade->spin, 0.0f);
        for (int i = 0; i < 10; ++i) {
            physicsStep();
        }
        EXPECT_EQ(blade->state, dzTrapPojectileShredder::kRolling);
        EXPECT_FLOAT_EQ(blade->spin, 400.0f);
        EXPECT_TRUE(blade->dust->isVisible());
        EXPECT_EQ(countPlayed("event:/Traps/shredder/movement_ground"), 1);
        blade->setRemoved(true);
        step();
        // Leaving the stage stops the movement loop.
        EXPECT_EQ(stopped.size(), 1u);
        // Cleared so the next case counts only its own stopped sounds.
        stopped.clear();
    }
}

TEST_F(ShredderBladeTest, CirclesAOneCellPlatformTurningAtEachCorner)
{
    grid.cells[static_cast<size_t>(cellIndex(10, 5))] = kGbxCellSolid;
    // A spin-up of 0 makes the blade roll on the step right after landing.
    dzTrapPojectileShredder* blade = shoot(Vec2(336.0f, 580.0f), Vec2(0.0f, -1.0f), 0.0f, 60.0f);
    ASSERT_TRUE(flyUntilLanded(blade));
    // Spin-up 0: it rolls in the next step.
    physicsStep();
    EXPECT_EQ(blade->state, dzTrapPojectileShredder::kRolling);
    // One point left of the landing x after a single rolling step.
    EXPECT_FLOAT_EQ(blade->getPositionX(), 335.0f);

    // Records each distinct direction in sequence, starting with the one it has on landing.
    std::vector<std::pair<float, float>> turns { { blade->direction.x, blade->direction.y } };
    std::set<int32_t> sides;
    for (int i = 0; i < 400; ++i) {
        physicsStep();
        const std::pair<float, float> now { blade->direction.x, blade->direction.y };
        if (now != turns.back()) {
            turns.push_back(now);
        }
        // -1 stands for no indicator, so the expected set also proves one always exists.
        sides.insert(blade->warningIndicator ? blade->warningIndicator->side : -1);
        // Never far from the cell it circles.
        EXPECT_LT(blade->getPosition().getDistance(Vec2(336.0f, 176.0f)), 64.0f);
        EXPECT_EQ(blade->groundCell, cellIndex(10, 5));
    }
    const std::vector<std::pair<float, float>> order { { -1.0f, 0.0f }, { 0.0f, -1.0f }, { 1.0f, 0.0f },
        { 0.0f, 1.0f }, { -1.0f, 0.0f } };
    // Only the first lap is compared; later laps would just repeat the same turns.
    ASSERT_GE(turns.size(), order.size());
    turns.resize(order.size());
    // Left along the top, down the left face, right along the bottom, up the right face, then left
    // again.
    EXPECT_EQ(turns, order);
    // Far from either edge the indicator stays hidden.
    EXPECT_EQ(sides, (std::set<int32_t> { kDzIndicatorHidden }));
}

TEST_F(ShredderBladeTest, WarnsTheFarEdgeAndFindsItsGroundAcrossTheWrap)
{
    solidRow(5, 0, kCols - 1);
    struct Case {
        const char* name;
        Vec2 from;
        Vec2 direction;
        int32_t side;
    };
    // A blade rolling left toward x 0 reappears at the right, so it warns on the right. A blade
    // rolling right toward 960 warns on the left.
    const Case cases[] = {
        { "rolling left near x 0", { 80.0f, 580.0f }, { 0.0f, -1.0f }, kDzIndicatorRight },
        { "rolling right near x 960", { 880.0f, 60.0f }, { 0.0f, 1.0f }, kDzIndicatorLeft },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dzTrapPojectileShredder* blade = shoot(c.from, c.direction, 0.0f, 120.0f);
        ASSERT_TRUE(flyUntilLanded(blade));
        const Vec2 rolling = blade->direction;
        const float y = blade->getPositionY();
        bool warned = false;
        bool wrapped = false;
        for (int i = 0; i < 90; ++i) {
            const float before = blade->getPositionX();
            physicsStep();
            warned = warned || blade->warningIndicator->side == c.side;
            // A jump of more than half the 960-point width in one step can only come from the
            // wrap.
            wrapped = wrapped || std::fabs(blade->getPositionX() - before) > 480.0f;
        }
        EXPECT_TRUE(warned);
        EXPECT_TRUE(wrapped);
        // A whole row under it: no turn, not even across the wrap.
        EXPECT_TRUE(blade->direction.equals(rolling));
        EXPECT_FLOAT_EQ(blade->getPositionY(), y);
        EXPECT_FALSE(blade->removed);
        blade->setRemoved(true);
        step();
    }
}

TEST_F(ShredderBladeTest, GoesWithItsGroundCellOnly)
{
    solidRow(5, 8, 12);
    // A 1-second spin-up keeps the blade on its cell while the cells are destroyed.
    dzTrapPojectileShredder* blade = shoot(Vec2(336.0f, 580.0f), Vec2(0.0f, -1.0f), 1.0f);
    ASSERT_TRUE(flyUntilLanded(blade));
    ASSERT_EQ(blade->groundCell, cellIndex(10, 5));
    // Destroying a neighbouring cell of the same row leaves the blade alone.
    destroyCell(cellIndex(11, 5));
    EXPECT_FALSE(blade->removed);
    destroyCell(cellIndex(10, 5));
    EXPECT_TRUE(blade->removed);
}

TEST_F(ShredderBladeTest, KillsWhileRollingButNeverWhileFading)
{
    solidRow(5, 8, 12);
    dzTrapPojectileShredder* blade = shoot(Vec2(336.0f, 580.0f), Vec2(0.0f, -1.0f), 0.0f, 0.0f);
    ASSERT_TRUE(flyUntilLanded(blade));
    physicsStep();
    ASSERT_EQ(blade->state, dzTrapPojectileShredder::kRolling);
    // Shortened so the rolling phase ends within the next five steps.
    blade->rollTime = 0.05f;
    for (int i = 0; i < 5; ++i) {
        physicsStep();
    }
    ASSERT_EQ(blade->state, dzTrapPojectileShredder::kFading);
    // Entering the fade stops the movement loop.
    EXPECT_EQ(stopped.size(), 1u);
    gbxPlayer* spared = addPlayer(0, 336.0f, 200.0f);
    // An inactive body keeps the player still, just above the blade at y 193.
    spared->body->active = false;
    physicsStep();
    EXPECT_FALSE(spared->removed);
    // The fade (the recorder's one-second wait) ends it.
    blade->stopActionByTag(dzTrapPojectileShredder::kFadeTag);
    physicsStep();
    EXPECT_TRUE(blade->removed);

    // A second blade, to show the same placement kills while rolling: with spin-up 0 it already
    // rolls in the step after landing.
    dzTrapPojectileShredder* rolling = shoot(Vec2(336.0f, 580.0f), Vec2(0.0f, -1.0f), 0.0f, 0.0f);
    ASSERT_TRUE(flyUntilLanded(rolling));
    gbxPlayer* victim = addPlayer(1, 336.0f, 200.0f);
    victim->body->active = false;
    physicsStep();
    EXPECT_TRUE(victim->removed);
}

TEST_F(ShredderBladeTest, ABladeThatMeetsNoPlatformFliesOutOfTheArena)
{
    dzTrapPojectileShredder* blade = shoot(Vec2(336.0f, 580.0f), Vec2(0.0f, -1.0f));
    // Kept alive so its fields can still be read after it leaves its parent; released at the end.
    blade->retain();
    for (int i = 0; i < 120 && blade->getParent(); ++i) {
        physicsStep();
    }
    EXPECT_EQ(blade->getParent(), nullptr);
    // -1 means it never took a ground cell.
    EXPECT_EQ(blade->groundCell, -1);
    blade->release();
}

} // namespace
