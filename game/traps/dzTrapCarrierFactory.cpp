#include "game/traps/dzTrapCarrierFactory.h"

#include "game/app/data/dzCartDefinition.h"
#include "game/arena/traps/dzTrapsController.h"
#include "game/traps/bees/dzTrapCarrierBeehive.h"
#include "game/traps/birds/dzTrapCarrierBirds.h"
#include "game/traps/boulders/dzTrapCarrierBoulder.h"
#include "game/traps/dzTrapCarrier.h"
#include "game/traps/manipulator/dzTrapCarrierCoinManipulator.h"
#include "game/traps/rockets/dzTrapCarrierRocket.h"
#include "game/traps/rockets/dzTrapCarrierRocketRow.h"
#include "game/traps/rockets/dzTrapCarrierRocketTripod.h"
#include "game/traps/rockets/dzTrapPojectileRocket.h"
#include "game/traps/sandworm/dzTrapCarrierDragon.h"
#include "game/traps/water/dzTrapCarrierWaterCannon.h"
#include "game/traps/water/dzTrapCarrierWaterFiller.h"

dzTrapCarrier* dzTrapCarrierFactory::createCarrier(const dzCarrierSpawnInfo* info)
{
    if (!info || !info->cart) {
        return nullptr;
    }
    switch (info->cart->type) {
    case kDzTrapTypeRocket:
    case kDzTrapTypeRocketHeat:
        return dzTrapCarrierRocket::create(info);
    case kDzTrapTypeRocketRow:
    case kDzTrapTypeRocketRowArenaThree:
        return dzTrapCarrierRocketRow::create(info);
    case kDzTrapTypeRocketTripod:
        return dzTrapCarrierRocketTripod::create(info);
    case kDzTrapTypeBoulder:
    case kDzTrapTypeBoulderBouncing:
    case kDzTrapTypeBoulderStill:
    case kDzTrapTypeBoulderBouncingStill:
        return dzTrapCarrierBoulder::create(info);
    case kDzTrapTypeWaterCannon:
        return dzTrapCarrierWaterCannon::create(info);
    case kDzTrapTypeWaterFiller:
        return dzTrapCarrierWaterFiller::create(info);
    case kDzTrapTypeBarrelManipulator:
        return dzTrapCarrierCoinManipulator::create(info);
    case kDzTrapTypeBeehive:
        return dzTrapCarrierBeehive::create(info);
    case kDzTrapTypeBirds:
        return dzTrapCarrierBirds::create(info);
    case kDzTrapTypeSandWorm:
        return dzTrapCarrierDragon::create(info);
    // Further carrier kinds join here as they are built.
    default:
        return nullptr;
    }
}

void dzTrapCarrierFactory::install()
{
    dzTrapsController::carrierFactory
        = [](const dzCarrierSpawnInfo& info) -> dzTrap* { return createCarrier(&info); };
    dzTrapsController::rocketLauncher = &dzTrapPojectileRocket::launchHoming;
}
