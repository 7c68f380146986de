#include "game/modes/dzBaseManager.h"

#include "engine/foundation/Log.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/pickups/dzPickup.h"

bool dzBaseManager::addPickupNow(dzPickup* pickup, int32_t z) const
{
    engine::Node* layer = entityWorld ? entityWorld->pickupsController.layer : nullptr;
    if (!pickup || !layer) {
        engine::logMessage("manager: pickup %p not placed, the entity world %p has no pickups layer",
            static_cast<void*>(pickup), static_cast<void*>(entityWorld));
        return false;
    }
    pickup->setEntityWorld(entityWorld);
    layer->addChild(pickup, z);
    entityWorld->pickupsController.newPickups.push_back(pickup);
    return true;
}
