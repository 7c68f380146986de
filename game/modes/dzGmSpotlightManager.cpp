/*
 * Runs the spotlight challenge: player one must stand in a moving light beam until a meter above
 * him fills, once for each configured spotlight. setupFromFile reads the spotlight list, and start
 * builds the meter and the first beam. update turns the light reports that pickupCollected records
 * into fill or drain. A full meter calls completeRound, which removes the beam, counts the
 * spotlight, and then either wins or schedules beginNextRound; beginNextRound loads the next
 * spotlight through spawnLightBeam and loadMeter. roundIndex picks the spotlight, and
 * roundFinished holds the meter still from completeRound until the next loadMeter.
 */
#include "game/modes/dzGmSpotlightManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/actions/StickTo.h"
#include "game/app/dzStringUtils.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/pickups/dzLightBeam.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzCampaignKeys.h"
#include "game/modes/dzTrapRounds.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kSpotlightSound = "event:/Campaign/SpotLight/SpotLight";
constexpr const char* kNextRoundKey = "dzGmBalloonManager::goToNextRoud";
constexpr int32_t kCheer = 2;
constexpr int32_t kTimerZ = 65;
constexpr int32_t kBeamZ = 66;
// The beam lies over the meter: at this strength even its brightest light (at the lamp) leaves the
// meter's red 3:1 against its cream dial.
constexpr uint8_t kBeamOpacity = 110;
constexpr float kTimerDuration = 10.0f;
constexpr float kLitScale = 2.5f;
constexpr float kUnlitScale = 2.0f;
// dzTimer's filling mode.
constexpr int32_t kTimerFilling = 0;

} // namespace

dzGmSpotlightManager::~dzGmSpotlightManager()
{
    if (entityWorld) {
        entityWorld->pickupsController.forgetDelegate(this);
    }
}

bool dzGmSpotlightManager::setupFromFile(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath)
{
    Json::Value config;
    if (!setupChallenge(world, entities, roundPlayers, configPath, config)) {
        return false;
    }
    // Reset so that a repeated set-up keeps no meter or spotlights from an earlier one.
    timer = nullptr;
    spotlights.clear();
    const Json::Value& list = config["spotlights"];
    // An object's values are read in turn like an array's. Any other value, including a missing
    // key, gives no spotlights and fails below.
    if (list.isArray() || list.isObject()) {
        for (const Json::Value& entry : list) {
            dzSpotlightRound round;
            round.width = dzCampaignKeys::readFloat(entry, "width");
            round.moveSpeed = dzCampaignKeys::readFloat(entry, "moveSpeed");
            round.moveInterval = dzCampaignKeys::readFloat(entry, "moveInterval");
            round.minMoveDistance = dzCampaignKeys::readFloat(entry, "minMoveDistance");
            round.fillDuration = dzCampaignKeys::readFloat(entry, "fillDuration");
            round.unFillDuration = dzCampaignKeys::readFloat(entry, "unFillDuration");
            spotlights.push_back(round);
        }
    }
    if (spotlights.empty()) {
        engine::logMessage("dzGmSpotlightManager: '%s' has no spotlight; the challenge cannot be played",
            configPath.c_str());
        return false;
    }
    fill = 0.0f;
    litThisStep = false;
    roundIndex = 0;
    addObjectiveCounter("TVL_challenge_icon_spotlight.png", engine::Vec2(135.0f, 594.0f),
        "0/" + dzToStringUnsigned(static_cast<uint32_t>(spotlights.size())), 3.0f, 1.0f);
    return true;
}

void dzGmSpotlightManager::loadMeter(const dzSpotlightRound& round)
{
    fillDuration = round.fillDuration;
    // Without a positive drain time a meter left without light empties at once.
    drainRate = round.unFillDuration > 0.0f ? round.fillDuration / round.unFillDuration
                                            : std::numeric_limits<float>::infinity();
    // Lets update move the meter again after completeRound stopped it. With fillDuration 3 and
    // unFillDuration 6, drainRate is 0.5 per second, so a full meter drains in 6 s.
    roundFinished = false;
}

void dzGmSpotlightManager::start()
{
    // Also ignored when set-up found no spotlights, which keeps spotlights[roundIndex] below in
    // range.
    if (running || spotlights.empty()) {
        return;
    }
    dzGmBaseManager::start();
    gbxPlayer* playerOne = findPlayer(0);
    // The layer keeps the meter; without one there is none.
    timer = entityWorld && entityWorld->layer ? dzTimer::create() : nullptr;
    if (timer) {
        timer->duration = kTimerDuration;
        timer->mode = kTimerFilling;
        timer->setProgress(0.0f);
        const engine::Vec2 offset(0.0f, kTimerHeight);
        // Without player one the meter stays at startPosition plus the offset; with him, StickTo
        // then keeps it kTimerHeight above him.
        timer->setPosition((playerOne ? playerOne->getPosition() : startPosition) + offset);
        entityWorld->layer->addChild(timer, kTimerZ);
        if (playerOne) {
            timer->runAction(engine::StickTo::create(playerOne, offset));
        }
    }
    spawnLightBeam(spotlights[roundIndex]);
    loadMeter(spotlights[roundIndex]);
    startNextTrapRound();
    reactAudience(kCheer);
}

