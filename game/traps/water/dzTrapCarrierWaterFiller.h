#pragma once

#include "engine/foundation/math/Rect.h"
#include "game/traps/dzTrapCarrier.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
}

class dzWaterSurface;

// The water filler (waterFiller, 5): an invisible carrier on the bottom rail
// that raises a dzWaterSurface over the arena as it comes in. While it is on
// its rail everything below the water level is in the water (its body damped
// by the cart's "objectSinkPower"); once the water is full, falling in
// splashes. It never kills and never attacks; it stays until sent away and
// takes its water along. Its children (three bodies, the surface, ten light
// rays hanging from the water line, the splashes) stand in arena x, since the
// filler keeps itself at x 0. Drawn at z 66, above the other carriers.
//
// Destroying it drains the water: "event_cart_waterfiller_removed" goes out
// with the filler, so every entity still in the water leaves it.
class dzTrapCarrierWaterFiller : public dzTrapCarrier {
public:
    static constexpr int32_t kRays = 10;
    static constexpr int32_t kBodies = 3;
    static constexpr int32_t kFillerZ = 66;
    static constexpr float kWidth = 600.0f;
    // Action tag of a splash's animation.
    static constexpr int32_t kSplashTag = 1;

    // Autoreleased; null when init fails.
    static dzTrapCarrierWaterFiller* create(const dzCarrierSpawnInfo* info);
    ~dzTrapCarrierWaterFiller() override;

    // Bodies, surface, then the rays (four random draws each: frame, x,
    // scale, delay) and the fill sound.
    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // A splash where the entity falls in, and a dip of the surface; only once
    // the water is full.
    virtual void splash(dzSpriteEntity* entity);

    // Enters at z 66.
    void onEnter() override;
    // Surface, splashes, rays, x 0, then the carrier's step.
    void update(float dt) override;
    // On the rail, below the level: the entity is in the water (splashing as
    // it enters) and the answer is true. Otherwise it leaves the water.
    bool overlaps(dzSpriteEntity* other) override;

    // The height of the surface over the arena x (0 without a surface).
    float waterHeightAt(float x) const;

    dzWaterSurface* surface = nullptr;
    std::array<engine::Sprite*, kRays> rays {};
    std::array<engine::Rect, kRays> rayRects {};
    std::array<engine::Sprite*, kBodies> bodies {};
    // Read from the cart; the water rises at its own fixed rate.
    float fillDuration = 0.0f;
    float sinkPower = 0.0f;
    // Splash sprites whose animation still runs; children of the filler.
    std::vector<engine::Sprite*> splashes;

protected:
    dzTrapCarrierWaterFiller() = default;

private:
    void updateSplashes();
    void updateRays();
};
