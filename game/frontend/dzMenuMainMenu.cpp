/*
 * Builds the main menu's row of four big buttons from a table of text keys, positions and static
 * handlers; each handler either changes scene or pops the director's scene. init frees unused
 * frames and textures before loading its own sheet, and the destructor removes that sheet's frames
 * again.
 */
#include "game/frontend/dzMenuMainMenu.h"

#include "engine/director/Director.h"
#include "engine/rendering/TextureCache.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzCreditsScene.h"
#include "game/frontend/dzSceneChange.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzSettingsScene.h"
#include "game/ui/widgets/dzBigButton.h"

#include <array>

namespace {

struct MainMenuButton {
    const char* textKey;
    engine::Vec2 position;
    void (*onActivate)(dzMenuItem*);
};

// The array index is the menu column, 0 to 3, all in row 0; positions are relative to the menu.
const std::array<MainMenuButton, 4> kButtons = { {
    { "button_play", engine::Vec2(-162.0f, -117.0f), &dzMenuMainMenu::onPlay },
    { "button_settings", engine::Vec2(-53.0f, -117.0f), &dzMenuMainMenu::onSettings },
    { "button_credits", engine::Vec2(55.0f, -117.0f), &dzMenuMainMenu::onCredits },
    { "button_exit", engine::Vec2(164.0f, -117.0f), &dzMenuMainMenu::onExitGame },
} };

} // namespace

dzMenuMainMenu* dzMenuMainMenu::create()
{
    auto* screen = new dzMenuMainMenu();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuMainMenu::~dzMenuMainMenu()
{
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

bool dzMenuMainMenu::init()
{
    if (!dzMenuScene::init()) {
        return false;
    }
    // What earlier screens left only in the caches goes before this sheet comes.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Frames go before textures, so textures held only by those frames are unused by the time the
    // texture cache is swept.
    frames->removeUnusedSpriteFrames();
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    frames->addSpriteFramesWithFile(kSheet);

    dzMenu* menu = dzMenu::create();
    // Moving left from play or right from exit stops instead of wrapping.
    menu->wrapColumns = false;
    dzLocalization* texts = dzLocalization::getInstance();
    for (std::size_t column = 0; column < kButtons.size(); ++column) {
        const MainMenuButton& entry = kButtons[column];
        dzBigButton* button = dzBigButton::create(texts->getText(entry.textKey));
        // A button that cannot be made leaves its column empty; init still succeeds.
        if (!button) {
            continue;
        }
        button->setPosition(entry.position);
        button->setOnActivate(entry.onActivate);
        menu->addItem(button, { { static_cast<int32_t>(column), 0 } });
    }
    // Added at z order 2 above the scene's other children.
    addChild(menu, 2);
    return true;
}

void dzMenuMainMenu::onPlay(dzMenuItem*)
{
    // Arena 0 and menu index 1 are passed to the hub.
    dzChangeScene(dzArenaSelectScene::create(0, 1, false), dzSceneTransition::Fade, kHubFadeSeconds, "the hub");
}

void dzMenuMainMenu::onSettings(dzMenuItem*)
{
    dzChangeScene(dzSettingsScene::create(), dzSceneTransition::SlideInFromTop, kSlideSeconds, "the settings");
}

void dzMenuMainMenu::onCredits(dzMenuItem*)
{
    dzChangeScene(dzCreditsScene::create(), dzSceneTransition::SlideInFromTop, kSlideSeconds, "the credits");
}

void dzMenuMainMenu::onExitGame(dzMenuItem*)
{
    // Nothing is pushed in its place, so this leaves the director's scene stack one shorter.
    engine::Director::getInstance()->popScene();
}
