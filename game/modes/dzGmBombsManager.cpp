/*
 * Runs the bombs challenge round by round: setupFromFile reads and checks the rounds, and start
 * begins the first one. Each round queues its bombs two seconds later through a keyed one-shot
 * timer. The manager is the delegate of every bomb it places, so touches arrive in pickupCollected
 * and departures in pickupRemoved, which keeps liveBombs to the bombs still in the scene. update
 * advances the shared round clock and the bombs' dials, and loses the challenge when the clock
 * reaches the round's duration. Defusing a round's last bomb goes through completeRound, to the
 * next round or to the win.
 */
#include "game/modes/dzGmBombsManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzBombTwo.h"
#include "game/modes/dzCampaignKeys.h"
#include "game/modes/dzTrapRounds.h"

#include <algorithm>
#include <utility>

namespace {

// Key of the one-shot timer that queues a round's bombs; the base's stop and destructor cancel it
// along with every other timer of the manager.
constexpr const char* kSpawnKey = "dzGmBombsManager::spawnBombsAfterDelay";

} // namespace

dzGmBombsManager::~dzGmBombsManager()
{
    // Unhooks the manager from the pickups that report to it before it is gone.
    if (entityWorld) {
        entityWorld->pickupsController.forgetDelegate(this);
    }
}

bool dzGmBombsManager::init(
    gbxWorld* /*world*/, dzEntityWorld* /*entities*/, std::vector<gbxPlayer*>* /*roundPlayers*/)
{
    return false;
}

bool dzGmBombsManager::setupFromFile(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath)
{
    Json::Value config;
    if (!setupChallenge(world, entities, roundPlayers, configPath, config)) {
        return false;
    }
    // A refused configuration leaves no rounds behind.
    rounds.clear();
    // The rounds are built in a local vector and moved in only after every check, so a partly read
    // list is never kept.
    bombsInTotal = 0;
    std::vector<dzBombRound> configured;
    int32_t total = 0;
    for (const Json::Value& entry : dzCampaignKeys::readList(config, "bombs")) {
        dzBombRound& round = configured.emplace_back();
        round.duration = dzCampaignKeys::readFloat(entry, "duration");
        round.idxs = dzCampaignKeys::readIntList(entry, "idxs");
        total += static_cast<int32_t>(round.idxs.size());
        // A round without bombs could never be completed.
        if (round.idxs.empty()) {
            engine::logMessage(
                "dzGmBombsManager: round %zu of '%s' has no bombs; the challenge is not set up",
                configured.size(), configPath.c_str());
            return false;
        }
    }
    if (configured.empty()) {
        engine::logMessage("dzGmBombsManager: '%s' has no rounds of \"bombs\"; the challenge is not set up",
            configPath.c_str());
        return false;
    }
    rounds = std::move(configured);
    bombsInTotal = total;
    addObjectiveCounter(
        "TVL_bomb_03.png", engine::Vec2(137.0f, 598.0f), "0/" + std::to_string(bombsInTotal), 2.0f, -1.0f);
    return true;
}

void dzGmBombsManager::start()
{
    ended = false;
    running = true;
    // Unlike the base start, this also begins the first round at once.
    beginRound();
}

void dzGmBombsManager::beginRound()
{
    // Only the first call starts the rails; in later rounds they are already started and move on
    // through requestNewRound in completeRound.
    startTrapRounds();
    scheduleOnce([this](float dt) { spawnBombs(dt); }, kSpawnDelay, kSpawnKey);
}

void dzGmBombsManager::spawnBombs(float /*dt*/)
{
    defusedThisRound = 0;
    roundClock = 0.0f;
    // roundActive stays false through the delay, so touches then are ignored; an out-of-range
    // round leaves it false, which also stops the clock.
    roundActive = false;
    if (roundIndex < 0 || static_cast<size_t>(roundIndex) >= rounds.size()) {
        engine::logMessage("dzGmBombsManager: there is no round %d of %zu to place",
            static_cast<int>(roundIndex), rounds.size());
        return;
    }
    for (int32_t cell : rounds[roundIndex].idxs) {
        spawnBomb(cell);
    }
    // The clock runs from now, although the bombs come into view one by one.
    roundActive = true;
}

