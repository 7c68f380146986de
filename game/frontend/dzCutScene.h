#pragma once

#include "engine/scenegraph/Layer.h"

#include <cstdint>

// A cut-scene act (0 to 3; 3 is the last, after the campaign's final
// challenge). Until the animated acts exist it is an empty layer that keeps
// its act; acts 0 to 2 lead on at once, when the transition into them has
// finished, to challenge 1 of their arena.
class dzCutScene : public engine::Layer {
public:
    static constexpr int32_t kLastAct = 3;

    // Autoreleased; null when the layer cannot be set up.
    static dzCutScene* create(int32_t act);

    void onEnterTransitionDidFinish() override;

    int32_t act = 0;

private:
    dzCutScene() = default;
};
