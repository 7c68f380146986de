#pragma once

#include "engine/scenegraph/transitions/TransitionScene.h"

namespace engine {

class ActionInterval;

// The easing a transition gives its moves.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    // A new autoreleased action easing the given one.
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;
};

// The in scene slides in from the left while the out scene leaves on the
// right; both move by the window width minus half a point, eased out with
// rate 2. The out scene is drawn over the in scene.
class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
public:
    // Autoreleased; null when the scene is null.
    static TransitionSlideInL* create(float duration, Scene* scene);

    void onEnter() override;
    // EaseOut of rate 2.
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    TransitionSlideInL() = default;

    void sceneOrder() override;
    // The move both scenes make.
    virtual ActionInterval* action();
    // Places the in scene where it slides in from.
    virtual void initScenes();
};

// Slides in from the bottom; the in scene is drawn over the out scene.
class TransitionSlideInB : public TransitionSlideInL {
public:
    // Autoreleased; null when the scene is null.
    static TransitionSlideInB* create(float duration, Scene* scene);

protected:
    TransitionSlideInB() = default;

    void sceneOrder() override;
    ActionInterval* action() override;
    void initScenes() override;
};

// Slides in from the top; the out scene is drawn over the in scene.
class TransitionSlideInT : public TransitionSlideInL {
public:
    // Autoreleased; null when the scene is null.
    static TransitionSlideInT* create(float duration, Scene* scene);

protected:
    TransitionSlideInT() = default;

    ActionInterval* action() override;
    void initScenes() override;
};

} // namespace engine
