/*
 * Tests the bird cage carrier and the pigeons it releases, using the barrel-trap fixture for
 * barrels, the layer, stepping and the sound record. A cage is spawned from a small cart and
 * stepped to its warning. It is then forced into attack so that releaseHeldObject can be called
 * directly. Each release sends one pigeon after the first barrel that is neither exploded nor
 * already held by a bird. The pigeon flies to the barrel, lifts it and carries it from cell to
 * cell along a path. It leaves upwards once the barrel breaks or the pigeon is taken away, and
 * cues sent through the arena services are recorded to check how the flap ends.
 */
#include "game/traps/birds/dzTrapCarrierBirds.h"

#include "game/app/dzGameSetup.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/traps/birds/dzTrapPojectileBird.h"
#include "tests/game/traps/BarrelTrapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

// Only the interval and the three pigeon speeds are given; with an interval of 2, every idle
// duration checked below is expected to be 2 minus the warning.
const std::map<std::string, float> kCart = {
    { "carrierAttackInterval", 2.0f },
    { "objectFlyToMoveSpeed", 240.0f },
    { "objectHoverToMoveSpeed", 120.0f },
    { "objectFlyOutMoveSpeed", 300.0f },
};

class BirdsTest : public tvtest::BarrelTrapTest {
protected:
    void SetUp() override
    {
        BarrelTrapTest::SetUp();
        // Fixed before any spawn, so every test here runs in arena 0.
        currentGameSetup.arena = 0;
        // Cues are recorded in call order instead of being sent on, so a test can check which
        // handle got which cue, such as the flap's keyOff.
        dzArenaServices::get().triggerCue
            = [this](int32_t handle, const std::string& cue) { cues.emplace_back(handle, cue); };
    }

    dzTrapCarrierBirds* spawnCage(int32_t level = 0, int32_t isBottom = 1)
    {
        // isBottom defaults to 1, the bottom rail, where the first test expects the cage upright
        // with its anchor at the bottom centre.
        return static_cast<dzTrapCarrierBirds*>(spawn(kDzTrapTypeBirds, kCart, isBottom, level));
    }

    // The cage on its rail, put straight into its attack.
    dzTrapCarrierBirds* attackingCage()
    {
        dzTrapCarrierBirds* cage = spawnCage();
        // The warning is reached by real steps so the cage is set up on its rail; the attack phase
        // is then forced, because releaseHeldObject acts only in that phase.
        stepUntilPhase(cage, kDzCarrierWarning);
        cage->phase = kDzCarrierAttack;
        return cage;
    }

    // Scans the layer's children on each call, so the result reflects pigeons added or removed
    // since; it keeps the children's order, which the second release check relies on to find the
    // newest pigeon at the back.
    std::vector<dzTrapPojectileBird*> pigeons() const
    {
        std::vector<dzTrapPojectileBird*> found;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* bird = dynamic_cast<dzTrapPojectileBird*>(child)) {
                found.push_back(bird);
            }
        }
        return found;
    }

    std::vector<std::pair<int32_t, std::string>> cues;
};

TEST_F(BirdsTest, TheCageWarnsByLevelAndNeverAttacksFromLevelFour)
{
    const float infinite = std::numeric_limits<float>::infinity();
    // Levels 4 and 5 warn forever, so their idle duration is 2 minus infinity, which is negative
    // infinity and still matches under EXPECT_FLOAT_EQ.
    const float warnings[] = { 0.3f, 0.4f, 0.6f, 1.2f, infinite, infinite };
    for (int32_t level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        dzTrapCarrierBirds* cage = spawnCage(level);
        EXPECT_FLOAT_EQ(cage->warningDuration, warnings[level]);
        EXPECT_FLOAT_EQ(cage->idleDuration, 2.0f - warnings[level]);
        EXPECT_FLOAT_EQ(cage->recoverDuration, 0.5f);
        EXPECT_FLOAT_EQ(cage->attackDuration, -1.0f);
        EXPECT_TRUE(cage->getAnchorPoint().equals(engine::Vec2(0.5f, 0.0f))) << "upright on the bottom rail";
        // Removed and stepped so that the next level's cage starts on an empty layer.
        cage->setRemoved(true);
        step();
    }
    // A barrel is present so that a level-four cage would have a target if it ever attacked; after
    // 600 steps it is still warning and no pigeon exists.
    addBarrel(300.0f, 100.0f);
    dzTrapCarrierBirds* topLevel = spawnCage(4);
    for (int i = 0; i < 600; ++i) {
        step();
    }
    EXPECT_EQ(topLevel->phase, kDzCarrierWarning);
    EXPECT_TRUE(pigeons().empty());
}

