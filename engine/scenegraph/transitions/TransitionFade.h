#pragma once

#include "engine/foundation/Types.h"
#include "engine/scenegraph/transitions/TransitionScene.h"

namespace engine {

// Fades the screen to a colour over the first half of the duration, swaps the
// scenes under the cover at the half, and uncovers the in scene over the
// second half. The cover is a LayerColor child (z 2, tag kSceneFade).
class TransitionFade : public TransitionScene {
public:
    // Autoreleased; null when the scene is null.
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    void onExit() override;

protected:
    TransitionFade() = default;

    // Alpha 0: the cover starts transparent.
    Color4B _color;
};

} // namespace engine
