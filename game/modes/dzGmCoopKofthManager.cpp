/*
 * Runs the co-op buttons round on top of the floor-buttons base. setupFromFile resets the static
 * score and builds the score counter; start gives each player a button, and update advances the
 * shared fillClock. A full clock removes the buttons, scores a point and respawns them through
 * spawnButton. The chosen cells go into the inherited occupiedCells and leave it through
 * pickupRemoved.
 */
#include "game/modes/dzGmCoopKofthManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "game/app/dzToString.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/pickups/dzButton.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzGameModeManagerDelegate.h"

// Static, so the score survives after the manager is gone.
int32_t dzGmCoopKofthManager::score = 0;

bool dzGmCoopKofthManager::setupFromFile(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath)
{
    score = 0;
    setUpRound(world, entities, roundPlayers, configPath);
    // Cleared before the scene check, so a manager whose scene is not a node has no counter and
    // still sets up successfully.
    scoreCounter = nullptr;
    engine::Node* parent = sceneNode();
    if (!parent) {
        return true;
    }
    scoreCounter = dzHUDCounter::create(0, "TVL_mp_button_c_up.png", "fonts/TVL_dorv.fnt");
    if (scoreCounter) {
        scoreCounter->setPosition(135.0f, 598.0f);
        scoreCounter->setScale(2.0f);
        scoreCounter->spacing = 2.0f;
        scoreCounter->labelOffsetY = 1.0f;
        scoreCounter->setIconSide(scoreCounter->iconSide);
        scoreCounter->setText("0");
        parent->addChild(scoreCounter, kHudZ);
    }
    return true;
}

void dzGmCoopKofthManager::start()
{
    ended = false;
    running = true;
    startTrapRounds();
    if (!players) {
        return;
    }
    for (gbxPlayer* player : *players) {
        // Unlimited lives are set again at start, on top of what setUpRound gave.
        player->maxLives = -1.0f;
        player->livesLeft = -1.0f;
        // A button's type is the index of the player who owns it; it appears at once.
        spawnButton(player->playerIndex, 0.0f);
    }
}

void dzGmCoopKofthManager::spawnButton(int type, float delay)
{
    // Holds at most that player's position; it is empty when no player has the index.
    std::vector<engine::Vec2> owner;
    if (const gbxPlayer* player = findPlayer(type)) {
        owner.push_back(player->getPosition());
    }
    const int cell = chooseSpawnCell(owner, candidateCells, &occupiedCells, kCoopMinDistance);
    // A negative cell means no candidate fits; the player then gets no button.
    if (cell < 0) {
        engine::logMessage(
            "dzGmCoopKofthManager: no cell for button %d among %zu candidates", type, candidateCells.size());
        return;
    }
    dzButton* button = makeButton(getCellPosition(cell, engine::Vec2(0.0f, 1.0f)), type);
    if (!button) {
        return;
    }
    // Set before placeButton, which marks the cell as occupied.
    button->cell = cell;
    placeButton(button, delay, true);
}

bool dzGmCoopKofthManager::allPlayersDead() const
{
    // A missing player list counts as everyone dead.
    if (players) {
        for (const gbxPlayer* player : *players) {
            if (!player->removed) {
                return false;
            }
        }
    }
    return true;
}

void dzGmCoopKofthManager::update(float dt)
{
    dzGmBaseManager::update(dt);
    if (allPlayersDead() && delegate) {
        delegate->gameModeDidFinish(this, true);
    }
    const std::vector<dzButton*> buttons = liveButtons();
    bool allHeld = true;
    for (const dzButton* button : buttons) {
        allHeld = allHeld && button->presser != dzButton::kNobody;
    }
    // The clock runs only when exactly two live buttons stand and both are pressed; otherwise it
    // keeps its value.
    if (buttons.size() == 2 && allHeld) {
        fillClock += dt;
    }
    // A clock that never ran is not full, even when the fill takes no time.
    const bool full = fillClock > 0.0f && fillClock >= buttonFillDuration;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (dzButton* button : buttons) {
        if (dzTimer* clock = button->clock()) {
            // Example: a fill of 3 s with 1.5 s on the clock shows 0.5.
            clock->setProgress(fillFraction());
        }
        // When the clock is full, each button is removed and a new one of the same type comes 0.5
        // s later; each button also sends its own grid flash.
        if (full) {
            button->setRemoved(true);
            spawnButton(button->buttonType, kRespawnDelay);
            dispatcher->dispatchCustomEvent("event_flash_grid_lights");
        }
    }
    if (full) {
        scorePoint();
    }
}

void dzGmCoopKofthManager::scorePoint()
{
    // Rounds go in pairs of points: scores 0 and 1 are round 1, and 2 and 3 are round 2, so going
    // from 1 to 2 sends "event_new_round".
    const int32_t roundBefore = score / 2 + 1;
    ++score;
    if (scoreCounter) {
        scoreCounter->setText(dzToString(score));
    }
    if (score / 2 + 1 > roundBefore) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_new_round", this);
    }
    // Reset after scoring, so the next pair of buttons starts from zero.
    fillClock = 0.0f;
}

void dzGmCoopKofthManager::replaceButton(const dzButton& lost)
{
    spawnButton(lost.buttonType, 0.0f);
}

void dzGmCoopKofthManager::stop()
{
    stopRound();
    if (players) {
        for (gbxPlayer* player : *players) {
            player->kill(0, nullptr);
        }
    }
}
