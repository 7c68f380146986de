#pragma once

#include "engine/foundation/Types.h"
#include "engine/foundation/math/Vec2.h"

#include <cstdint>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The game scene's screen shake and full-screen flash, stepped once per fixed
// step. Users start effects by writing the members: a shake runs per axis
// while its elapsed time is below its duration (write the duration, elapsed 0
// and the amplitude in points); a flash shows while flashElapsed is below
// flashDuration. The scene is not retained and the flash sprite belongs to it.
// The shake draws from dzRandom. Main thread only.
class dzScreenEffects {
public:
    dzScreenEffects() = default;
    // Forgets the scene; the flash sprite goes with the scene.
    ~dzScreenEffects();
    dzScreenEffects(const dzScreenEffects&) = delete;
    dzScreenEffects& operator=(const dzScreenEffects&) = delete;

    // Takes the scene's position as the base and adds the flash sprite
    // ("TVL_whitePixel.png", 1000 x 1000 at (569, 320), transparent) to the
    // scene at z 9999. False, logged, when the frame is missing: the shake
    // still works, the flash never shows.
    bool init(engine::Node* scene);
    // Shows the flash for the duration in seconds, opaque in that colour.
    void flash(float duration, const engine::Color3B& colour);
    // One fixed step: the scene back at its base, a new shake offset per
    // running axis (a random whole-point offset in about [-a/2, a/2), a
    // falling off as a cubic), the flash shown or hidden. With enabled false
    // the scene rests at its base and the flash is hidden.
    void update(float dt);

    float shakeDurationX = 0.0f;
    float shakeDurationY = 0.0f;
    float shakeElapsedX = 0.0f;
    float shakeElapsedY = 0.0f;
    int32_t shakeAmplitudeX = 10;
    int32_t shakeAmplitudeY = 10;
    float flashDuration = 0.0f;
    float flashElapsed = 0.0f;
    bool enabled = true;
    engine::Vec2 basePosition;
    engine::Node* scene = nullptr;
    engine::Sprite* flashSprite = nullptr;
};
