/*
 * Exercises the gib limb through the GoreTest fixture: the frame and bleeding traits a cause and
 * character give, where blood puddles form and when they go, and how body, trail and spray behave
 * over time. Gibs move only through fixedStep, which steps the physics world and then the entity
 * world, while frame() renders without moving them. Each test starts the fixture's random source
 * at zero, counts played animations through the played list, and finds puddles as layer children
 * tagged with their cell index. advanceSeconds drives timed effects through the scheduler with no
 * physics at all.
 */
#include "game/arena/gore/dzLimb.h"

#include "engine/director/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scenegraph/particles/ParticleSystemQuad.h"
#include "tests/game/arena/gore/GoreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using tvtest::GoreTest;

// Row 2 is where every platform run of these tests lies, so above(kCell) puts a gib on a laid
// cell.
constexpr int32_t kRow = 2;
// A platform cell of row 2, and the one two to its right.
constexpr int32_t kCell = kRow * 30 + 6;
// Index 68, far enough from kCell that a gib on one cannot disturb the other's puddle.
constexpr int32_t kOtherCell = kRow * 30 + 8;
// Cause 0, which the frame cases show picks blood art and makes the gib bleed.
constexpr int32_t kRocket = 0;

// Advances timed effects such as the gib's fade and removal in half-second scheduler ticks, with
// neither world stepped; 46.5 runs 93 ticks and 2.0 runs 4.
void advanceSeconds(float seconds)
{
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->update(0.0f);
    for (float done = 0.0f; done < seconds; done += 0.5f) {
        scheduler->update(0.5f);
    }
}

