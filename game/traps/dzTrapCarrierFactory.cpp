#include "game/traps/dzTrapCarrierFactory.h"

#include "game/app/data/dzCartDefinition.h"
#include "game/arena/traps/dzTrapsController.h"
#include "game/traps/dzTrapCarrier.h"

dzTrapCarrier* dzTrapCarrierFactory::createCarrier(const dzCarrierSpawnInfo* info)
{
    if (!info || !info->cart) {
        return nullptr;
    }
    switch (info->cart->type) {
    // Carrier kinds join here as they are built.
    default:
        return nullptr;
    }
}

void dzTrapCarrierFactory::install()
{
    dzTrapsController::carrierFactory
        = [](const dzCarrierSpawnInfo& info) -> dzTrap* { return createCarrier(&info); };
}
