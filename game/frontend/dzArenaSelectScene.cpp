#include "game/frontend/dzArenaSelectScene.h"

#include "game/frontend/dzStandInPage.h"
#include "game/ui/dzMainMenuScene.h"

dzArenaSelectScene* dzArenaSelectScene::create(int32_t arena, int32_t modeIndex, bool returning)
{
    auto* layer = new dzArenaSelectScene();
    if (!layer->initWithArena(arena, modeIndex, returning)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool dzArenaSelectScene::initWithArena(int32_t arena, int32_t modeIndex, bool returning)
{
    if (!initHost()) {
        return false;
    }
    _arena = arena;
    _modeIndex = modeIndex;
    _returning = returning;
    pushFirstScreen(
        [] { return dzStandInPage::createBackToMainMenu("button_play", dzSceneTransition::CrossFade, kBackSeconds); },
        "dzArenaSelectScene");
    return true;
}

void dzArenaSelectScene::onEnter()
{
    dzMenuHostScene::onEnter();
    dzMainMenuScene::startMenuMusic();
}
