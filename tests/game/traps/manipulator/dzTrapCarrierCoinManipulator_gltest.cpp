/*
 * Tests the barrel manipulator carrier, which hides the arena's barrels during its attack and asks
 * for them to be put back afterwards. The carrier sits on its rail with cloud, barrel and glass
 * sprites. In the warning each barrel gets a draining clock and shakes. The attack sends the hide
 * event with a flash, a shake and a sound, and the recover sends the reposition event. A
 * barrel-grabbed event returns it to idle with every phase clock at zero and no reposition. Other
 * tests check the warning jitter round the held x and a render check that the barrel shows through
 * its glass.
 */
#include "game/traps/manipulator/dzTrapCarrierCoinManipulator.h"

#include "game/arena/hud/dzTimer.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/traps/BarrelTrapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Custom events the carrier sends; SetUp records both, with the carrier as their data.
constexpr const char* kHide = "event_cart_barrelmanipulator_hide_barrel";
constexpr const char* kReposition = "event_cart_barrelmanipulator_reposition_barrel";

// Idle 1 s and warning 0.5 s; the attack length varies, and -1 holds the attack.
std::map<std::string, float> cartWith(float attack)
{
    return {
        { "carrierIdleStateDuration", 1.0f },
        { "carrierWarningStateDuration", 0.5f },
        { "carrierAttackStateDuration", attack },
    };
}

class ManipulatorTest : public tvtest::BarrelTrapTest {
protected:
    void SetUp() override
    {
        BarrelTrapTest::SetUp();
        record(kHide);
        record(kReposition);
        // Collects screen flashes so the attack's white flash can be checked.
        entityWorld->flashScreen = [this](float duration, const engine::Color3B& colour) {
            flashes.emplace_back(duration, colour);
        };
    }

    dzTrapCarrierCoinManipulator* spawnManipulator(float attack = 0.4f, int32_t isBottom = 0)
    {
        return static_cast<dzTrapCarrierCoinManipulator*>(
            spawn(kDzTrapTypeBarrelManipulator, cartWith(attack), isBottom));
    }

    std::vector<std::pair<float, engine::Color3B>> flashes;
};

TEST_F(ManipulatorTest, ItStandsOnEitherRailWithItsGlassOverTheBarrelAndTheCloud)
{
    struct Case {
        int32_t isBottom;
        const char* frame;
        float rotation;
        float cloudY, barrelY, glassY;
    };
    // On the bottom rail the carrier is rotated 180 and each sprite sits 6 points higher, but the
    // stack order from cloud to glass is the same.
    const Case cases[] = {
        { 0, "TVL_barrelmanipulator_carrier.png", 0.0f, 9.0f, 7.0f, 5.0f },
        { 1, "TVL_barrelmanipulator_carrier_bottom.png", 180.0f, 15.0f, 13.0f, 11.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isBottom);
        dzTrapCarrierCoinManipulator* carrier = spawnManipulator(-1.0f, c.isBottom);
        ASSERT_NE(carrier, nullptr);
        EXPECT_TRUE(carrier->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.frame)));
        EXPECT_FLOAT_EQ(carrier->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(carrier->width, 500.0f);
        EXPECT_FLOAT_EQ(carrier->idleDuration, 1.0f);
        EXPECT_FLOAT_EQ(carrier->warningDuration, 0.5f);
        EXPECT_FLOAT_EQ(carrier->attackDuration, -1.0f);
        EXPECT_FLOAT_EQ(carrier->recoverDuration, 0.5f);
        const auto& children = carrier->getChildren();
        ASSERT_EQ(children.size(), 3u);
        EXPECT_EQ(children.at(0), carrier->cloudSprite) << "cloud, barrel, glass: the glass draws on top";
        EXPECT_EQ(children.at(1), carrier->barrelSprite);
        EXPECT_EQ(children.at(2), carrier->glassSprite);
        EXPECT_TRUE(carrier->cloudSprite->getPosition().equals(engine::Vec2(40.0f, c.cloudY)));
        EXPECT_TRUE(carrier->barrelSprite->getPosition().equals(engine::Vec2(40.0f, c.barrelY)));
        EXPECT_TRUE(carrier->glassSprite->getPosition().equals(engine::Vec2(40.0f, c.glassY)));
        // At rest the cloud is hidden and the glass looks empty: its barrel is fully transparent.
        EXPECT_FALSE(carrier->cloudSprite->isVisible());
        EXPECT_EQ(carrier->barrelSprite->getOpacity(), 0);
        EXPECT_EQ(carrier->glassSprite->getOpacity(), 255);
    }
}

