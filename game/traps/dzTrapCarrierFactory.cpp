#include "game/traps/dzTrapCarrierFactory.h"

#include "game/app/data/dzCartDefinition.h"
#include "game/arena/traps/dzTrapsController.h"
#include "game/traps/boulders/dzTrapCarrierBoulder.h"
#include "game/traps/dzTrapCarrier.h"
#include "game/traps/gattler/dzTrapCarrierGattler.h"
#include "game/traps/goo/dzTrapCarrierGoo.h"
#include "game/traps/nails/dzTrapCarrierNailGun.h"
#include "game/traps/obstacles/dzTrapCarrierObstacleDropper.h"
#include "game/traps/rockets/dzTrapCarrierRocket.h"
#include "game/traps/rockets/dzTrapCarrierRocketRow.h"
#include "game/traps/rockets/dzTrapCarrierRocketTripod.h"
#include "game/traps/rockets/dzTrapPojectileRocket.h"
#include "game/traps/shredder/dzTrapCarrierShredder.h"
#include "game/traps/smoke/dzTrapCarrierStickySmoke.h"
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
    case kDzTrapTypeGattler:
        return dzTrapCarrierGattler::create(info);
    case kDzTrapTypeGoo:
        return dzTrapCarrierGoo::create(info);
    case kDzTrapTypeNailgun:
        return dzTrapCarrierNailGun::create(info);
    case kDzTrapTypeObstacleDropper:
        return dzTrapCarrierObstacleDropper::create(info);
    case kDzTrapTypeSun:
        return dzTrapCarrierShredder::create(info);
    case kDzTrapTypeStickySmoke:
        return dzTrapCarrierStickySmoke::create(info);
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
