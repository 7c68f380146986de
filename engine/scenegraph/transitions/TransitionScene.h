#pragma once

#include "engine/scenegraph/Scene.h"

namespace engine {

// A scene that stands in for the running scene while it hands over to the
// next one. It holds the outgoing and the incoming scene (both retained; they
// are not its children), draws them itself in its scene order and animates
// them through its actions; when these end, finish() resets both scenes and,
// one frame later, setNewScene() asks the Director to make the incoming scene
// the running one.
//
// Handed to Director::replaceScene. While it runs the Director's event
// dispatcher is disabled; the out scene stays entered (its actions and timers
// go on) and the in scene is entered when the transition enters. The
// transition makes the entering and leaving calls the Director leaves out for
// it: in scene onEnter at its start and onEnterTransitionDidFinish at its end,
// out scene onExitTransitionDidStart at its start and onExit (and cleanup,
// when the Director asks for it) at its end.
class TransitionScene : public Scene {
public:
    // Tag of the colour layer of the fades (a child at z 2).
    static constexpr int kSceneFade = static_cast<int>(0xFADEFADEu);

    ~TransitionScene() override;

    // False when the scene is null or Scene::init fails. The out scene is the
    // Director's running scene (during a switch, the scene it brings in), or
    // a new empty scene when none runs.
    bool initWithDuration(float duration, Scene* scene);

    // Resets both scenes' transforms, shows the in scene, hides the out scene
    // and schedules setNewScene for the next frame.
    void finish();
    // In scene visible, out scene hidden.
    void hideOutShowIn();
    // Hands the in scene to Director::replaceScene; the out scene is made
    // visible again.
    void setNewScene(float dt);

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    bool isInSceneOnTop() const { return _isInSceneOnTop; }

    // Disables the event dispatcher, starts leaving the out scene, enters the in scene.
    void onEnter() override;
    // Enables the event dispatcher, exits the out scene, finishes entering the in scene.
    void onExit() override;
    // Also cleans up the out scene when the swap asked for cleanup.
    void cleanup() override;
    // Visits both scenes, the one on top last.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    TransitionScene() = default;

    // Sets which scene is drawn on top: the in scene in the base.
    virtual void sceneOrder();

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0.0f;
    bool _isInSceneOnTop = false;
    bool _isSendCleanupToScene = false;
};

} // namespace engine