TEST_F(ManipulatorTest, ACycleShakesTheBarrelsHidesThemAndHasThemRepositioned)
{
    dzBarrel* first = addBarrel(200.0f, 100.0f);
    dzBarrel* second = addBarrel(700.0f, 300.0f);
    dzTrapCarrierCoinManipulator* carrier = spawnManipulator();
    ASSERT_NE(carrier, nullptr);

    // In the warning each barrel has a draining clock child at (8, 24) set to the 0.5 s warning,
    // and is shaking.
    stepUntilPhase(carrier, kDzCarrierWarning);
    for (dzBarrel* barrel : { first, second }) {
        dzTimer* clock = barrel->getClock();
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->getParent(), barrel);
        EXPECT_EQ(clock->running, 1);
        EXPECT_FLOAT_EQ(clock->duration, 0.5f);
        EXPECT_EQ(clock->mode, 1) << "draining";
        EXPECT_TRUE(clock->getPosition().equals(engine::Vec2(8.0f, 24.0f)));
        EXPECT_EQ(barrel->getNumberOfRunningActions() > 0, true) << "shaking";
    }
    EXPECT_TRUE(events.empty());

    // Entering the attack sends the hide event once, fills the glass, shakes the screen for 0.6 s
    // at 20 and flashes it white for 0.001 s.
    stepUntilPhase(carrier, kDzCarrierAttack);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(std::string(kHide), static_cast<void*>(carrier)));
    EXPECT_EQ(carrier->barrelSprite->getOpacity(), 255);
    EXPECT_EQ(shakes, (std::vector<std::pair<float, int32_t>> { { 0.6f, 20 } }));
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_FLOAT_EQ(flashes[0].first, 0.001f);
    EXPECT_EQ(flashes[0].second.r + flashes[0].second.g + flashes[0].second.b, 3 * 255) << "white";
    EXPECT_EQ(countPlayed("event:/Traps/barrelManipulator/manipulate"), 1);

    // The attack lasts 0.4 s: it ends at the first step past it.
    const int attackSteps = stepUntilPhase(carrier, kDzCarrierRecover);
    // 0.4 s at 60 steps a second is 24 steps, give or take one.
    EXPECT_NEAR(attackSteps, 24, 1);
    ASSERT_EQ(events.size(), 2u);
    // The recover sends the reposition event, empties the glass and shows the cloud.
    EXPECT_EQ(events[1], std::make_pair(std::string(kReposition), static_cast<void*>(carrier)));
    EXPECT_EQ(carrier->barrelSprite->getOpacity(), 0);
    EXPECT_TRUE(carrier->cloudSprite->isVisible());

    // The next warning reuses each barrel's clock, full again.
    dzTimer* firstClock = first->getClock();
    stepUntilPhase(carrier, kDzCarrierIdle);
    stepUntilPhase(carrier, kDzCarrierWarning);
    EXPECT_EQ(first->getClock(), firstClock);
    EXPECT_FLOAT_EQ(firstClock->elapsed, 0.0f);
    EXPECT_EQ(firstClock->running, 1);
}

TEST_F(ManipulatorTest, WithoutBarrelsBothEventsStillGoOut)
{
    // Both events go out on schedule even with no barrels in the arena.
    dzTrapCarrierCoinManipulator* carrier = spawnManipulator();
    stepUntilPhase(carrier, kDzCarrierRecover);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, kHide);
    EXPECT_EQ(events[1].first, kReposition);
}

TEST_F(ManipulatorTest, AGrabReturnsItToIdleWithEveryClockAtZeroAndSkipsTheReposition)
{
    struct Case {
        const char* name;
        float attack;
        int32_t grabIn;
    };
    // A held attack (-1) keeps the barrels hidden until a barrel is grabbed.
    const Case cases[] = { { "grab in the attack", 0.4f, kDzCarrierAttack },
        { "held attack", -1.0f, kDzCarrierAttack }, { "grab in the warning", 0.4f, kDzCarrierWarning } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        dzTrapCarrierCoinManipulator* carrier = spawnManipulator(c.attack);
        stepUntilPhase(carrier, c.grabIn);
        // Ten more steps (about 0.17 s) stay inside both the 0.4 s attack and the 0.5 s warning,
        // so a phase that has not ended shows the grab, not a timeout.
        for (int i = 0; i < 10; ++i) {
            step();
        }
        EXPECT_EQ(carrier->phase, c.grabIn) << "a held attack holds";
        // The event is handled synchronously: the phase is idle right after the dispatch.
        layer->getEventDispatcher()->dispatchCustomEvent("event_barrel_grabbed", nullptr);
        EXPECT_EQ(carrier->phase, kDzCarrierIdle);
        EXPECT_FLOAT_EQ(
            carrier->idleClock + carrier->warningClock + carrier->attackClock + carrier->recoverClock, 0.0f);
        // A first idle factor of 1 means the full 1 s idle follows, about 60 steps.
        EXPECT_FLOAT_EQ(carrier->firstIdleFactor, 1.0f);

        // A full idle phase follows, with no reposition in this cycle.
        const int idleSteps = stepUntilPhase(carrier, kDzCarrierWarning);
        EXPECT_NEAR(idleSteps, 60, 1);
        EXPECT_EQ(countEvents(kReposition), 0);
        // A grab in the attack leaves the glass full, while a grab in the warning leaves it empty,
        // as it was.
        EXPECT_EQ(carrier->barrelSprite->getOpacity(), c.grabIn == kDzCarrierAttack ? 255 : 0)
            << "the glass keeps its barrel until the next recover";
        // The carrier leaves and is stepped until removed, then one more step flushes it before
        // the next case.
        carrier->startLeaving();
        while (!carrier->removed) {
            step();
        }
        step();
    }
}

