#include "game/frontend/dzCreditsScene.h"

#include "game/frontend/dzStandInPage.h"

dzCreditsScene* dzCreditsScene::create()
{
    auto* layer = new dzCreditsScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool dzCreditsScene::init()
{
    if (!initHost()) {
        return false;
    }
    pushFirstScreen(
        [] {
            return dzStandInPage::createBackToMainMenu(
                "button_credits", dzSceneTransition::SlideInFromBottom, kSlideSeconds);
        },
        "dzCreditsScene");
    return true;
}
