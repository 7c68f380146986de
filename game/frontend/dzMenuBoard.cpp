/*
 * Gives the menu boards their control input. On entry a listener forwards each pressed control to
 * onControlPressed, and on exit it is removed before the base exit runs. The base board ignores
 * every control. The result board turns confirm into a fresh round, faded in from black over 0.2
 * s, and stays where it is when that round cannot be created.
 */
#include "game/frontend/dzMenuBoard.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "game/round/dzGameScene.h"

void dzMenuBoard::onEnter()
{
    dzMenuScene::onEnter();
    // Releases and events without input data are dropped here, so overrides only ever see presses.
    _controlListener = engine::EventListenerCustom::create(kDzControlEventName, [this](engine::EventCustom* event) {
        const auto* input = static_cast<const dzControlInput*>(event->getUserData());
        if (input && input->pressed) {
            onControlPressed(input->control);
        }
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_controlListener, this);
}

void dzMenuBoard::onExit()
{
    // The check and the reset let an exit without a matching entry skip the removal instead of
    // removing a listener twice.
    if (_controlListener) {
        getEventDispatcher()->removeEventListener(_controlListener);
        _controlListener = nullptr;
    }
    dzMenuScene::onExit();
}

void dzMenuBoard::onControlPressed(kDzControl /*control*/) { }

void dzMenuResultBoard::onControlPressed(kDzControl control)
{
    if (control != kDzControlConfirm) {
        return;
    }
    engine::Scene* retry = dzGameScene::createScene(true);
    // Nothing is replaced on failure, so the player can press confirm again.
    if (!retry) {
        engine::logMessage("dzMenuResultBoard: the round cannot be started again; the board stays");
        return;
    }
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(0.2f, retry, engine::Color3B(0, 0, 0)));
}
