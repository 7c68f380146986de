/*
 * Runs a memory game on four floor buttons for player one. setupFromFile reads the button cells
 * and the sequence lengths. start places the buttons, draws the whole sequence once and begins the
 * first round. Each round then passes through startRound, the presses that pickupCollected checks,
 * and completeRound, which makes the prefix one press longer. The timing rests on scheduleOnce
 * callbacks: the cage opens once the prefix has been shown, and the next round starts after a
 * pause. roundLength, pressesMatchedThisRound and roundsCompleted are the state that links the
 * show, the checks and the timing.
 */
#include "game/modes/dzGmFollowupManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzToString.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/nodes/dzCage.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzFollowupButton.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzCampaignKeys.h"
#include "game/modes/dzTrapRounds.h"

namespace {

constexpr int32_t kButtonZ = 10;
constexpr int32_t kCageZ = 10;
constexpr const char* kReleaseKey = "dzGmBalloonManager::startRound";
constexpr const char* kNextRoundKey = "dzGmBalloonManager::goToNextRoud";
constexpr const char* kDismissKey = "dzGmBalloonManager::dimissAllCarts";
// Indexed like kColours and buttonCells: entry i names the configuration key that holds button i's
// cell.
constexpr const char* const kCellKeys[dzGmFollowupManager::kButtons]
    = { "button_one_idx", "button_two_idx", "button_three_idx", "button_four_idx" };
// Button one to four.
constexpr int32_t kColours[dzGmFollowupManager::kButtons]
    = { dzFollowupButton::Blue, dzFollowupButton::Green, dzFollowupButton::Red, dzFollowupButton::Yellow };

} // namespace

dzGmFollowupManager::~dzGmFollowupManager()
{
    // Removes the manager from the pickups controller, so the controller no longer hands pickup
    // reports to an object that is gone; with no entity world there is nothing to remove.
    if (entityWorld) {
        entityWorld->pickupsController.forgetDelegate(this);
    }
}

bool dzGmFollowupManager::setupFromFile(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath)
{
    Json::Value config;
    // The shared challenge set-up fills config, and its failure is passed on unchanged.
    if (!setupChallenge(world, entities, roundPlayers, configPath, config)) {
        return false;
    }
    spawnPosition = dzCampaignKeys::read(config).playerSpawnPosition;
    const gbxGrid& grid = *world->grid;
    // Cells are numbered 0 to cols*rows-1, so an 8 by 6 grid accepts cells 0 to 47, and a button
    // on cell 48 fails the whole set-up.
    const int32_t cellCount = grid.cols * grid.rows;
    for (int32_t i = 0; i < kButtons; ++i) {
        buttonCells[i] = dzCampaignKeys::readInt(config, kCellKeys[i]);
        if (buttonCells[i] < 0 || buttonCells[i] >= cellCount) {
            engine::logMessage("dzGmFollowupManager: '%s' puts \"%s\" on cell %d, outside the grid's 0 to %d",
                configPath.c_str(), kCellKeys[i], buttonCells[i], cellCount - 1);
            return false;
        }
    }
    sequenceLength = dzCampaignKeys::readInt(config, "sequenceLength");
    const int32_t firstLength = dzCampaignKeys::readInt(config, "firstSequenceLength");
    // The first round must show at least one press and cannot be longer than the sequence it is a
    // prefix of; this also means sequenceLength is at least 1 whenever set-up succeeds.
    if (firstLength < 1 || firstLength > sequenceLength) {
        engine::logMessage("dzGmFollowupManager: '%s' has \"firstSequenceLength\" %d, not within 1 to "
                           "\"sequenceLength\" %d",
            configPath.c_str(), firstLength, sequenceLength);
        return false;
    }
    roundLength = static_cast<uint32_t>(firstLength);
    // The round state is reset, so a repeated set-up starts again from round one.
    roundsCompleted = 0;
    holdTime = kHoldTime;
    pressesMatchedThisRound = 0;
    pressesMatchedOverall = 0;
    totalPresses = 0;
    // The counter's total counts every press of every round: with firstSequenceLength 2 and
    // sequenceLength 4, the rounds take 2, 3 and 4 presses, so totalPresses is 9.
    for (int32_t length = firstLength; length <= sequenceLength; ++length) {
        totalPresses += length;
    }
    addObjectiveCounter(
        "TVL_mp_button_c_up.png", engine::Vec2(135.0f, 594.0f), "0/" + dzToString(totalPresses), 3.0f, 1.0f);
    return true;
}

