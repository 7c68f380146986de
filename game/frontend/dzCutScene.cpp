#include "game/frontend/dzCutScene.h"

dzCutScene* dzCutScene::create(int32_t act)
{
    auto* scene = new dzCutScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->act = act;
    scene->autorelease();
    return scene;
}