void dzGmBombsManager::spawnBomb(int cellIndex)
{
    dzBombTwo* bomb = dzBombTwo::create(physicsWorld);
    if (!bomb || !entityWorld) {
        engine::logMessage("dzGmBombsManager: the bomb of cell %d cannot be placed", cellIndex);
        return;
    }
    bomb->setPosition(physicsWorld->grid->getCellCenter(cellIndex));
    bomb->delegate = this;
    // The delay grows with the bombs already held, because completeRound empties liveBombs: the
    // first three bombs of a round appear after 0 s, 0.2 s and 0.4 s.
    entityWorld->pickupsController.spawnAfterDelay(
        bomb, static_cast<float>(liveBombs.size()) * kSpawnInterval, nullptr);
    liveBombs.push_back(bomb);
}

void dzGmBombsManager::update(float dt)
{
    if (!roundActive || ended || static_cast<size_t>(roundIndex) >= rounds.size()) {
        return;
    }
    const float duration = rounds[roundIndex].duration;
    // Tested before dt is added, so the loss comes one step after the dial is full. With duration
    // 10 and dt 0.5, the 20th update fills the dial and the 21st explodes.
    if (roundClock >= duration) {
        // Cleared first, so the bombs are not read again after the loss.
        liveBombs.clear();
        dzArenaServices::get().playEvent("event:/Other/Bombs/BombExplode");
        finish(false);
        return;
    }
    roundClock += dt;
    for (dzBombTwo* bomb : liveBombs) {
        if (dzTimer* clock = bomb->getClock()) {
            clock->setProgress(roundClock / duration);
        }
    }
}

void dzGmBombsManager::pickupCollected(dzPickup* pickup, dzSpriteEntity* /*by*/)
{
    if (!roundActive || !pickup || pickup->type != kDzPickupBombTwo) {
        return;
    }
    // The type tag was checked above, so the downcast matches the object.
    auto* bomb = static_cast<dzBombTwo*>(pickup);
    if (!bomb->active) {
        return;
    }
    // Both the round's tally and the challenge's tally grow; the counter shows the challenge's.
    ++defusedThisRound;
    ++bombsDefused;
    if (objectiveCounter) {
        objectiveCounter->setText(std::to_string(bombsDefused) + "/" + std::to_string(bombsInTotal));
    }
    bomb->defuse();
    if (static_cast<size_t>(defusedThisRound) >= rounds[roundIndex].idxs.size()) {
        completeRound();
    }
}

void dzGmBombsManager::pickupRemoved(dzPickup* pickup)
{
    // A bomb that fell out of the arena or was cleared away must not be read any more.
    liveBombs.erase(std::remove(liveBombs.begin(), liveBombs.end(), pickup), liveBombs.end());
}

void dzGmBombsManager::completeRound()
{
    // The index moves first, so reaching rounds.size() means the last round is done and the
    // challenge is won.
    ++roundIndex;
    roundActive = false;
    if (static_cast<size_t>(roundIndex) >= rounds.size()) {
        finish(true);
        return;
    }
    // Every bomb still in the controller is flagged for removal, whatever its state, before the
    // next round's bombs are placed.
    for (dzPickup* pickup : entityWorld->pickupsController.pickups) {
        if (pickup->type == kDzPickupBombTwo) {
            pickup->setRemoved(true);
        }
    }
    liveBombs.clear();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "event_dimiss_all_cards", static_cast<dzGmBaseManager*>(this));
    dzTrapRounds::requestNewRound();
    // startTrapRounds inside now does nothing, so the new trap round comes only from the request
    // above.
    beginRound();
}
