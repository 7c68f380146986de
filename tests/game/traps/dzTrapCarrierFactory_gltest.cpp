#include "game/traps/dzTrapCarrierFactory.h"

#include "game/app/data/dzCartDefinition.h"
#include "game/app/data/dzScrambledDataFile.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

class TrapCarrierFactoryTest : public tvtest::TrapTest {
};

// The kinds whose attack lasts until the rail sends them away: the fixed loop
// blocker burns at the edges for good.
constexpr kDzTrapType kEndlessAttacks[] = { kDzTrapTypeLoopBlocker };
// The kinds that have no carrier; every other kind makes one at every level.
constexpr kDzTrapType kWithoutCarrier[]
    = { kDzTrapTypeLaser, kDzTrapTypeWind, kDzTrapTypeLaserRow, kDzTrapTypeSweeperArray };

// Every kind but those without one has a shipped cart and a carrier at every
// level of it; and no other carrier attacks for ever, which would stall the
// round: each, set to attack, leaves the attack by itself within
// kAttackSteps, whether its phase clock ends it or the kind ends it on its
// own (a held load released).
TEST_F(TrapCarrierFactoryTest, EveryKindMakesACarrierThatEndsItsAttackAtEveryLevel)
{
    constexpr int kAttackSteps = 60 * 60;
    // Into the fixture's table, which outlives the carriers.
    ASSERT_TRUE(parseCartsData(
        readScrambledDataFile(std::string(TOVSHOLT_RESOURCES_DIR) + "/balancing/TVL_carts.dat").c_str(), carts));
    int checked = 0;
    for (int32_t type = 0; type < kDzTrapTypeCount; ++type) {
        const auto kind = static_cast<kDzTrapType>(type);
        const auto cart = carts.find(kind);
        if (std::find(std::begin(kWithoutCarrier), std::end(kWithoutCarrier), kind) != std::end(kWithoutCarrier)) {
            const dzCartDefinition bare = cartOf(kind, {});
            const dzCarrierSpawnInfo info { cart == carts.end() ? &bare : &cart->second, 0, 0 };
            EXPECT_EQ(dzTrapCarrierFactory::createCarrier(&info), nullptr) << "kind " << type << " has no carrier";
            continue;
        }
        if (cart == carts.end()) {
            ADD_FAILURE() << "kind " << type << " has a carrier but no shipped cart";
            continue;
        }
        ASSERT_GT(cart->second.levels, 0) << "kind " << type;
        for (int32_t level = 0; level < cart->second.levels; ++level) {
            const dzCarrierSpawnInfo info { &cart->second, level, 0 };
            auto* carrier = static_cast<dzTrapCarrier*>(entityWorld->trapsController.spawnCarrier(&info));
            if (!carrier) {
                ADD_FAILURE() << "kind " << type << " level " << level << ": no carrier made";
                continue;
            }
            ++checked;
            EXPECT_TRUE(carrier->attackDuration == -1.0f
                || (carrier->attackDuration > 0.0f && std::isfinite(carrier->attackDuration)))
                << "kind " << type << " level " << level << ": attack of " << carrier->attackDuration << " s";
            if (std::find(std::begin(kEndlessAttacks), std::end(kEndlessAttacks), kind) != std::end(kEndlessAttacks)) {
                carrier->setRemoved(true);
                step();
                continue;
            }
            carrier->moveState = kDzCarrierActive;
            carrier->phase = kDzCarrierAttack;
            carrier->onAttackPhase();
            int steps = 0;
            while (carrier->phase == kDzCarrierAttack && steps < kAttackSteps) {
                step();
                ++steps;
            }
            EXPECT_NE(carrier->phase, kDzCarrierAttack) << "kind " << type << " level " << level
                                                        << ": still attacking after " << kAttackSteps << " steps";
            carrier->setRemoved(true);
            step();
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
