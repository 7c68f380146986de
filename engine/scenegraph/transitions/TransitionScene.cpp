/*
 * Base of the transitions: it retains both scenes, draws them itself in the order sceneOrder
 * picked, and passes the enter and exit calls on to them. After finish, it hands the in scene to
 * the Director on the next frame through a timer that unschedules itself.
 */
#include "engine/scenegraph/transitions/TransitionScene.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"

namespace engine {

TransitionScene::~TransitionScene()
{
    setRetained(_inScene, nullptr);
    setRetained(_outScene, nullptr);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene)
{
    // Checked before Scene::init, so a null scene fails without initialising the node.
    if (!scene) {
        logMessage("TransitionScene::initWithDuration: the incoming scene is null (duration %.3f)",
            static_cast<double>(duration));
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    _duration = duration;
    setRetained(_inScene, scene);
    Scene* running = Director::getInstance()->getSceneAfterChange();
    setRetained(_outScene, running ? running : Scene::create());
    // Called after construction, so a subclass's override decides the order.
    sceneOrder();
    return true;
}

void TransitionScene::sceneOrder()
{
    _isInSceneOnTop = true;
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // The scene visited first is drawn under the second; with _isInSceneOnTop true, the out scene
    // is drawn first.
    Scene* first = _isInSceneOnTop ? _outScene : _inScene;
    Scene* second = _isInSceneOnTop ? _inScene : _outScene;
    first->visit(renderer, transform, flags);
    second->visit(renderer, transform, flags);
}

void TransitionScene::hideOutShowIn()
{
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

void TransitionScene::finish()
{
    // Every transform an action may have left is reset, so the in scene runs at the origin,
    // unscaled and unrotated.
    for (Scene* scene : { _inScene, _outScene }) {
        scene->setVisible(scene == _inScene);
        scene->setPosition(Vec2(0, 0));
        scene->setScale(1.0f);
        scene->setRotation(0.0f);
        scene->setAdditionalTransform(nullptr);
    }
    // A new timer first fires in the scheduler update after this one: the
    // swap comes one frame after the last step of the transition's actions.
    schedule(schedule_selector(TransitionScene::setNewScene), 0.0f);
}

void TransitionScene::setNewScene(float)
{
    // Unscheduled first so the swap happens only once.
    unschedule(schedule_selector(TransitionScene::setNewScene));
    Director* director = Director::getInstance();
    // The out scene a push left on the stack keeps its actions for its return.
    _isSendCleanupToScene = !director->isOnSceneStack(_outScene);
    director->replaceScene(_inScene);
    _outScene->setVisible(true);
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::onExit()
{
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    if (_isSendCleanupToScene) {
        _outScene->cleanup();
    }
}

} // namespace engine
