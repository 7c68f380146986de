/*
 * Places pickups through the stored entity world's pickups controller, logging and returning false
 * while no world is stored.
 */
#include "game/modes/dzBaseManager.h"

#include "engine/foundation/Log.h"
#include "game/arena/entities/dzEntityWorld.h"

bool dzBaseManager::addPickupNow(dzPickup* pickup, int32_t z) const
{
    if (!entityWorld) {
        engine::logMessage("manager: pickup %p not placed, no entity world", static_cast<void*>(pickup));
        return false;
    }
    return entityWorld->pickupsController.addNow(pickup, z);
}