TEST_F(ManipulatorTest, TheWarningJittersRoundTheHeldXAndGivesItBack)
{
    // Draws of 0 only would pull the carrier 5 points left at every step.
    draws.assign(2000, 0);
    dzTrapCarrierCoinManipulator* carrier = spawnManipulator();
    for (int cycle = 0; cycle < 3; ++cycle) {
        stepUntilPhase(carrier, kDzCarrierWarning);
        float lowest = carrier->getPositionX();
        while (carrier->phase == kDzCarrierWarning) {
            lowest = std::min(lowest, carrier->getPositionX());
            step();
        }
        // The lowest x is 5 points left of the held 480, and the carrier is back at 480 once the
        // warning ends.
        EXPECT_FLOAT_EQ(lowest, 475.0f) << "cycle " << cycle;
        EXPECT_FLOAT_EQ(carrier->getPositionX(), 480.0f) << "cycle " << cycle;
    }
}

// In the attack the barrel shows in the glass drawn over it: on screen, where the barrel stands
// out, the glazed picture is nearer the bare barrel than the empty glass.
TEST_F(ManipulatorTest, TheBarrelShowsThroughItsGlass)
{
    dzTrapCarrierCoinManipulator* carrier = spawnManipulator();
    ASSERT_NE(carrier, nullptr);
    // Held still in the middle of the window.
    carrier->pause();
    carrier->setPosition(480.0f, 320.0f);
    // The barrel sprite's box is turned into window coordinates to choose the pixels to read.
    const engine::Rect box = carrier->barrelSprite->getBoundingBox();
    const engine::Vec2 low = carrier->convertToWorldSpace(box.origin);
    const engine::Vec2 high = carrier->convertToWorldSpace(box.origin + engine::Vec2(box.size.width, box.size.height));
    auto barrelPixels = [&](bool barrel, bool glass) {
        carrier->barrelSprite->setOpacity(barrel ? 255 : 0);
        carrier->glassSprite->setVisible(glass);
        frame();
        std::vector<tvtest::Rgba> pixels;
        // Two pixels are trimmed off each side to keep the sprite's edges out of the comparison.
        for (int y = static_cast<int>(std::min(low.y, high.y)) + 2; y < static_cast<int>(std::max(low.y, high.y)) - 2; ++y) {
            for (int x = static_cast<int>(std::min(low.x, high.x)) + 2; x < static_cast<int>(std::max(low.x, high.x)) - 2; ++x) {
                pixels.push_back(tvtest::pixelAt(x, y));
            }
        }
        return pixels;
    };
    const std::vector<tvtest::Rgba> glazed = barrelPixels(true, true);
    const std::vector<tvtest::Rgba> bare = barrelPixels(true, false);
    const std::vector<tvtest::Rgba> empty = barrelPixels(false, true);
    ASSERT_GT(bare.size(), 100u) << "the barrel's box is on screen";
    auto distance = [](const tvtest::Rgba& a, const tvtest::Rgba& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    // Only where the barrel stands out from what lies behind it can it be seen at all.
    size_t barrel = 0;
    size_t seen = 0;
    for (size_t i = 0; i < bare.size(); ++i) {
        // A pixel counts as barrel when the bare barrel and the empty glass differ by more than 60
        // over the three channels.
        if (distance(bare[i], empty[i]) > 60) {
            ++barrel;
            seen += distance(glazed[i], bare[i]) < distance(glazed[i], empty[i]) ? 1 : 0;
        }
    }
    ASSERT_GT(barrel, 100u);
    // At least nine in ten of those barrel pixels must look more like the bare barrel than the
    // empty glass.
    EXPECT_GE(seen, barrel * 9 / 10) << seen << " of " << barrel << " of the barrel's pixels show";
}

} // namespace
