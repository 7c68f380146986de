#pragma once

#include "engine/scenegraph/Node.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
} // namespace engine

class dzAudience;

// The arena's scenery behind the platforms, centred in the window at scale
// 2 (the window spans x -240..240, y -160..160 in its own units). The plain
// background holds only the crowd; the arenas add their scenery on top. The
// round's scene steps it (update) once per fixed step, asks it for fireworks
// when a challenge is won and stops the crowd when it leaves; the background
// starts the crowd when it enters. Children belong to the scene graph.
class dzBackground : public engine::Node {
public:
    static constexpr const char* kFireworksSheet = "spritesheets/ingame/TVL_fireworks.plist";

    // Autoreleased; null when the node cannot be set up.
    static dzBackground* create();
    // Drops the fireworks sheet when this background loaded it.
    ~dzBackground() override;

    bool init() override;
    // Starts the crowd and hears "event_barrel_grabbed" and
    // "event_cart_object_arrived" (scene-graph priority) while on stage.
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    virtual void barrelGrabbedHook();
    virtual void spinTopGears(float duration, bool reverse);
    virtual void spinBottomGears(float duration, bool reverse);
    // The crowd's fill, 0..1.
    virtual void setAudienceFill(float fill);
    // One burst in the upper half, then the next every 1.0 to 1.9 s until the
    // background leaves the stage.
    virtual void playFireworks();
    virtual void onCartObjectArrived(engine::EventCustom* event);
    virtual void onBarrelGrabbed(engine::EventCustom* event);

    dzAudience* audience = nullptr;
    engine::EventListenerCustom* cartArrivedListener = nullptr;
    engine::EventListenerCustom* barrelGrabbedListener = nullptr;
    bool fireworksLoaded = false;

protected:
    dzBackground() = default;
};
