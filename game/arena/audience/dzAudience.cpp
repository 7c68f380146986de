/*
 * Drives the crowd around the arena. It keeps retained rows, a fill level from 0 to 1 that is
 * passed to every row and to the murmur loop's spectator parameter, and reactions that make every
 * spectator cheer and play a sound. start turns on the loop and subscribes to player deaths,
 * idling and, outside the campaign, new rounds; stop undoes both. The destructor calls stop before
 * it releases the rows, so no listener holding this is left behind.
 */
#include "game/arena/audience/dzAudience.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "game/arena/audience/dzAudienceStrip.h"
#include "game/arena/audience/dzSpectator.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/player/gbxPlayer.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// All three listeners share this fixed priority on the director's dispatcher.
constexpr int32_t kListenerPriority = -1;
constexpr int32_t kGameModeCampaign = 1;
constexpr float kFarDepth = -10.0f;
const char* const kLoop = "event:/Audience/AudienceIdle";
const char* const kSpectatorsParameter = "nrOfSpectators";

engine::EventDispatcher* dispatcher()
{
    return engine::Director::getInstance()->getEventDispatcher();
}

engine::EventListenerCustom* listen(
    const char* event, const std::function<void(engine::EventCustom*)>& callback)
{
    engine::EventListenerCustom* listener = engine::EventListenerCustom::create(event, callback);
    dispatcher()->addEventListenerWithFixedPriority(listener, kListenerPriority);
    return listener;
}

// Nulling the pointer makes a second removal a no-op, as is removing a listener never added, such
// as the campaign's absent new-round one.
void forget(engine::EventListenerCustom*& listener)
{
    if (listener) {
        dispatcher()->removeEventListener(listener);
        listener = nullptr;
    }
}

} // namespace

dzAudience* dzAudience::create()
{
    auto* audience = new dzAudience();
    // A failed init is deleted here, so callers see either null or an autoreleased node.
    if (!audience->init()) {
        delete audience;
        return nullptr;
    }
    audience->autorelease();
    return audience;
}

dzAudience::~dzAudience()
{
    stop();
    // Balances the retain in addStrip.
    for (dzAudienceStrip* strip : strips) {
        strip->release();
    }
}

void dzAudience::start()
{
    if (active) {
        return;
    }
    active = true;
    // Rounds are counted from 0 on each start, but the fill is kept, so the loop starts at the
    // current fill.
    roundCount = 0;
    dzArenaServices& services = dzArenaServices::get();
    services.playLoop(kLoop);
    services.setLoopParameter(kLoop, { kSpectatorsParameter, fill });

    diedListener = listen("event_player_died", [this](engine::EventCustom* event) {
        const auto* player = static_cast<gbxPlayer*>(event->getUserData());
        // Any cause other than falling out, and an event without a player, counts as death by
        // object.
        const bool fell = player && player->lastDeathCause == gbxPlayer::kCauseFellOut;
        react(fell ? kDzAudienceDeathByFall : kDzAudienceDeathByObject);
    });
    idleListener
        = listen("event_player_idle", [this](engine::EventCustom*) { react(kDzAudienceIdlePlayer); });
    // The campaign's challenges set the fill themselves.
    if (services.gameMode() != kGameModeCampaign) {
        newRoundListener = listen("event_new_round", [this](engine::EventCustom*) { onNewRound(); });
    }
}

void dzAudience::stop()
{
    if (!active) {
        return;
    }
    active = false;
    dzArenaServices::get().stopLoop(kLoop);
    forget(diedListener);
    forget(newRoundListener);
    forget(idleListener);
}

void dzAudience::onNewRound()
{
    ++roundCount;
    // Example: round 5 gives 5 / 20 = 0.25, and round 21 gives 1.05, which setFill clamps to 1.
    setFill(static_cast<float>(roundCount) / static_cast<float>(kRoundsToFill));
    // Rounds 1 to 20 get the ordinary cheer. From round 21 on, with the stands already full, the
    // crowd cheers wildly.
    react(roundCount > kRoundsToFill ? kDzAudienceCheerWildly : kDzAudienceCheer1);
}

void dzAudience::setFill(float value)
{
    // std::clamp lets NaN through, so NaN is mapped to 0 first.
    fill = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    for (dzAudienceStrip* strip : strips) {
        strip->setFill(fill);
    }
    // While stopped only the rows change; start passes the current fill to the loop later.
    if (active) {
        dzArenaServices::get().setLoopParameter(kLoop, { kSpectatorsParameter, fill });
    }
}

void dzAudience::addStrip(dzAudienceStrip* strip)
{
    if (!strip) {
        engine::logMessage("dzAudience::addStrip: no row to add");
        return;
    }
    // A row already placed elsewhere keeps its parent, but the audience still retains it and
    // drives its fill.
    if (!strip->getParent()) {
        addChild(strip);
    }
    strip->retain();
    strips.push_back(strip);
    // A row added late catches up with the current fill at once.
    strip->setFill(fill);
}

void dzAudience::react(int32_t reaction)
{
    if (!active) {
        return;
    }
    // Every reaction, including the silent idle-player one, reaches all spectators; those still
    // fading in ignore it.
    for (dzAudienceStrip* strip : strips) {
        for (dzSpectator* spectator : strip->spectators) {
            spectator->cheer();
        }
    }
    // Example: fill 0 plays at depth -10, fill 0.5 at -5, and full stands at 0.
    const float depth = kFarDepth * (1.0f - fill);
    const dzAudioParameter spectators { kSpectatorsParameter, fill };
    dzArenaServices& services = dzArenaServices::get();
    switch (reaction) {
    case kDzAudienceCheer0:
    case kDzAudienceCheer1:
    case kDzAudienceCheer2:
        services.playEventAt("event:/Audience/cheer_high", { spectators }, depth);
        break;
    case kDzAudienceCheerWildly:
        // The wild cheer is played without the spectators parameter.
        services.playEventAt("event:/Audience/cheer_insane", {}, depth);
        break;
    case kDzAudienceDeathByObject:
        services.playEventAt("event:/Audience/DeathByObject", { spectators }, depth);
        break;
    case kDzAudienceDeathByFall:
        services.playEventAt("event:/Audience/DeathByFall", { spectators }, depth);
        break;
    // Idle-player and unknown reactions play no sound.
    default:
        break;
    }
}
