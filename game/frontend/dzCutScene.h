#pragma once

#include "engine/scenegraph/Layer.h"

#include <cstdint>

// A cut-scene act (0 to 3; 3 is the last, after the campaign's final
// challenge). Until the animated acts exist it is an empty layer that keeps
// its act.
class dzCutScene : public engine::Layer {
public:
    static constexpr int32_t kLastAct = 3;

    // Autoreleased; null when the layer cannot be set up.
    static dzCutScene* create(int32_t act);

    int32_t act = 0;

private:
    dzCutScene() = default;
};