TEST_F(BirdsTest, EachReleaseTakesTheFirstFreeBarrelOrGoesStraightToRecover)
{
    dzBarrel* exploded = addBarrel(100.0f, 100.0f);
    dzBarrel* first = addBarrel(300.0f, 100.0f);
    dzBarrel* second = addBarrel(600.0f, 100.0f);
    step();
    exploded->explode();

    dzTrapCarrierBirds* cage = attackingCage();
    cage->releaseHeldObject();
    EXPECT_EQ(cage->phase, kDzCarrierRecover);
    ASSERT_EQ(pigeons().size(), 1u);
    dzTrapPojectileBird* pigeon = pigeons().front();
    EXPECT_EQ(pigeon->carriedBarrel, first) << "the exploded barrel is skipped";
    EXPECT_EQ(first->bird, pigeon);
    EXPECT_FALSE(first->body->gravityEnabled);
    // The pigeon starts at the cage and sits at kBirdZ; the barrel is taken off gravity at
    // release, before the pigeon reaches it.
    EXPECT_TRUE(pigeon->getPosition().equals(cage->getPosition()));
    EXPECT_EQ(pigeon->getLocalZOrder(), dzTrapPojectileBird::kBirdZ);
    EXPECT_EQ(pigeon->ownerCarrier, cage);
    EXPECT_EQ(cage->heldObject, nullptr);

    // A second release before the first pigeon arrives skips the taken barrel.
    cage->phase = kDzCarrierAttack;
    // The phase is forced back to attack because each release moves the cage to recover.
    cage->releaseHeldObject();
    ASSERT_EQ(pigeons().size(), 2u);
    EXPECT_EQ(pigeons().back()->carriedBarrel, second);

    // No free barrel left: straight to recover, no pigeon.
    cage->phase = kDzCarrierAttack;
    // The exploded barrel and the two held ones all count as taken.
    cage->releaseHeldObject();
    EXPECT_EQ(cage->phase, kDzCarrierRecover);
    EXPECT_EQ(pigeons().size(), 2u);

    // Outside the attack nothing happens.
    second->bird = nullptr;
    // Freeing the second barrel gives a target again, so the unchanged count shows that the cage,
    // still in recover, ignores the release.
    cage->releaseHeldObject();
    EXPECT_EQ(pigeons().size(), 2u);
}

TEST_F(BirdsTest, APigeonPicksItsBarrelUpAndCarriesItRoundThePath)
{
    dzBarrel* barrel = addBarrel(700.0f, 100.0f);
    // A cell number is set so the pick-up can be seen clearing it to -1 and reporting leftCell to
    // the delegate.
    barrel->cell = 129;
    step();
    dzTrapCarrierBirds* cage = attackingCage();
    cage->releaseHeldObject();
    dzTrapPojectileBird* pigeon = pigeons().front();
    EXPECT_EQ(countPlayed("event:/Traps/birds/launch"), 1);

    int steps = 0;
    // A negative x scale means the sprite is mirrored to face right, toward the barrel at x 700;
    // 300 steps bound the flight.
    while (pigeon->carrying == 0 && steps < 300) {
        step();
        ++steps;
        EXPECT_LT(pigeon->getScaleX(), 0.0f) << "facing right, towards the barrel";
    }
    ASSERT_EQ(pigeon->carrying, 1);
    // On pick-up the pigeon hangs 24 above the barrel's position.
    EXPECT_LT(pigeon->getPosition().getDistance(barrel->getPosition() + engine::Vec2(0.0f, 24.0f)), 5.0f);
    EXPECT_EQ(barrel->cell, -1);
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "leftCell" }) << "the manager frees the old cell";
    EXPECT_EQ(countPlayed("event:/Traps/birds/flap"), 1);
    EXPECT_EQ(countPlayed("event:/Traps/birds/pickup"), 1);
    EXPECT_EQ(handles[pigeon->flapHandle], "event:/Traps/birds/flap");

    // The path entry nearest the pick-up point comes first.
    const std::vector<int32_t>& path = dzTrapPojectileBird::pathOf(0);
    // The pigeon starts its round at the path cell whose centre, plus the 24 offset, lies nearest
    // its pick-up point.
    float nearest = 1e8f;
    for (int32_t cell : path) {
        nearest = std::min(nearest,
            (grid.getCellCenter(cell) + engine::Vec2(0.0f, 24.0f)).getDistance(pigeon->getPosition()));
    }
    EXPECT_FLOAT_EQ(
        (grid.getCellCenter(path[static_cast<size_t>(pigeon->pathIndex)]) + engine::Vec2(0.0f, 24.0f))
            .getDistance(pigeon->getPosition()),
        nearest);

    const int32_t start = pigeon->pathIndex;
    // While it is carried, the barrel stays exactly 24 below the pigeon on every step; the index
    // then advances by one and wraps to 0 after the last entry.
    for (int i = 0; i < 600 && pigeon->pathIndex == start; ++i) {
        step();
        EXPECT_TRUE(barrel->getPosition().equals(pigeon->getPosition() - engine::Vec2(0.0f, 24.0f)));
    }
    EXPECT_EQ(pigeon->pathIndex, (start + 1) % static_cast<int32_t>(path.size()));

    // The barrel breaks: the break, the flap let go, and the pigeon leaves over the top.
    barrel->explode();
    // Both links are cleared at once, and the single keyOff goes only to the flap handle started
    // at pick-up.
    EXPECT_EQ(pigeon->carriedBarrel, nullptr);
    EXPECT_EQ(barrel->bird, nullptr);
    EXPECT_EQ(countPlayed("event:/Traps/birds/break"), 1);
    EXPECT_EQ(cues, (std::vector<std::pair<int32_t, std::string>> { { pigeon->flapHandle, "keyOff" } }));
    // The pigeon loses its parent once it has flown out over the top; 600 steps bound the wait.
    for (int i = 0; i < 600 && pigeon->getParent(); ++i) {
        step();
    }
    EXPECT_EQ(pigeon->getParent(), nullptr) << "gone over the top";
}

