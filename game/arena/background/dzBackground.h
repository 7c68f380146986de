#pragma once

#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <string>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Sprite;
} // namespace engine

class dzAudience;
class dzLoopingSprite;
struct QuadraticBezier;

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
    // The scenery of the arena: 0, 1 and 2 the three arenas, any other value
    // the plain background. Null when the node cannot be set up.
    static dzBackground* createForArena(int32_t arena);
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

    // The set-up every background starts with: the arena's sheet loaded when
    // given (kept for the rest of the run), the node, the crowd, scale 2.
    bool initBase(const char* sheet);
    // A sprite of the frame at the position, added at z; null when the frame
    // is missing (logged), and the rest of the scenery still builds.
    engine::Sprite* addLayer(
        const std::string& frameName, const engine::Vec2& position, int z = 0, bool pixelFiltering = false);
    // An endless strip at height y (its tiles' bottom edge) sliding one tile
    // width to the left (from x -240) or to the right (to x -240) every period
    // seconds; null when the frame is missing.
    dzLoopingSprite* addLoopingLayer(const std::string& frameName, float y, float period, bool leftward);
    // A crowd row of count places along the curve, shifted by the position,
    // added here and handed to the crowd.
    void addAudienceRow(const engine::Vec2& position, const QuadraticBezier& curve, int32_t count);
    // The round's "challengeNum" in the campaign; 0 in every other mode.
    static int32_t campaignChallengeNumber();
};
