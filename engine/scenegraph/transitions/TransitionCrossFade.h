#pragma once

#include "engine/scenegraph/transitions/TransitionScene.h"

namespace engine {

// Blends a snapshot of the out scene into a snapshot of the in scene over the
// duration. Both scenes are captured once, into render textures, when the
// transition enters; neither moves on screen while it runs. When a render
// texture cannot be made the transition hands over at once (the swap follows
// one frame later) instead of freezing the screen with input off.
class TransitionCrossFade : public TransitionScene {
public:
    // Autoreleased; null when the scene is null.
    static TransitionCrossFade* create(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;
    // The plain scene draw: only the snapshots, as children, are drawn.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    TransitionCrossFade() = default;
};

} // namespace engine
