#include "game/frontend/dzCutScene.h"

#include "game/frontend/dzStartGame.h"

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

void dzCutScene::onEnterTransitionDidFinish()
{
    engine::Layer::onEnterTransitionDidFinish();
    if (act < 0 || act >= kLastAct) {
        return;
    }
    dzStartChallenge(act, 1);
}
