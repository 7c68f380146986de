#pragma once

#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <vector>

namespace engine {
class EventListenerCustom;
}
class dzAudienceStrip;

// The crowd around the arena: its rows, how full they are, the murmur loop and
// the reactions to deaths, idling players and new rounds. A child of the
// arena background; started by the background's onEnter, stopped by the
// round's scene.
class dzAudience : public engine::Node {
public:
    static dzAudience* create();
    ~dzAudience() override;

    virtual void start();
    virtual void stop();
    virtual void react(int32_t reaction);
    // Clamped to 0..1.
    virtual void setFill(float value);
    virtual void addStrip(dzAudienceStrip* strip);

    bool active = false;
    float fill = 0.0f;
    int32_t roundCount = 0;
    engine::EventListenerCustom* diedListener = nullptr;
    engine::EventListenerCustom* newRoundListener = nullptr;
    engine::EventListenerCustom* idleListener = nullptr;
    std::vector<dzAudienceStrip*> strips;
};
