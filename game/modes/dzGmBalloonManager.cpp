/*
 * Runs the balloons challenge. setupFromFile reads and checks the rounds, start prepares the round
 * at roundIndex, and prepareRound creates all of its balloons with staggered appearance and
 * schedules startRound for the traps. pickupCollected pops the target and moves balloonIndex on,
 * and completeRound schedules the next prepareRound or wins. The shared state is roundIndex,
 * balloonIndex, roundStarted and balloons, and prepareRound resets the first two per round. A
 * target's clock running out reaches pickupDestroyed and loses.
 */
#include "game/modes/dzGmBalloonManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzBalloon.h"
#include "game/modes/dzCampaignKeys.h"
#include "game/modes/dzTrapRounds.h"

#include <utility>

namespace {

// The reaction given to reactAudience at start and after each completed round.
constexpr int32_t kCheer = 2;
// Lowest z of a round's balloons: with n = 3 balloons they get z 12, 11 and 10 in creation order.
constexpr int32_t kBalloonBaseZ = 10;
// Keys under which the callbacks are scheduled, so pickupCollected can cancel the pending
// startRound with unscheduleOnce.
constexpr const char* kStartRoundKey = "dzGmBalloonManager::startRound";
constexpr const char* kNextRoundKey = "dzGmBalloonManager::goToNextRoud";

} // namespace

dzGmBalloonManager::~dzGmBalloonManager()
{
    // Only set once setup has run, so a manager that was never set up has no pickups to detach.
    if (entityWorld) {
        entityWorld->pickupsController.forgetDelegate(this);
    }
}

bool dzGmBalloonManager::init(
    gbxWorld* /*world*/, dzEntityWorld* /*entities*/, std::vector<gbxPlayer*>* /*roundPlayers*/)
{
    // Refuses this path; the parameters are ignored.
    return false;
}

bool dzGmBalloonManager::setupFromFile(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath)
{
    Json::Value config;
    if (!setupChallenge(world, entities, roundPlayers, configPath, config)) {
        return false;
    }
    // A refused configuration leaves no rounds behind.
    rounds.clear();
    balloonsInTotal = 0;
    std::vector<std::vector<dzBalloonEntry>> configured;
    int32_t total = 0;
    // A round that is not an array reads as an empty array, so it fails the empty-round check
    // below.
    for (const Json::Value& round : dzCampaignKeys::readList(config, "balloons")) {
        std::vector<dzBalloonEntry>& entries = configured.emplace_back();
        for (const Json::Value& balloon : round.isArray() ? round : Json::Value(Json::arrayValue)) {
            entries.push_back(
                { dzCampaignKeys::readInt(balloon, "idx"), dzCampaignKeys::readFloat(balloon, "duration") });
            ++total;
        }
        // A round without balloons could never be completed.
        if (entries.empty()) {
            // configured.size() already counts this round, so the log gives its 1-based number.
            engine::logMessage(
                "dzGmBalloonManager: round %zu of '%s' has no balloons; the challenge is not set up",
                configured.size(), configPath.c_str());
            return false;
        }
    }
    if (configured.empty()) {
        engine::logMessage(
            "dzGmBalloonManager: '%s' has no rounds of \"balloons\"; the challenge is not set up",
            configPath.c_str());
        return false;
    }
    // Committed only once every round has passed, so a failure part way leaves rounds empty and
    // balloonsInTotal 0.
    rounds = std::move(configured);
    balloonsInTotal = total;
    roundIndex = 0;
    // The count starts at the balloon's edge rather than over it.
    addObjectiveCounter("TVL_challenge_balloon_objective_06.png", engine::Vec2(135.0f, 582.0f),
        "0/" + std::to_string(balloonsInTotal), 0.0f, 6.0f);
    return true;
}

void dzGmBalloonManager::start()
{
    ended = false;
    running = true;
    // Prepares the round at roundIndex, which setupFromFile left at 0.
    prepareRound();
    reactAudience(kCheer);
}

void dzGmBalloonManager::prepareRound()
{
    balloonIndex = 0;
    roundStarted = false;
    // Past the last round, no balloons appear and no startRound is scheduled.
    if (roundIndex < 0 || static_cast<size_t>(roundIndex) >= rounds.size()) {
        engine::logMessage("dzGmBalloonManager: there is no round %d of %zu to prepare",
            static_cast<int>(roundIndex), rounds.size());
        return;
    }
    for (const dzBalloonEntry& entry : rounds[roundIndex]) {
        spawnBalloon(entry);
    }
    // The traps come when the last balloon has had its turn to appear.
    const float delay = static_cast<float>(balloons.size()) * kSpawnInterval;
    scheduleOnce([this](float dt) { startRound(dt); }, delay, kStartRoundKey);
}

