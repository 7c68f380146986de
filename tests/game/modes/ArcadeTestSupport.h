#pragma once

#include "game/arena/pickups/dzBarrel.h"
#include "game/arena/pickups/dzCoin.h"
#include "game/modes/dzGmArcadeManager.h"
#include "tests/game/modes/ModeTestSupport.h"

#include <string>
#include <vector>

namespace tvtest {

// The arcade coin configuration most tests use.
inline const char* const kArcadeConfig = R"({
    "values": {"bronze": 1, "silver": 5, "gold": 10},
    "frictions": {"bronze": 0.6, "silver": 0.5, "gold": 0.4},
    "decayDuration": {"bronze": 5, "silver": 5.5, "gold": 6},
    "rounds": [4, 6, 9, 12, 15]
})";

// A round for a barrel-keeping manager in the mode test's world: one player
// standing in the middle at (480, 300); the card and barrel events are
// logged.
class BarrelModeTest : public ModeTest {
protected:
    void SetUp() override
    {
        ModeTest::SetUp();
        for (const char* name : { "cardmanager_card_activated", "cardmanager_card_deactivated",
                 "event_new_round", "event_barrel_grabbed" }) {
            listen(name);
        }
        player = addPlayer(0, 480, 300);
    }

    // The barrels that stand (or wait to appear), not broken ones.
    std::vector<dzBarrel*> standingBarrels() const
    {
        std::vector<dzBarrel*> found;
        for (dzPickup* pickup : pickupsOfType(kDzPickupBarrel)) {
            if (!static_cast<dzBarrel*>(pickup)->exploded) {
                found.push_back(static_cast<dzBarrel*>(pickup));
            }
        }
        return found;
    }

    int coinValue() const
    {
        int total = 0;
        for (dzPickup* coin : pickupsOfType(kDzPickupCoin)) {
            total += static_cast<dzCoin*>(coin)->value;
        }
        return total;
    }

    // The player grabs one standing barrel (the first) of the manager, as a
    // touch would.
    dzBarrel* grabBarrelOf(dzPickupDelegate* owner)
    {
        std::vector<dzBarrel*> barrels = standingBarrels();
        if (barrels.empty()) {
            ADD_FAILURE() << "no barrel to grab";
            return nullptr;
        }
        owner->pickupCollected(barrels.front(), player);
        return barrels.front();
    }

    gbxPlayer* player = nullptr;
};

// An arcade manager set up in the round on the arcade coin configuration.
class ArcadeTest : public BarrelModeTest {
protected:
    void SetUp() override
    {
        BarrelModeTest::SetUp();
        setUpManager(kArcadeConfig);
    }

    void TearDown() override
    {
        delete manager;
        manager = nullptr;
        BarrelModeTest::TearDown();
    }

    // A new manager on the configuration text (scrambled as the game ships it).
    void setUpManager(const std::string& configJson)
    {
        delete manager;
        manager = new dzGmArcadeManager();
        manager->scene = roundScene;
        ASSERT_TRUE(manager->setupFromFile(
            &world, entityWorld.get(), &players, writeConfig("arcade_test.dat", configJson)));
        manager->delegate = &modeDelegate;
        manager->railManager = &rails;
    }

    dzBarrel* grabBarrel() { return grabBarrelOf(manager); }

    dzGmArcadeManager* manager = nullptr;
};

} // namespace tvtest
