/*
 * Holds the machinery the floor-button kinds share. setUpRound applies the configuration to the
 * players, puts them on their start points and gathers the candidate cells. makeButton and
 * placeButton bring buttons into the world and mark their cells in occupiedCells, and
 * pickupRemoved frees those cells again. Lost or destroyed buttons go to the kind's replaceButton,
 * and liveButtons scans the pickups controller again on every call.
 */
#include "game/modes/dzGmFloorButtonsManager.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/data/dzScrambledDataFile.h"
#include "game/app/data/dzVersusConfig.h"
#include "game/app/dzGameSetup.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/pickups/dzButton.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzRoundStateSource.h"

#include <array>

namespace {

// x of player one and of player two by arena; y is the same everywhere.
constexpr std::array<std::array<float, 2>, 3> kStartX { { { 833.0f, 129.0f }, { 845.0f, 108.0f },
    { 877.0f, 76.0f } } };
constexpr float kStartY = 441.0f;

} // namespace

dzGmFloorButtonsManager::~dzGmFloorButtonsManager()
{
    forgetPickups(this);
}

void dzGmFloorButtonsManager::placeAtStart(gbxPlayer* player, int32_t arena)
{
    // A null player, or an arena outside 0 to 2 (for example 3), is left untouched.
    if (!player || arena < 0 || arena >= static_cast<int32_t>(kStartX.size())) {
        return;
    }
    const int32_t index = player->playerIndex;
    // Only indices 0 and 1 move, and only index 1 is scaled.
    if (index == 0 || index == 1) {
        player->setPosition(kStartX[static_cast<size_t>(arena)][static_cast<size_t>(index)], kStartY);
    }
    if (index == 1) {
        player->setScale(2.0f);
    }
}

dzVersusConfig dzGmFloorButtonsManager::setUpRound(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath)
{
    init(world, entities, roundPlayers);
    dzVersusConfig config;
    loadDataFile(configPath, &parseVersusConfigData, config);
    buttonFillDuration = config.buttonFillDuration;
    fillClock = 0.0f;
    if (players) {
        for (gbxPlayer* player : *players) {
            player->respawnProtection = config.respawnProtectionDuration;
            player->playerCollision = config.playerCollision;
            player->playerStun = config.playerStun;
            player->respawnDelay = config.respawnDuration;
            player->maxLives = -1.0f;
            player->livesLeft = -1.0f;
            // The arena of the current game setup picks the start point.
            placeAtStart(player, currentGameSetup.arena);
        }
    }
    // Candidate cells are found again on every set-up. The beam is dropped, so the next
    // placeButton makes a new one.
    candidateCells = getInnerSolidCells();
    occupiedCells.clear();
    beam = nullptr;
    return config;
}

dzButton* dzGmFloorButtonsManager::makeButton(const engine::Vec2& position, int32_t type)
{
    dzButton* button = dzButton::create(position, physicsWorld);
    if (!button) {
        engine::logMessage("floor buttons: the button at (%g, %g) cannot be made",
            static_cast<double>(position.x), static_cast<double>(position.y));
        return nullptr;
    }
    button->setType(type);
    // The button reports here, so its loss, destruction and removal reach this manager.
    button->delegate = this;
    return button;
}

void dzGmFloorButtonsManager::placeButton(dzButton* button, float delay, bool withSound)
{
    // A negative cell means the button has no cell, and it is not tracked.
    if (button->cell >= 0) {
        occupiedCells.insert(button->cell);
    }
    if (!beam) {
        beam = makeBeam();
    }
    // Only an exact 0 is immediate; any other delay goes through the pickups controller. The flash
    // is shown only if the button was actually added.
    if (delay == 0.0f) {
        if (addPickupNow(button, kButtonZ)) {
            showButton(button, withSound);
        }
        return;
    }
    // The delayed path needs the entity world; the callback captures this and flashes when the
    // button appears.
    if (entityWorld) {
        entityWorld->pickupsController.spawnAfterDelay(button, delay,
            [this, withSound](engine::Node* node) { showButton(static_cast<dzButton*>(node), withSound); });
    }
}

void dzGmFloorButtonsManager::showButton(dzButton* button, bool withSound)
{
    flashBeam(beam, button->getPosition());
    if (withSound) {
        dzArenaServices::get().playEvent("event:/Other/barrel/spawn");
    }
}

void dzGmFloorButtonsManager::pickupLost(dzPickup* pickup)
{
    if (pickup && pickup->type == kDzPickupButton) {
        // Pickups that are not buttons are ignored.
        replaceButton(*static_cast<dzButton*>(pickup));
    }
}

void dzGmFloorButtonsManager::pickupDestroyed(dzPickup* pickup, dzSpriteEntity* /*by*/)
{
    pickupLost(pickup);
}

void dzGmFloorButtonsManager::pickupRemoved(dzPickup* pickup)
{
    if (pickup && pickup->type == kDzPickupButton) {
        // Erasing a cell that is not in the set does nothing.
        occupiedCells.erase(static_cast<dzButton*>(pickup)->cell);
    }
}

std::vector<dzButton*> dzGmFloorButtonsManager::liveButtons() const
{
    std::vector<dzButton*> buttons;
    if (!entityWorld) {
        return buttons;
    }
    for (dzPickup* pickup : entityWorld->pickupsController.pickups) {
        // Buttons already flagged removed but still in the controller's list are left out.
        if (pickup->type == kDzPickupButton && !pickup->removed) {
            buttons.push_back(static_cast<dzButton*>(pickup));
        }
    }
    return buttons;
}

float dzGmFloorButtonsManager::fillFraction() const
{
    // Example: a fill duration of 2 with 1 on the clock gives 0.5; a duration of 0 gives 1.
    return buttonFillDuration > 0.0f ? fillClock / buttonFillDuration : 1.0f;
}

void dzGmFloorButtonsManager::stopRound()
{
    // The base stop runs first, turning running off and cancelling callbacks before the buttons
    // go.
    dzGmBaseManager::stop();
    for (dzButton* button : liveButtons()) {
        button->setRemoved(true);
    }
    if (players) {
        for (gbxPlayer* player : *players) {
            player->respawnBlocked = true;
        }
    }
}

engine::Node* dzGmFloorButtonsManager::sceneNode() const
{
    return dynamic_cast<engine::Node*>(scene);
}
