#pragma once

#include "game/arena/pickups/dzPickup.h"

#include "engine/foundation/math/Vec2.h"

// A balloon of the balloons challenge (type 7). It waits invisible for its
// spawn delay, spawns (pop sound, spawn animation, half transparent, not yet
// touchable), and hovers once the manager makes it the target: its clock
// (the attached dzTimer, 1.5 s unless the manager sets another duration) runs
// and a touch reports pickupCollected. The manager answers a touch with
// explode. When the clock runs out the balloon reports pickupDestroyed with
// itself as the cause twice: at once, and when its fail animation has played.
// A pink balloon is the next target; pink only changes the frames and the
// opacity of a balloon that does not hover yet. It floats in place through
// platforms, and traps cannot destroy it.
class dzBalloon : public dzPickup {
public:
    static constexpr float kClockDuration = 1.5f;

    // Autoreleased, or null when the sprite cannot be built.
    static dzBalloon* create(const engine::Vec2& position, gbxWorld* world, float spawnDelay);

    bool initWithPosition(const engine::Vec2& position, gbxWorld* world, float spawnDelay);
    // Marks the balloon pink once; a balloon that has spawned stops its
    // animation and shows the last pink spawn frame.
    void makePink();
    // Once: the hover loop, fully opaque, and the clock shown and started.
    void hover();
    // The popped balloon: clock gone, explode animation (then removed), body
    // returned.
    void explode();
    // Only while waiting: the pop sound and the spawn animation. The manager
    // calls it to show a round's balloons before their delays have passed.
    void spawn();

    // Entity update, then the opacity of a pink or hovering balloon.
    void update(float dt) override;
    // Only a hovering balloon that has not exploded or been removed: the pop
    // sound, then pickupCollected.
    void collect(dzSpriteEntity* by) override;
    // Traps cannot destroy balloons.
    void destroyBy(dzSpriteEntity* /*by*/) override { }

    bool waiting = true;
    bool exploded = false;
    bool hovering = false;
    bool pink = false;
    bool failed = false;
    // The pop sound's "pitch" parameter, set by the manager.
    float pitch = 0.0f;

protected:
    dzBalloon() = default;

private:
    void playPop() const;
    void onTimeOut();
};
