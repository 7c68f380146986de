/*
 * Sets up a menu page scaled 2 and centred on the window, and calls an optional callback once the
 * node has exited.
 */
#include "game/ui/dzMenuScene.h"

#include "engine/director/Director.h"

dzMenuScene* dzMenuScene::create()
{
    auto* scene = new dzMenuScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool dzMenuScene::init()
{
    if (!Node::init()) {
        return false;
    }
    onExitCallback = nullptr;
    setScale(2.0f);
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    // Half the window size; with scale 2 the page's origin sits at the window centre.
    setPosition(window.width / 2.0f, window.height / 2.0f);
    return true;
}

void dzMenuScene::onExit()
{
    Node::onExit();
    if (onExitCallback) {
        onExitCallback(this);
    }
}

void dzMenuScene::setOnExit(ExitCallback callback)
{
    onExitCallback = std::move(callback);
}
