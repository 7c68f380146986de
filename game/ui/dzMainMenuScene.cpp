/*
 * Builds the main menu scene. create makes and initialises it; init sets up the host layer, adds
 * the background movie and pushes the first screen from a factory kept in a function-local static.
 * setMenuFactory overwrites that factory for every scene made afterwards. onEnter runs the host's
 * enter and then keeps the menu music going.
 */
#include "game/ui/dzMainMenuScene.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/LWFNode.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/ui/dzFittedMovie.h"

#include <utility>

namespace {

dzMenuHostScene::ScreenFactory& menuFactory()
{
    // A function-local static exists from its first use and is shared by every main menu scene
    // made later.
    static dzMenuHostScene::ScreenFactory factory;
    return factory;
}

} // namespace

dzMainMenuScene* dzMainMenuScene::create()
{
    auto* layer = new dzMainMenuScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void dzMainMenuScene::setMenuFactory(ScreenFactory factory)
{
    menuFactory() = std::move(factory);
}

void dzMainMenuScene::startMenuMusic()
{
    dzAudioManager* audio = dzAudioManager::getInstance();
    audio->stopAllLoopsExcept(kMenuMusic);
    if (!audio->isLoopPlaying(kMenuMusic)) {
        audio->playLoop(kMenuMusic);
    }
}

bool dzMainMenuScene::init()
{
    if (!initHost()) {
        return false;
    }
    addBackground();
    // The name only labels the log line written when no screen comes.
    pushFirstScreen(menuFactory(), "dzMainMenuScene");
    return true;
}

void dzMainMenuScene::addBackground()
{
    // z 0 keeps the movie under the screens, which the controller puts at z 1.
    _background = dzAddFittedMovie(this, kBackgroundMovie, 0);
    if (!_background) {
        engine::logMessage("dzMainMenuScene: the background movie '%s' is missing; the menu shows on black",
            kBackgroundMovie);
        return;
    }
    // Lays out the first frame before the first draw; the node plays by itself from then on.
    _background->update(0.0f);
}

void dzMainMenuScene::onEnter()
{
    dzMenuHostScene::onEnter();
    startMenuMusic();
}
