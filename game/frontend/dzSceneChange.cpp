/*
 * Turns a layer or a ready-made scene into a director scene change. Both entry points refuse null
 * with a log line that names the caller's description. Otherwise they pass the scene through wrap,
 * which picks the transition object for the enum value and duration. dzShowMainMenu builds the
 * main-menu layer and goes through dzChangeScene, so a menu that cannot be made leaves the running
 * scene in place.
 */
#include "game/frontend/dzSceneChange.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/transitions/TransitionCrossFade.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "engine/scenegraph/transitions/TransitionSlideInL.h"
#include "game/ui/dzMainMenuScene.h"

namespace {

// For an enum value that no case names, the scene comes back unwrapped, so the change then happens
// with no transition at all.
engine::Scene* wrap(engine::Scene* scene, dzSceneTransition transition, float seconds)
{
    switch (transition) {
    case dzSceneTransition::Fade:
        return engine::TransitionFade::create(seconds, scene, engine::Color3B(0, 0, 0));
    case dzSceneTransition::CrossFade:
        return engine::TransitionCrossFade::create(seconds, scene);
    case dzSceneTransition::SlideInFromTop:
        return engine::TransitionSlideInT::create(seconds, scene);
    case dzSceneTransition::SlideInFromBottom:
        return engine::TransitionSlideInB::create(seconds, scene);
    }
    return scene;
}

} // namespace

bool dzChangeScene(engine::Node* layer, dzSceneTransition transition, float seconds, const char* what)
{
    if (!layer) {
        engine::logMessage("scene change: %s cannot be made; the scene stays", what);
        return false;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::getInstance()->replaceScene(wrap(scene, transition, seconds));
    return true;
}

bool dzShowScene(engine::Scene* scene, dzSceneTransition transition, float seconds, const char* what)
{
    if (!scene) {
        engine::logMessage("scene change: %s cannot be made; the scene stays", what);
        return false;
    }
    engine::Director::getInstance()->replaceScene(wrap(scene, transition, seconds));
    return true;
}

bool dzShowMainMenu(dzSceneTransition transition, float seconds)
{
    return dzChangeScene(dzMainMenuScene::create(), transition, seconds, "the main menu");
}