TEST_F(BirdsTest, ABarrelCollectedBeforeThePigeonArrivesBreaksWithoutAPickup)
{
    dzBarrel* barrel = addBarrel(300.0f, 100.0f);
    step();
    dzTrapCarrierBirds* cage = attackingCage();
    cage->releaseHeldObject();
    dzTrapPojectileBird* pigeon = pigeons().front();
    step();
    barrel->explode();
    EXPECT_EQ(countPlayed("event:/Traps/birds/break"), 1);
    // No flap has started before a pick-up, so no keyOff cue is sent.
    EXPECT_TRUE(cues.empty()) << "no flap to end yet";
    const float y = pigeon->getPositionY();
    step();
    EXPECT_GT(pigeon->getPositionY(), y) << "leaving upwards";
    EXPECT_EQ(countPlayed("event:/Traps/birds/pickup"), 0);
}

TEST_F(BirdsTest, ABarrelAcrossTheWrapIsReachedThroughTheEdge)
{
    // The barrel sits near the left edge and the pigeon is placed far right, at the barrel's
    // height plus 24, so the expected route is out through the right edge instead of back across
    // the arena.
    dzBarrel* barrel = addBarrel(40.0f, 300.0f);
    step();
    dzTrapPojectileBird* pigeon = dzTrapPojectileBird::create(barrel, 600.0f, 100.0f, 100.0f);
    pigeon->setPosition(920.0f, 324.0f);
    entityWorld->trapsController.addTrapObject(pigeon, dzTrapPojectileBird::kBirdZ);
    pigeon->update(tvtest::kArenaStep);
    EXPECT_GT(pigeon->getPositionX(), 920.0f) << "out through the right edge";
    // Within 30 hand-driven updates the pigeon reaches the barrel through the edge.
    for (int i = 0; i < 30 && pigeon->carrying == 0; ++i) {
        pigeon->update(tvtest::kArenaStep);
    }
    EXPECT_EQ(pigeon->carrying, 1);
}

TEST_F(BirdsTest, APigeonThatGoesLetsItsBarrelForgetIt)
{
    struct Case {
        const char* name;
        bool dismissed;
    };
    // A pigeon can go in two ways: through dismissAll on the traps controller, or by being erased
    // from the live list and taken off its parent by hand. Either way the barrel's bird link must
    // end up empty.
    for (const Case& c : { Case { "dismissed", true }, Case { "taken off the layer", false } }) {
        SCOPED_TRACE(c.name);
        dzBarrel* barrel = addBarrel(300.0f, 300.0f);
        step();
        dzTrapCarrierBirds* cage = attackingCage();
        cage->releaseHeldObject();
        dzTrapPojectileBird* pigeon = pigeons().front();
        step();
        if (c.dismissed) {
            entityWorld->trapsController.dismissAll();
        } else {
            // Not through the release call.
            std::erase(entityWorld->trapsController.liveObjects, pigeon);
            pigeon->removeFromParent();
        }
        EXPECT_EQ(barrel->bird, nullptr);
        step();
        step();
        EXPECT_TRUE(pigeons().empty());
        // The barrel is not handed back to gravity: a world step leaves it where it hangs, and
        // exploding it plays no break sound since no pigeon is linked.
        EXPECT_FALSE(barrel->body->gravityEnabled) << "it keeps hanging";
        const engine::Vec2 hanging = barrel->getPosition();
        world.step(tvtest::kArenaStep);
        EXPECT_TRUE(barrel->getPosition().equals(hanging));
        barrel->explode();
        EXPECT_EQ(countPlayed("event:/Traps/birds/break"), 0);
        // Controllers are cleared and the entity world rebound so that the second case starts
        // fresh.
        entityWorld->trapsController.clear();
        entityWorld->pickupsController.reset();
        bindEntityWorld(0);
    }
}

} // namespace
