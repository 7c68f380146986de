#pragma once

#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <vector>

namespace engine {
class EventListenerCustom;
}
class dzAudienceStrip;

// Crowd reactions (kDzAudienceReaction).
enum kDzAudienceReaction : int32_t {
    kDzAudienceCheer0 = 0,
    kDzAudienceCheer1 = 1,
    kDzAudienceCheer2 = 2,
    kDzAudienceCheerWildly = 3,
    kDzAudienceDeathByObject = 4,
    kDzAudienceDeathByFall = 5,
    // An idle player: the crowd cheers without a sound.
    kDzAudienceIdlePlayer = 6,
};

// The crowd around the arena: its rows, how full they are (0..1), the murmur
// loop "event:/Audience/AudienceIdle" whose "nrOfSpectators" follows the fill,
// and the reactions to deaths, idling players and new rounds. A child of the
// arena background; started by the background's onEnter, stopped by the
// round's scene and by its own destruction.
//
// Between start and stop it hears "event_player_died", "event_player_idle"
// and, outside the campaign, "event_new_round" (each new round fills the
// stands by 1/20) at fixed priority -1 on the director's dispatcher. The
// audience retains its rows; a row without a parent becomes its child. Sounds
// go through the arena services. Main thread only.
class dzAudience : public engine::Node {
public:
    static constexpr int32_t kRoundsToFill = 20;

    static dzAudience* create();
    ~dzAudience() override;

    // Nothing while active.
    virtual void start();
    // Nothing while inactive.
    virtual void stop();
    // While active: every spectator cheers and the reaction's sound plays,
    // nearer the fuller the stands are.
    virtual void react(int32_t reaction);
    // Clamped to 0..1 (not a number counts as 0); the rows grow to it.
    virtual void setFill(float value);
    // Keeps the row (a child of the audience unless it has a parent already)
    // and fills it to the current fill; null is logged and ignored.
    virtual void addStrip(dzAudienceStrip* strip);

    bool active = false;
    float fill = 0.0f;
    // New rounds seen since start.
    int32_t roundCount = 0;
    engine::EventListenerCustom* diedListener = nullptr;
    engine::EventListenerCustom* newRoundListener = nullptr;
    engine::EventListenerCustom* idleListener = nullptr;
    std::vector<dzAudienceStrip*> strips;

private:
    void onNewRound();
};