void dzGmFollowupManager::start()
{
    // A second start while running does nothing, and so does a start when no sequence length was
    // read.
    if (running || sequenceLength <= 0) {
        return;
    }
    dzGmBaseManager::start();
    // The buttons must exist before startRound, because showSequence lights them by their index
    // into buttons.
    for (int32_t i = 0; i < kButtons; ++i) {
        spawnButton(buttonCells[i], kColours[i]);
    }
    generateSequence(sequenceLength);
    startRound();
    // Carriers left on the rails go on the next scheduler pass.
    scheduleOnce([](float) { dzTrapRounds::requestDismissAllCarts(); }, 0.0f, kDismissKey);
}

void dzGmFollowupManager::spawnButton(int32_t cell, int32_t colour)
{
    dzFollowupButton* button
        = dzFollowupButton::create(getCellPosition(cell, engine::Vec2(0.0f, 1.0f)), physicsWorld);
    if (!button) {
        engine::logMessage("dzGmFollowupManager: the button on cell %d cannot be built", cell);
        return;
    }
    button->cell = cell;
    button->delegate = this;
    // Not pressable until releasePlayer, which runs after the prefix has been shown.
    button->pressable = false;
    button->holdTime = holdTime;
    if (dzTimer* clock = button->getClock()) {
        clock->duration = holdTime;
    }
    button->setColour(colour);
    // A button the pickups do not take is not kept in buttons; showSequence and pickupCollected
    // check each index against buttons.size() for this reason.
    if (!addPickupNow(button, kButtonZ)) {
        return;
    }
    buttons.push_back(button);
    dzArenaServices::get().playEvent("event:/Other/barrel/spawn");
}

void dzGmFollowupManager::generateSequence(int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        // A drawn index equal to the previous one is moved on by one and wraps: after a 3, a drawn
        // 3 becomes 0. So the same button never lights twice in a row.
        int32_t value = dzArenaServices::get().random() % kButtons;
        if (!sequence.empty() && value == sequence.back()) {
            value = (value + 1) % kButtons;
        }
        sequence.push_back(value);
    }
}

float dzGmFollowupManager::roundExtra() const
{
    // roundsCompleted is raised only after the next round has been scheduled, so the first round
    // gets no extra and every later round gets kLaterRoundExtra.
    return roundsCompleted > 0 ? kLaterRoundExtra : 0.0f;
}

void dzGmFollowupManager::startRound()
{
    showSequence(roundLength);
    // For roundLength 3 in a later round, the lights begin at 0.25, 1.75 and 3.25 s, and the cage
    // opens at 3*1.5+0.25 = 4.75 s.
    const float releaseDelay = static_cast<float>(roundLength) * kShowInterval + roundExtra();
    cagePlayer();
    scheduleOnce([this](float) { releasePlayer(); }, releaseDelay, kReleaseKey);
}

void dzGmFollowupManager::showSequence(uint32_t n)
{
    // Also bounded by the sequence, so an n longer than the sequence shows only the entries that
    // exist.
    for (uint32_t i = 0; i < n && i < sequence.size(); ++i) {
        const auto index = static_cast<size_t>(sequence[i]);
        if (index < buttons.size()) {
            buttons[index]->lightUp(static_cast<float>(i) * kShowInterval + roundExtra(), kShowDuration);
        }
    }
}

