#pragma once

#include "game/app/cards/dzCardCatalogue.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/modes/dzGmArcadeManager.h"
#include "tests/game/round/SceneTestSupport.h"

#include <vector>

namespace tvtest {

// The scene test for rounds that send carriers in by hand: an arcade round
// whose first barrel has started the rails.
class TrapRoundTest : public SceneTest {
protected:
    // The live trap objects of the kind, in list order.
    template <typename T> static std::vector<T*> live(dzEntityWorld& world)
    {
        std::vector<T*> found;
        for (dzTrap* trap : world.trapsController.liveObjects) {
            if (auto* object = dynamic_cast<T*>(trap)) {
                found.push_back(object);
            }
        }
        return found;
    }

    // An arcade round in arena 0 after its first barrel; null (with a test
    // failure) when it does not get there.
    dzGameScene* startArcadeWithRails()
    {
        dzGameModeTable::reset();
        dzCardCatalogue::getInstance()->loadStates();
        if (!startRound(setupFor(0, kDzGameModeArcade), true)) {
            ADD_FAILURE() << "the round cannot start";
            return nullptr;
        }
        dzGameScene* scene = roundOnStage();
        auto* arcade = scene ? dynamic_cast<dzGmArcadeManager*>(scene->modeManager) : nullptr;
        if (!arcade) {
            ADD_FAILURE() << "no arcade round";
            return nullptr;
        }
        dzEntityWorld& world = scene->entityWorld;
        if (!runner->runUntil([&] { return !world.pickupsController.getBarrels().empty(); }, 120)) {
            ADD_FAILURE() << "no barrel";
            return nullptr;
        }
        runner->placePlayer(0, world.pickupsController.getBarrels().front()->getPosition());
        runner->runUntil([&] { return arcade->barrelsGrabbed == 1; }, 60);
        return scene;
    }
};

} // namespace tvtest