// Character 0 picks the najib art only for ice and blood; ash and skeleton frames stay willy's,
// and character 7 falls back to willy.
TEST_F(GoreTest, FramesFollowTheCauseAndTheCharacter)
{
    struct Case {
        int32_t cause;
        int32_t character;
        int32_t limb;
        const char* frame;
        bool bleeds;
    };
    const Case cases[] = {
        { 7, 0, dzLimb::kHead, "TVL_willy_gib_ash_head.png", false },
        { 8, 1, dzLimb::kLegRight, "TVL_willy_gib_ash_leg_right.png", false },
        { 14, 0, dzLimb::kBelly, "TVL_willy_gib_skeleton_belly.png", false },
        { 15, 0, dzLimb::kArmLeft, "TVL_najib_gib_ice_arm_left.png", false },
        { 15, 1, dzLimb::kArmRight, "TVL_willy_gib_ice_arm_right.png", false },
        { 31, 0, dzLimb::kLegLeft, "TVL_najib_gib_blood_leg_left.png", true },
        { 5, 1, dzLimb::kHead, "TVL_willy_gib_blood_head.png", true },
        { kRocket, 7, dzLimb::kBelly, "TVL_willy_gib_blood_belly.png", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(dzLimb::frameName(c.cause, c.character, c.limb), c.frame);
        const engine::Vec2 death(300.0f, 400.0f);
        dzLimb* gib = dzLimb::create(c.cause, c.character, &world, c.limb, death);
        ASSERT_NE(gib, nullptr);
        entityWorld->addEntity(gib, 0);
        // Only blood frames bleed, and a bleeding gib is also the only kind with a trail flag and
        // a spray.
        EXPECT_EQ(gib->bleeds, c.bleeds);
        EXPECT_EQ(gib->leavesTrail, c.bleeds);
        EXPECT_EQ(gib->spatter != nullptr, c.bleeds);
        EXPECT_EQ(gib->kind, kDzEntityKindOther);
        // The body is the frame's unscaled size, at the limb's offset.
        ASSERT_NE(gib->body, nullptr);
        EXPECT_FLOAT_EQ(gib->body->box.halfSize.x, 4.0f);
        EXPECT_FLOAT_EQ(gib->body->gravityScale, 1.0f);
        // create places the body at the death point plus the limb's offset, which is why addGib
        // subtracts that offset first.
        EXPECT_TRUE(gib->body->position.equals(death + dzLimb::bodyOffsetOf(c.limb)));
        EXPECT_TRUE(gib->getPosition().equals(gib->body->position));
    }
    // Without a physics world there is no body, so creation fails and returns null.
    EXPECT_EQ(dzLimb::create(kRocket, 1, nullptr, 0, engine::Vec2()), nullptr);
}

TEST_F(GoreTest, TwoGibsOnOneCellLeaveOnePuddle)
{
    setPlatforms(rowRun(kRow, 4, 10));
    dzLimb* first = addGib(kRocket, dzLimb::kHead, above(kCell));
    dzLimb* second = addGib(kRocket, dzLimb::kBelly, above(kCell));
    fixedSteps(3);

    EXPECT_TRUE(first->body->onGround);
    EXPECT_EQ(puddlesOn(kCell), 1);
    EXPECT_TRUE(grid->getTile(kCell)->hasPuddle);
    // The second gib finds the cell already marked with a puddle and adds none; which gib owns the
    // puddle depends on update order, hence the pick below.
    EXPECT_EQ(first->decals.size() + second->decals.size(), 1u);
    engine::Sprite* puddle = first->decals.empty() ? second->decals.front() : first->decals.front();
    EXPECT_TRUE(puddle->getPosition().equals(grid->getCellCenter(kCell)));
    EXPECT_EQ(puddle->getColor().r, 200);
    EXPECT_EQ(puddle->getColor().g, 0);
    EXPECT_EQ(puddle->getColor().b, 0);
    EXPECT_FLOAT_EQ(puddle->getScale(), 2.0f);
    // One of the two puddle animations is played for the single puddle, not one per gib.
    EXPECT_EQ(plays("TVL_bloodpuddle_one") + plays("TVL_bloodpuddle_two"), 1);
    // The splash comes with the puddle only.
    EXPECT_EQ(plays("TVL_blood_puddle_splash"), 1);
}

TEST_F(GoreTest, PuddlesNeedABleedingGibOnAPlatformCell)
{
    struct Case {
        const char* name;
        int32_t value;
        int32_t cause;
        size_t puddles;
    };
    // Values 1 to 4 are exploded, cloud, platform and breakable platform; causes 7, 14 and 15 give
    // ash, skeleton and ice gibs, which never bleed.
    const Case cases[] = {
        { "platform", 3, kRocket, 1 },
        { "breakable platform", 4, kRocket, 1 },
        { "exploded", 1, kRocket, 0 },
        { "cloud", 2, kRocket, 0 },
        { "ash on a platform", 3, 7, 0 },
        { "skeleton on a platform", 3, 14, 0 },
        { "ice on a platform", 3, 15, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int32_t, std::vector<int32_t>> level { { 3, rowRun(kRow, 4, 10) } };
        // kCell is taken out of the platform run and put under the case's value, so only that one
        // cell differs between cases.
        std::erase(level[3], kCell);
        // A level list writes only clouds and platforms, so the exploded case lays a platform here
        // and explodes it below.
        level[c.value == 1 ? 3 : c.value].push_back(kCell);
        grid->setCellsFromLevel(level);
        if (c.value == 1) {
            grid->setCellValue(1, kCell);
        }
        // Cleared so the splash count below belongs to this case alone.
        played.clear();
        dzLimb* gib = addGib(c.cause, dzLimb::kHead, above(kCell));
        // Resting on the cell whatever the physics makes of it.
        gib->body->onGround = true;
        // Updated directly, outside the entity world, so nothing but this gib's own update can
        // make a puddle.
        gib->update(tvtest::kArenaStep);

        EXPECT_EQ(gib->decals.size(), c.puddles);
        dzGridCell* tile = grid->getTile(kCell);
        // A cloud cell has no tile, so the null check makes that case expect no puddle.
        EXPECT_EQ(tile && tile->hasPuddle, c.puddles == 1);
        EXPECT_EQ(plays("TVL_blood_puddle_splash"), static_cast<int>(c.puddles));
        // Marked removed so later cases, which lay the grid again, are left with only their own
        // gib.
        gib->setRemoved(true);
    }
}

TEST_F(GoreTest, AnExplodingCellTakesItsPuddlesAndDropsItsGibs)
{
    setPlatforms(rowRun(kRow, 4, 10));
    dzLimb* falling = addGib(kRocket, dzLimb::kHead, above(kCell));
    dzLimb* staying = addGib(kRocket, dzLimb::kArmLeft, above(kOtherCell));
    fixedSteps(3);
    ASSERT_EQ(puddlesOn(kCell), 1);
    ASSERT_EQ(puddlesOn(kOtherCell), 1);

    // Exploding the cell removes its puddles at once, even from the gib's decal list, and clears
    // the cell's puddle mark; the puddle two cells over is untouched.
    grid->setCellValue(1, kCell);
    EXPECT_EQ(puddlesOn(kCell), 0);
    EXPECT_TRUE(falling->decals.empty());
    EXPECT_FALSE(grid->getTile(kCell)->hasPuddle);
    EXPECT_EQ(puddlesOn(kOtherCell), 1);

    const float rest = staying->getPositionY();
    fixedSteps(20);
    // Cells are 32 points high, so centre minus 16 is the bottom face: the gib has fallen through
    // the gap.
    EXPECT_LT(falling->getPositionY(), grid->getCellCenter(kCell).y - 16.0f);
    EXPECT_FLOAT_EQ(staying->getPositionY(), rest);
}

TEST_F(GoreTest, GibsMoveInFixedStepsOnly)
{
    setPlatforms(rowRun(kRow, 0, 29));
    dzLimb* gib = addGib(kRocket, dzLimb::kHead, above(kCell) + engine::Vec2(0.0f, 120.0f));
    gib->body->force = engine::Vec2(300.0f, 0.0f);
    fixedStep();
    // One fixed step under the sideways force sets the gib's rotation to its horizontal speed
    // divided by 100.
    const float spin = gib->body->velocity.x / 100.0f;
    EXPECT_FLOAT_EQ(gib->getRotation(), spin);

    // Rendered frames alone neither spin nor move the gib.
    const engine::Vec2 position = gib->getPosition();
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_FLOAT_EQ(gib->getRotation(), spin);
    EXPECT_TRUE(gib->getPosition().equals(position));

    // The landing step bounces once, with half the falling speed.
    float before = 0.0f;
    // before holds the vertical speed going into each step, so after the loop it is the speed the
    // landing step started with.
    for (int i = 0; i < 120 && !gib->body->onGround; ++i) {
        before = gib->body->velocity.y;
        fixedStep();
    }
    ASSERT_TRUE(gib->body->onGround);
    ASSERT_LT(before, 0.0f);
    // For example, landing at -200 leaves the step rising at +100.
    EXPECT_FLOAT_EQ(gib->body->velocity.y, -0.5f * before);
    fixedStep();
    // The bounce lifts the gib off the ground again on the next step.
    EXPECT_FALSE(gib->body->onGround);
}

TEST_F(GoreTest, ASlidingGibLeavesATrailUntilItSlowsDown)
{
    setPlatforms(rowRun(kRow, 0, 29));
    dzLimb* gib = addGib(kRocket, dzLimb::kBelly, above(kCell));
    // The first step lets the gib land on the platform before it is pushed to slide left.
    fixedStep();
    gib->body->force = engine::Vec2(-400.0f, 0.0f);
    fixedSteps(2);
    engine::Sprite* trail = gib->trail;
    ASSERT_NE(trail, nullptr);
    // Retained so the sprite outlives its removal and its parent can still be checked at the end.
    trail->retain();
    EXPECT_EQ(trail->getParent(), layer);
    EXPECT_EQ(plays("TVL_blood_scooter"), 1);
    // A negative x scale mirrors the trail for a gib sliding left.
    EXPECT_FLOAT_EQ(trail->getScaleX(), -2.0f);
    // It follows the gib from where the gib was at the start of the step.
    EXPECT_FLOAT_EQ(trail->getPositionY(), gib->getPositionY() + 25.0f);
    EXPECT_NEAR(trail->getPositionX(), gib->getPositionX(), 8.0f);

    // By now friction has brought the speed under 40, and the trail has been dropped and taken off
    // the layer.
    fixedSteps(200);
    EXPECT_LT(std::abs(gib->body->velocity.x), 40.0f);
    EXPECT_EQ(gib->trail, nullptr);
    EXPECT_EQ(trail->getParent(), nullptr);
    trail->release();
}

TEST_F(GoreTest, ARestingGibStartsNoTrail)
{
    setPlatforms(rowRun(kRow, 0, 29));
    dzLimb* gib = addGib(kRocket, dzLimb::kBelly, above(kCell));
    fixedSteps(120);
    ASSERT_TRUE(gib->body->onGround);
    EXPECT_EQ(gib->body->velocity.x, 0.0f);
    EXPECT_EQ(gib->trail, nullptr);
    // No trail was started and dropped again in any of those steps.
    EXPECT_EQ(plays("TVL_blood_scooter"), 0);
    EXPECT_EQ(puddlesOn(kCell), 1);
}

TEST_F(GoreTest, AGibEndsAfterFortyEightSecondsWithItsPuddles)
{
    setPlatforms(rowRun(kRow, 4, 10));
    dzLimb* gib = addGib(kRocket, dzLimb::kHead, above(kCell));
    fixedSteps(3);
    ASSERT_EQ(puddlesOn(kCell), 1);

    // 46.5 s in, the gib is still present but already fading.
    advanceSeconds(46.5f);
    EXPECT_FALSE(gib->removed);
    EXPECT_LT(gib->getOpacity(), 255);
    // 48.5 s in, the gib is removed and its puddle goes with it, mark and all.
    advanceSeconds(2.0f);
    EXPECT_TRUE(gib->removed);
    EXPECT_EQ(puddlesOn(kCell), 0);
    EXPECT_FALSE(grid->getTile(kCell)->hasPuddle);

    // The removed gib leaves the entity list only on the next fixed step, which also leaves no
    // child tagged with the cell.
    fixedStep();
    EXPECT_TRUE(entityWorld->extraEntities.empty());
    EXPECT_EQ(layer->getChildByTag(kCell), nullptr);
}

TEST_F(GoreTest, TheSprayFollowsItsGibAndGoesWhenDone)
{
    setPlatforms(rowRun(kRow, 0, 29));
    dzLimb* gib = addGib(kRocket, dzLimb::kHead, above(kCell));
    ASSERT_NE(gib->spatter, nullptr);
    engine::ParticleSystemQuad* spray = gib->spatter;
    EXPECT_EQ(spray->getParent(), layer);
    // The random source gave 0: the shortest spray.
    EXPECT_FLOAT_EQ(spray->getDuration(), 1.5f);
    gib->setRotation(30.0f);
    fixedStep();
    // After a step, a gib rotated by 30 gives its spray an angle of 60, and the spray sits on the
    // gib's position.
    EXPECT_FLOAT_EQ(spray->getAngle(), 60.0f);
    EXPECT_TRUE(spray->getPosition().equals(gib->getPosition()));

    spray->retain();
    // Frames age the particles and steps let the gib see the spray finish, so both are needed to
    // let go of it; 200 rounds bounds the wait.
    for (int i = 0; i < 200 && gib->spatter; ++i) {
        frame();
        fixedStep();
    }
    EXPECT_EQ(gib->spatter, nullptr);
    EXPECT_EQ(spray->getParent(), nullptr);
    spray->release();
}

TEST_F(GoreTest, ASprayLeftBehindByALeavingGibGoesOnceItIsDone)
{
    setPlatforms(rowRun(kRow, 0, 29));
    dzLimb* gib = addGib(kRocket, dzLimb::kHead, above(kCell));
    ASSERT_NE(gib->spatter, nullptr);
    engine::ParticleSystemQuad* spray = gib->spatter;
    spray->retain();
    fixedStep();
    // Frames alone: the spray runs out while the gib, not stepped, still holds it.
    for (int i = 0; i < 600 && (spray->isActive() || spray->getParticleCount() > 0); ++i) {
        frame();
    }
    ASSERT_FALSE(spray->isActive());
    ASSERT_EQ(spray->getParticleCount(), 0u);
    ASSERT_EQ(spray->getParent(), layer);

    // The step takes the removed gib off the layer; keep it to look at.
    gib->retain();
    gib->setRemoved(true);
    fixedStep();
    EXPECT_EQ(gib->spatter, nullptr);
    gib->release();
    // The spray leaves the layer only on the frame after the gib let go of it.
    frame();
    EXPECT_EQ(spray->getParent(), nullptr);
    spray->release();
}

} // namespace
