#pragma once

#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>
#include <string>

namespace engine {
class ParticleSystemQuad;
}

class dzTrapCarrier;
class dzTrapsController;

// A rocket: held on its carrier (it follows the carrier, steers when heat
// seeking and shows its edge marker) until released, then it flies along its
// direction, trailing smoke, turning towards the nearest wrapped copy of its
// target when heat seeking, and explodes on a solid cell under its nose
// (leaving a scorch mark and smoke), at the end of its life or on the first
// thing it hits (never a pickup). An explosion plays once: sound, screen
// shake, the explosion animation (action tag 0), after which the rocket flags
// itself removed. The tag is the cause of death it gives: rocket (0), or
// rocketHeat (19) once heat seeking is switched on.
//
// The smoke trail is retained and lives in the arena layer at z 43; when the
// rocket goes, a trail still on the layer fades out and removes itself. The
// travel sound's handle is kept and stopped at the latest in the destructor.
class dzTrapPojectileRocket : public dzTrapProjectile {
public:
    static constexpr float kHitRadius = 36.0f;
    // How far the hit point and the explosion sit ahead of the position.
    static constexpr float kHitReach = 22.0f;
    // How far the nose sits ahead of the position.
    static constexpr float kNoseReach = 46.0f;
    static constexpr int32_t kExplosionTag = 0;
    static constexpr int32_t kRocketZ = 44;
    static constexpr int32_t kScorchZ = 43;

    // Autoreleased; null when init fails.
    static dzTrapPojectileRocket* create(const engine::Vec2& position, const engine::Vec2& direction,
        gbxWorld* world, float moveSpeed, float lifeDuration);
    // A held rocket of the carrier: made at the position, aimed at the
    // carrier's target, with the carrier's physics and entity worlds, added to
    // the arena layer at z 44 (its smoke and marker come with it) but not
    // listed. Null (logged) when the carrier has no entity world.
    static dzTrapPojectileRocket* createForCarrier(dzTrapCarrier* carrier, const engine::Vec2& position,
        const engine::Vec2& direction, float moveSpeed, float lifeDuration);
    // A released heat-seeking rocket of a versus bomb: made with the
    // controller's physics world, added to its layer at z 44 and listed,
    // showing the frame in place of the heat flash, active. Null when it
    // cannot be made or the controller is not bound (logged).
    static dzTrapPojectileRocket* launchHoming(dzTrapsController& controller, const engine::Vec2& position,
        const engine::Vec2& direction, float moveSpeed, float lifeDuration, const std::string& frameName);
    // The charge sound a carrier of that tag plays when it warns, or null.
    static const char* chargeEvent(int32_t tag);

    ~dzTrapPojectileRocket() override;

    bool initRocket(const engine::Vec2& position, const engine::Vec2& direction, gbxWorld* physicsWorld,
        float speed, float life);

    // True also makes it a rocketHeat (tag 19) with the flashing heat frame;
    // false shows the plain frame and keeps the tag.
    void setHeatSeeking(bool seeking);
    // Becoming active starts the smoke and the travel sound of its tag.
    void setActive(bool isActive) override;
    const engine::Vec2& getDirection() const { return direction; }
    // Turns the direction a tenth of the way towards the target (or its copy
    // 960 points left or right, whichever is nearest) and the sprite with it.
    void steer();
    // Once: sound, smoke stopped, shake, explosion animation, 22 points ahead.
    void explode();
    // Places the rocket (a held one, by its carrier), aims it at the
    // carrier's target and updates it.
    void followCarrier(const engine::Vec2& position, const dzTrapCarrier* carrier, float dt);

    // Makes the smoke in the arena layer, then the edge marker.
    void onEnter() override;
    void update(float dt) override;
    // Never a pickup, nothing once exploded; otherwise an explosion and true
    // when the other is within the hit radius of the point 22 ahead.
    bool overlaps(dzSpriteEntity* other) override;

    engine::ParticleSystemQuad* smoke = nullptr;
    engine::Vec2 direction;
    int32_t travelSound = -1;
    // The tube of a rocket row, -1 elsewhere.
    int32_t slotIndex = -1;
    float moveSpeed = 0.0f;
    float lifeClock = 0.0f;
    float lifeDuration = 0.0f;
    float hitRadius = kHitRadius;
    bool heatSeeking = true;
    bool exploded = false;

protected:
    dzTrapPojectileRocket() = default;

private:
    void setRotationFromDirection();
    void updateWarningIndicator();
    // The solid cell under the nose (-1 for none): scorch, smoke, explosion.
    void hitPlatform(const engine::Vec2& nose);
    void scorch(int32_t index, int32_t col, int32_t row);
    void stopTravelSound();
};
