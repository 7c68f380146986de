#pragma once

#include "game/arena/pickups/dzPickup.h"
#include "game/arena/pickups/dzPotionColour.h"

#include <cstdint>

namespace engine {
class Label;
}

// A cauldron of the cauldrons challenge (type 9): it stands in its colour's
// idle loop and shows "count/capacity" beneath; every accepted delivery plays
// the colour's score animation and counts, up to the capacity, after which
// further ingredients are ignored. A player touching it reports
// pickupCollected on every step he overlaps it; the manager checks the bottle
// he carries.
class dzCauldron : public dzPickup {
public:
    static constexpr int32_t kDefaultCapacity = 5;

    // Autoreleased, or null when the sprite cannot be built.
    static dzCauldron* create(gbxWorld* world);

    // The blue frame, capacity 5, count 0, a 64 x 64 body of the world (none
    // without one) and the empty count label.
    bool initWithWorld(gbxWorld* world);
    // Stores a colour that differs and shows it.
    void setColour(int32_t newColour);
    // The colour's first frame and idle loop; any other colour stands still.
    void applyColour();
    // "count/capacity"; the manager calls it after writing the capacity.
    void updateLabel();
    // Below the capacity: the score animation, back to the idle loop, one more.
    void addIngredient();

    // Null when the font cannot be loaded (logged); the cauldron then has no label.
    engine::Label* countLabel = nullptr;
    int32_t count = 0;
    int32_t capacity = kDefaultCapacity;
    int32_t colour = dzPotionColour::kNone;

protected:
    dzCauldron() = default;
};
