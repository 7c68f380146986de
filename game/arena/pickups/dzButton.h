#pragma once

#include "game/arena/pickups/dzPickup.h"

#include <cstdint>
#include <string>

namespace engine {
class Sprite;
}

class dzTimer;

// The floor button of versus buttons and co-op buttons (type 6). A player
// holds it down by touching it every step; the first holder keeps it until
// he steps off, and a stunned player's touches are ignored. The button tells
// its delegate nothing when stood on: the managers poll presser and drive the
// clock's dial, then explode it when the hold is full. Types: 0 player one
// only, 1 player two only, 4 anybody.
//
// The clock is the entity's attached node, a child at z 999; the shine is a
// child too.
class dzButton : public dzPickup {
public:
    static constexpr int32_t kAnybody = 4;
    static constexpr int32_t kNobody = 4;
    // Action tags of the shine loop and the explosion.
    static constexpr int kShineTag = 31;
    static constexpr int kExplodeTag = 33;

    // A released button with a 30 x 17 body of the world at the position,
    // autoreleased; null when its sprite cannot be built.
    static dzButton* create(const engine::Vec2& position, gbxWorld* world);

    bool initWithWorld(const engine::Vec2& position, gbxWorld* world);
    // Stores the type and takes its frame stem (0 "TVL_mp_button_a", 1
    // "TVL_mp_button_b", 4 "TVL_mp_button_c"; other types keep the stem), then
    // shows the button up.
    void setType(int32_t type);
    // Once the hold is full: released, clock gone, explosion of the type's
    // colour and the win sound, body returned; flagged removed when the
    // explosion ends. Later calls do nothing.
    void explode();
    // The clock; null when its frames are missing.
    dzTimer* clock() const;

    // A player who may press it and nobody else holds it: pressed by him (the
    // press sound only when it was up and untouched since the last update).
    void collect(dzSpriteEntity* by) override;
    // The entity's step, then a held button that had no touch since the last
    // update goes up again with the release sound; the touch is forgotten.
    void update(float dt) override;

    engine::Sprite* shine = nullptr;
    int32_t presser = kNobody;
    bool touched = false;
    bool exploded = false;
    // The platform cell the manager placed it on; -1 when placed at a point.
    int32_t cell = -1;
    // Seconds of holding that capture it, written by the manager.
    float fillDuration = 0.0f;
    int32_t buttonType = kAnybody;
    std::string baseName = "TVL_mp_button_a";

protected:
    dzButton() = default;

private:
    void showFrame(const char* suffix);
};