void dzGmSpotlightManager::spawnLightBeam(const dzSpotlightRound& round)
{
    // Every beam starts at the same point; the round's speed, interval and minimum distance drive
    // its movement.
    beam = dzLightBeam::create(engine::Vec2(480.0f, 640.0f), physicsWorld);
    if (!beam) {
        engine::logMessage("dzGmSpotlightManager: the light beam cannot be built");
        return;
    }
    beam->delegate = this;
    beam->setCascadeOpacityEnabled(true);
    beam->setOpacity(kBeamOpacity);
    // The configured width covers the whole band, and the beam's own width is half of it.
    beam->width = round.width * 0.5f;
    beam->moveSpeed = round.moveSpeed;
    beam->minMoveDistance = round.minMoveDistance;
    beam->moveInterval = round.moveInterval;
    if (!addPickupNow(beam, kBeamZ)) {
        // A beam the pickups do not take is not kept, so beam is null, as it is between
        // spotlights.
        beam = nullptr;
        return;
    }
    dzArenaServices::get().playEvent(kSpotlightSound);
}

void dzGmSpotlightManager::update(float dt)
{
    dzGmBaseManager::update(dt);
    // From completeRound until the next loadMeter, and after the win, the meter neither fills nor
    // drains.
    if (roundFinished) {
        return;
    }
    const gbxPlayer* playerOne = findPlayer(0);
    if (timer && playerOne && playerOne->removed) {
        timer->setVisible(false);
    }
    // Light reported since the last update fills the meter by the step's time. Without light the
    // meter drains, clamped at 0, so an infinite drain rate empties it in a single step.
    if (litThisStep) {
        fill += dt;
    } else {
        fill = std::max(0.0f, fill - drainRate * dt);
    }
    if (timer) {
        timer->setScale(litThisStep ? kLitScale : kUnlitScale);
    }
    // The test is strictly greater: with fillDuration 3 and steps of 1/60 s, the spotlight
    // completes on the step that takes fill past 3.
    if (fill > fillDuration) {
        completeRound(kPauseBetweenSpotlights);
    }
    if (timer) {
        // After a completion fill is 0, so the meter shows empty.
        timer->setProgress(fillDuration > 0.0f ? fill / fillDuration : 0.0f);
    }
    // Cleared every step, so the next step counts only new reports.
    litThisStep = false;
}

void dzGmSpotlightManager::showCount()
{
    if (objectiveCounter) {
        objectiveCounter->setText(dzToStringUnsigned(roundIndex) + "/"
            + dzToStringUnsigned(static_cast<uint32_t>(spotlights.size())));
    }
}

void dzGmSpotlightManager::completeRound(float delay)
{
    ++roundIndex;
    fill = 0.0f;
    litThisStep = false;
    roundFinished = true;
    showCount();
    if (entityWorld) {
        dzPickupsController& controller = entityWorld->pickupsController;
        // Beams are removed from both the live and the newly added pickups, so a beam added this
        // step goes as well.
        for (const auto* list : { &controller.pickups, &controller.newPickups }) {
            for (dzPickup* pickup : *list) {
                if (pickup->type == kDzPickupLightBeam) {
                    pickup->setRemoved(true);
                }
            }
        }
    }
    beam = nullptr;
    dzTrapRounds::requestDismissAllCarts();
    reactAudience(kCheer);
    if (timer) {
        timer->setScale(kUnlitScale);
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "event_flash_grid_lights", nullptr);
    dzArenaServices::get().playEvent(kSpotlightSound);
    // With three spotlights, the third completion makes roundIndex 3, the counter reads 3/3, and
    // the challenge is won.
    if (roundIndex >= spotlights.size()) {
        finish(true);
        if (timer) {
            timer->setVisible(false);
        }
    }
    // beginNextRound checks roundIndex again, so the scheduled call cannot index past the list.
    if (!ended) {
        scheduleOnce([this](float) { beginNextRound(); }, delay, kNextRoundKey);
    }
}

void dzGmSpotlightManager::beginNextRound()
{
    if (roundIndex >= spotlights.size()) {
        return;
    }
    spawnLightBeam(spotlights[roundIndex]);
    loadMeter(spotlights[roundIndex]);
    startNextTrapRound();
}

void dzGmSpotlightManager::pickupCollected(dzPickup* pickup, dzSpriteEntity* /*by*/)
{
    if (pickup && pickup->type == kDzPickupLightBeam) {
        // Only marks the step, and update does the filling, so several reports in one step count
        // once.
        litThisStep = true;
    }
}
