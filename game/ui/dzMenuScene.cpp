#include "game/ui/dzMenuScene.h"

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