void dzGmBalloonManager::spawnBalloon(const dzBalloonEntry& entry)
{
    // i counts balloons created so far, so it also sets the 0.2 s appearance stagger; n is the
    // configured count.
    const auto i = static_cast<int32_t>(balloons.size());
    const auto n = static_cast<int32_t>(rounds[roundIndex].size());
    dzBalloon* balloon = dzBalloon::create(
        physicsWorld->grid->getCellCenter(entry.idx), physicsWorld, static_cast<float>(i) * kSpawnInterval);
    if (!balloon) {
        engine::logMessage(
            "dzGmBalloonManager: the balloon of cell %d cannot be made", static_cast<int>(entry.idx));
        return;
    }
    balloon->delegate = this;
    // The pop sounds rise through the round.
    balloon->pitch = static_cast<float>(i) / static_cast<float>(n);
    dzTimer* clock = balloon->getClock();
    if (clock) {
        clock->duration = entry.duration;
    }
    if (i == 0) {
        // The round's first target has no clock and cannot fail.
        balloon->hover();
        if (clock) {
            clock->running = 0;
            clock->onFinished = nullptr;
            clock->setVisible(false);
        }
    } else if (i == 1) {
        balloon->makePink();
    }
    balloons.push_back(balloon);
    // Earlier balloons are drawn above later ones.
    addPickupNow(balloon, n - (i + 1) + kBalloonBaseZ);
}

void dzGmBalloonManager::startRound(float /*dt*/)
{
    roundStarted = true;
    // Marks the traps as started, so a first pop arriving later does not start them a second time.
    startNextTrapRound();
}

void dzGmBalloonManager::pickupCollected(dzPickup* pickup, dzSpriteEntity* /*by*/)
{
    if (!pickup || pickup->type != kDzPickupBalloon) {
        return;
    }
    auto* balloon = static_cast<dzBalloon*>(pickup);
    // A balloon whose clock already ran out cannot be popped.
    if (balloon->failed) {
        return;
    }
    balloon->explode();
    // The first pop of a round starts the traps now if the timer has not yet done so, and brings
    // every other balloon into view at once.
    if (balloonIndex == 0) {
        if (!roundStarted) {
            unscheduleOnce(kStartRoundKey);
            startRound(0.0f);
        }
        for (dzBalloon* other : balloons) {
            if (other != balloon) {
                other->spawn();
            }
        }
    }
    ++balloonIndex;
    ++balloonsPopped;
    if (objectiveCounter) {
        objectiveCounter->setText(std::to_string(balloonsPopped) + "/" + std::to_string(balloonsInTotal));
    }
    const auto count = static_cast<int32_t>(balloons.size());
    // The round's last balloon is popped, so the next round follows after 1.0 s.
    if (balloonIndex >= count) {
        completeRound(kNextRoundDelay);
        return;
    }
    balloons[balloonIndex]->hover();
    // The last balloon of a round is pink only as the second of two.
    if (balloonIndex + 1 < count - 1) {
        balloons[balloonIndex + 1]->makePink();
    }
}

void dzGmBalloonManager::pickupDestroyed(dzPickup* pickup, dzSpriteEntity* by)
{
    // Traps cannot destroy balloons: only a clock that ran out reports here.
    if (pickup && by == pickup) {
        // Ends the challenge as lost.
        finish(false);
    }
}

void dzGmBalloonManager::completeRound(float delay)
{
    // roundIndex moves on before the check, so it ends up equal to rounds.size() when the last
    // round is done.
    ++roundIndex;
    if (static_cast<size_t>(roundIndex) >= rounds.size()) {
        // Every balloon is popped and goes: nothing is left to point at.
        balloons.clear();
        finish(true);
        dzTrapRounds::requestDismissAllCarts();
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "event_flash_grid_lights", nullptr);
    // Only the pointers go; the pickups controller's layer still holds the balloons. roundStarted
    // stays set until prepareRound clears it.
    balloons.clear();
    balloonIndex = 0;
    dzTrapRounds::requestDismissAllCarts();
    reactAudience(kCheer);
    scheduleOnce([this](float) { prepareRound(); }, delay, kNextRoundKey);
}
