#pragma once

#include "engine/scenegraph/Sprite.h"

// One blocker of a loop blocker. Moving form: the single blocker image.
// Fixed form: a base with a column of 18 tubes that unfold downwards one by
// one, 16 points each, and catch fire as they arrive.
class dzLoopBlockerPart : public engine::Sprite {
public:
    static constexpr int kTubes = 18;

    // Autoreleased; null when its frame is missing.
    static dzLoopBlockerPart* create(bool moving);
    bool initPart(bool moving);

    // The ignition sound and a flame on the tube: start, then the fire loop.
    static void igniteTube(engine::Node* tube);
    static void loopFlame(engine::Node* flame);

protected:
    dzLoopBlockerPart() = default;
};
