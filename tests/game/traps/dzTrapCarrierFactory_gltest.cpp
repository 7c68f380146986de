#include "game/traps/dzTrapCarrierFactory.h"

#include "game/app/data/dzCartDefinition.h"
#include "game/app/data/dzScrambledDataFile.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TrapCarrierFactoryTest : public tvtest::TrapTest {
};

// Carriers whose attack only their phase clock ends: nothing else brings them
// back to recover (the manipulator's barrels are hidden while it attacks, so
// no grab can end it), and an endless attack would stall the round.
TEST_F(TrapCarrierFactoryTest, TheShippedCartsEndEveryTimedAttackAtEveryLevel)
{
    // Into the fixture's table, which outlives the carriers.
    ASSERT_TRUE(parseCartsData(
        readScrambledDataFile(std::string(TOVSHOLT_RESOURCES_DIR) + "/balancing/TVL_carts.dat").c_str(), carts));
    for (kDzTrapType kind : { kDzTrapTypeBarrelManipulator, kDzTrapTypeWaterCannon, kDzTrapTypeLightning }) {
        const auto cart = carts.find(kind);
        ASSERT_NE(cart, carts.end()) << "kind " << kind;
        ASSERT_GT(cart->second.levels, 0) << "kind " << kind;
        for (int32_t level = 0; level < cart->second.levels; ++level) {
            const dzCarrierSpawnInfo info { &cart->second, level, 0 };
            auto* carrier = static_cast<dzTrapCarrier*>(entityWorld->trapsController.spawnCarrier(&info));
            ASSERT_NE(carrier, nullptr) << "kind " << kind << " level " << level;
            EXPECT_GT(carrier->attackDuration, 0.0f) << "kind " << kind << " level " << level;
            EXPECT_TRUE(std::isfinite(carrier->attackDuration)) << "kind " << kind << " level " << level;
            carrier->setRemoved(true);
            step();
        }
    }
}

} // namespace
