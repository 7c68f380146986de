/*
 * Builds the carrier class that matches a cart's trap type, with several types sharing one class
 * that receives the same info. install plugs three static hooks into dzTrapsController: the
 * carrier factory, the homing rocket launcher and the laser maker. The rail manager calls install
 * on each init, and a repeated call just assigns the same hooks again.
 */
#include "game/traps/dzTrapCarrierFactory.h"

#include "game/app/data/dzCartDefinition.h"
#include "game/arena/traps/dzTrapsController.h"
#include "game/traps/bees/dzTrapCarrierBeehive.h"
#include "game/traps/birds/dzTrapCarrierBirds.h"
#include "game/traps/boulders/dzTrapCarrierBoulder.h"
#include "game/traps/dzTrapCarrier.h"
#include "game/traps/gattler/dzTrapCarrierGattler.h"
#include "game/traps/goo/dzTrapCarrierGoo.h"
#include "game/traps/lightning/dzTrapCarrierLightning.h"
#include "game/traps/lightning/dzTrapPojectileLaser.h"
#include "game/traps/loopblockers/dzTrapCarrierLoopBLocker.h"
#include "game/traps/manipulator/dzTrapCarrierCoinManipulator.h"
#include "game/traps/nails/dzTrapCarrierNailGun.h"
#include "game/traps/obstacles/dzTrapCarrierObstacleDropper.h"
#include "game/traps/rockets/dzTrapCarrierRocket.h"
#include "game/traps/rockets/dzTrapCarrierRocketRow.h"
#include "game/traps/rockets/dzTrapCarrierRocketTripod.h"
#include "game/traps/rockets/dzTrapPojectileRocket.h"
#include "game/traps/sandworm/dzTrapCarrierDragon.h"
#include "game/traps/shredder/dzTrapCarrierShredder.h"
#include "game/traps/smoke/dzTrapCarrierStickySmoke.h"
#include "game/traps/sweeper/dzTrapCarrierSweeper.h"
#include "game/traps/water/dzTrapCarrierWaterCannon.h"
#include "game/traps/water/dzTrapCarrierWaterFiller.h"

dzTrapCarrier* dzTrapCarrierFactory::createCarrier(const dzCarrierSpawnInfo* info)
{
    // A null info or cart gives null, the same result as a type without a carrier.
    if (!info || !info->cart) {
        return nullptr;
    }
    // The class receives the whole info, so it can tell apart the types that share it.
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
    case kDzTrapTypeSweeper:
    case kDzTrapTypeSweeperReverse:
        return dzTrapCarrierSweeper::create(info);
    case kDzTrapTypeLoopBlocker:
    case kDzTrapTypeLoopBlockerMoving:
        return dzTrapCarrierLoopBLocker::create(info);
    case kDzTrapTypeLightning:
        return dzTrapCarrierLightning::create(info);
    case kDzTrapTypeBarrelManipulator:
        return dzTrapCarrierCoinManipulator::create(info);
    case kDzTrapTypeBeehive:
        return dzTrapCarrierBeehive::create(info);
    case kDzTrapTypeBirds:
        return dzTrapCarrierBirds::create(info);
    case kDzTrapTypeSandWorm:
        return dzTrapCarrierDragon::create(info);
    case kDzTrapTypeObstacleDropper:
        return dzTrapCarrierObstacleDropper::create(info);
    case kDzTrapTypeSun:
        return dzTrapCarrierShredder::create(info);
    case kDzTrapTypeStickySmoke:
        return dzTrapCarrierStickySmoke::create(info);
    // Laser, wind, laser row and sweeper array have no carrier.
    default:
        // Any type without a case, including those listed above, builds nothing.
        return nullptr;
    }
}

void dzTrapCarrierFactory::install()
{
    dzTrapsController::carrierFactory
        = [](const dzCarrierSpawnInfo& info) -> dzTrap* { return createCarrier(&info); };
    // The launcher is the rocket's static function itself, with no wrapper around it.
    dzTrapsController::rocketLauncher = &dzTrapPojectileRocket::launchHoming;
    dzTrapsController::laserMaker = [](dzTrapsController& controller, gbxPlayer* owner, const engine::Vec2& position,
                                        const engine::Vec2& direction) -> dzTrap* {
        // Made in the controller's world at the given position and direction; null means no laser.
        dzTrapPojectileLaser* laser = dzTrapPojectileLaser::create(controller.world, position, direction);
        if (!laser) {
            return nullptr;
        }
        // The owner player and the cleared removed flag are set before the laser joins the layer.
        laser->owner = owner;
        laser->setRemoved(false);
        // Added at kLaserZ; if adding fails, the laser is neither tracked nor returned.
        if (!controller.addTrapObject(laser, dzTrapPojectileLaser::kLaserZ)) {
            return nullptr;
        }
        // Tracked only after a successful add, and returned to the caller.
        controller.trackTrapObject(laser);
        return laser;
    };
}