void dzGmFollowupManager::cagePlayer()
{
    // An existing cage means the player is still held (completeRound cages the player before
    // startRound runs), so no second cage is built.
    if (!entityWorld || !entityWorld->getCages().empty()) {
        return;
    }
    gbxPlayer* playerOne = findPlayer(0);
    if (!playerOne) {
        return;
    }
    playerOne->setPosition(spawnPosition);
    dzCage* cage = dzCage::create(physicsWorld, playerOne);
    if (!cage) {
        return;
    }
    cage->setPosition(spawnPosition);
    entityWorld->addEntity(cage, kCageZ);
}

void dzGmFollowupManager::releasePlayer()
{
    // Presses become possible only here, once the whole prefix has been shown.
    for (dzFollowupButton* button : buttons) {
        button->pressable = true;
    }
    if (entityWorld) {
        entityWorld->removeCages();
    }
    startNextTrapRound();
}

void dzGmFollowupManager::freezeButtons()
{
    for (dzFollowupButton* button : buttons) {
        button->pressable = false;
        button->setColor(engine::Color3B::WHITE);
    }
}

void dzGmFollowupManager::pickupCollected(dzPickup* pickup, dzSpriteEntity* /*by*/)
{
    // Ignored here: other pickup types, reports after the challenge has ended, and presses past
    // the end of the sequence; the last test also keeps the sequence index below in range.
    if (!pickup || pickup->type != kDzPickupButton || ended || pressesMatchedThisRound >= sequence.size()) {
        return;
    }
    auto* pressed = static_cast<dzFollowupButton*>(pickup);
    const auto expected = static_cast<size_t>(sequence[pressesMatchedThisRound]);
    // Any button other than the one at the current place in the sequence loses at once, and an
    // index with no button counts as wrong too.
    if (expected >= buttons.size() || buttons[expected] != pressed) {
        freezeButtons();
        // Red is set after freezeButtons, which tints every button white, so the wrong button
        // stays marked.
        pressed->setColor(engine::Color3B::RED);
        finish(false);
        return;
    }
    ++pressesMatchedOverall;
    ++pressesMatchedThisRound;
    // The sound's "arena" parameter counts arenas from 1.
    const float arena = static_cast<float>(currentGameSetup.arena + 1);
    dzArenaServices::get().playEventAt(
        dzFollowupButton::colourSound(pressed->colour), { { "arena", arena } }, 0.0f);
    pressed->lightUp(0.0f, kPressLight);
    if (objectiveCounter) {
        objectiveCounter->setText(dzToString(pressesMatchedOverall) + "/" + dzToString(totalPresses));
    }
    // The round ends when the prefix is complete: with roundLength 3, the third correct press
    // calls completeRound.
    if (pressesMatchedThisRound >= roundLength) {
        completeRound(kPauseBetweenRounds);
    }
}

void dzGmFollowupManager::completeRound(float delay)
{
    // Uses roundLength before it is raised, so the prefix just repeated flashes again.
    for (uint32_t i = 0; i < roundLength && i < sequence.size(); ++i) {
        const auto index = static_cast<size_t>(sequence[i]);
        if (index < buttons.size()) {
            buttons[index]->lightUp(0.0f, kPressLight);
        }
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "event_flash_grid_lights", nullptr);
    // The next round is one press longer. After the last round roundLength exceeds sequenceLength,
    // which is the win test below: with sequenceLength 4, completing a round of 4 gives 5 > 4.
    ++roundLength;
    pressesMatchedThisRound = 0;
    // Frozen before either outcome, so no press counts during the pause or after the win.
    freezeButtons();
    if (roundLength > static_cast<uint32_t>(sequenceLength)) {
        finish(true);
        return;
    }
    dzTrapRounds::requestDismissAllCarts();
    // No further cage or round once the challenge has ended.
    if (!ended) {
        cagePlayer();
        scheduleOnce([this](float) { startRound(); }, delay, kNextRoundKey);
    }
    // Raised after the scheduling; startRound runs later and so already sees the new count, which
    // adds the later-round extra.
    ++roundsCompleted;
}
