/*
 * Runs the barrels challenge on top of dzBarrelSupply, which places the barrels and keeps their
 * cells. setupFromFile reads the goal and hands the grid to the supply, and start then starts the
 * traps and asks for the first barrel. The pickup callbacks count each grab, raise a level every
 * fifth, and ask the supply for a replacement.
 */
#include "game/modes/dzGmBarrelsManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzBarrel.h"
#include "game/modes/dzCampaignKeys.h"
#include "game/modes/dzTrapRounds.h"

namespace {

// The reaction given to reactAudience at start and at each level.
constexpr int32_t kCheer = 2;

} // namespace

dzGmBarrelsManager::dzGmBarrelsManager()
    : dzBarrelSupply(this, this)
{
}

bool dzGmBarrelsManager::setupFromFile(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath)
{
    Json::Value config;
    if (!setupChallenge(world, entities, roundPlayers, configPath, config)) {
        return false;
    }
    // A missing goal reads as 0, so the first grab already reaches it.
    barrelsToGrab = dzCampaignKeys::readInt(config, "barrels_to_grab");
    barrelsGrabbed = 0;
    // Cleared so that the next start is not ignored.
    running = false;
    setUpBarrels(*world->grid);
    addObjectiveCounter(
        "TVL_barrel.png", engine::Vec2(135.0f, 598.0f), "0/" + std::to_string(barrelsToGrab), 3.0f, 1.0f);
    return true;
}

void dzGmBarrelsManager::start()
{
    // A second start would put up a second barrel.
    if (running) {
        return;
    }
    ended = false;
    running = true;
    startTrapsIfIdle();
    reactAudience(kCheer);
    spawnBarrel(0.0f);
}

void dzGmBarrelsManager::stop()
{
    if (running) {
        dzGmBaseManager::stop();
    }
}

void dzGmBarrelsManager::pickupCollected(dzPickup* pickup, dzSpriteEntity* /*by*/)
{
    if (!pickup || pickup->type != kDzPickupBarrel) {
        return;
    }
    static_cast<dzBarrel*>(pickup)->explode();
    // The level is taken before counting: with 4 grabbed it is 1; after the fifth, 5 / 5 + 1 = 2
    // raises it, and the sixth stays at 2.
    const int32_t levelBefore = barrelsGrabbed / kBarrelsPerLevel + 1;
    ++barrelsGrabbed;
    if (objectiveCounter) {
        objectiveCounter->setText(std::to_string(barrelsGrabbed) + "/" + std::to_string(barrelsToGrab));
    }
    dzArenaServices& services = dzArenaServices::get();
    services.playEvent("event:/Other/barrel/break");
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent("event_barrel_grabbed", nullptr);
    dispatcher->dispatchCustomEvent("event_flash_grid_lights", nullptr);
    if (barrelsGrabbed >= barrelsToGrab) {
        services.playEvent("event:/Other/barrel/default");
        finish(true);
    }
    // Won now or lost before: the carriers go and no barrel follows.
    if (ended) {
        dzTrapRounds::requestDismissAllCarts();
        return;
    }
    // Reached only while the challenge is still going, so a winning fifth grab brings no new trap
    // round.
    if (barrelsGrabbed / kBarrelsPerLevel + 1 > levelBefore) {
        levelUp();
        services.playEvent("event:/Other/barrel/default");
    }
    spawnBarrel(0.0f);
}

void dzGmBarrelsManager::levelUp()
{
    dzTrapRounds::requestNewRound();
    reactAudience(kCheer);
    dzArenaServices::get().playEvent("event:/Other/barrel/break_last");
}

void dzGmBarrelsManager::pickupLost(dzPickup* pickup)
{
    // No count and no level: the barrel is only replaced.
    if (pickup && pickup->type == kDzPickupBarrel) {
        spawnBarrel(0.0f);
    }
}

void dzGmBarrelsManager::pickupDestroyed(dzPickup* pickup, dzSpriteEntity* /*by*/)
{
    pickupLost(pickup);
}

void dzGmBarrelsManager::pickupRemoved(dzPickup* pickup)
{
    freeBarrelCell(pickup);
}
