/*
 * Builds the title layer and drives its exit. init starts the menu music and the title sound, then
 * stacks the picture and the movie at z 0 and the texts at kTextZ before wiring input. Releasing
 * confirm or a mouse button calls leaveTitle, which plays the movie's exit and releases the sound.
 * The movie's leave event then calls goToMainMenu, which starts a single fade. Without a movie,
 * leaveTitle goes straight to the main menu.
 */
#include "game/frontend/dzTitleScreen.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/LWFNode.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/actions/TintTo.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/frontend/dzSceneChange.h"
#include "game/frontend/dzSceneInput.h"
#include "game/ui/dzFittedMovie.h"
#include "game/ui/dzMainMenuScene.h"
#include "game/ui/widgets/dzWidgetLook.h"

namespace {

constexpr const char* kFont = "fonts/TVL_gobly.fnt";
constexpr const char* kLegalNotice = "Copyright (c) the makers of Tovsholt. All rights reserved.\n"
                                     "Unauthorised copying, hiring or public performance is prohibited.";
// High enough to keep the prompt and the notice above the picture and the movie, which both sit at
// z 0.
constexpr int kTextZ = 999;

} // namespace

dzTitleScreen* dzTitleScreen::create()
{
    auto* layer = new dzTitleScreen();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool dzTitleScreen::init()
{
    if (!Layer::init()) {
        return false;
    }
    // Ends the splash loop; the menu music runs on into the main menu.
    dzMainMenuScene::startMenuMusic();
    // The handle is kept so leaveTitle can later send this sound its keyOff cue.
    titleSoundHandle = dzAudioManager::getInstance()->playEvent(kTitleSound);

    // The sheet must be in the frame cache before the picture is looked up by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    const engine::Size& size = getContentSize();
    const engine::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("TVL_titlescreen.png")) {
        dzUseNearestFiltering(picture);
        // The picture is opaque and fills the window: blending it would only
        // make a software rasteriser read the whole window back every frame.
        picture->setBlendFunc(engine::BlendFunc::DISABLE);
        picture->setPosition(centre);
        picture->setScale(2.0f);
        addChild(picture, 0);
    } else {
        engine::logMessage("dzTitleScreen: frame 'TVL_titlescreen.png' is missing; the title goes without it");
    }
    addTitleMovie();
    addTexts();
    addInputListeners();
    return true;
}

void dzTitleScreen::addTitleMovie()
{
    // Above the picture, added earlier at the same z.
    titleMovie = dzAddFittedMovie(this, kMovie, 0);
    if (!titleMovie) {
        engine::logMessage("dzTitleScreen: the title movie '%s' is missing; input leaves the title at once", kMovie);
        return;
    }
    // While the movie exists, this event is the only route to the main menu; leaveTitle only
    // starts the exit animation.
    titleMovie->getLWF()->addEventHandler(kLeaveEvent, [this] { goToMainMenu(); });
}

void dzTitleScreen::addTexts()
{
    const float middle = getContentSize().width / 2.0f;
    engine::Label* prompt = dzCreateLabel(
        kFont, dzLocalization::getInstance()->getText("press_enter_to_begin"), engine::TextHAlignment::CENTER);
    if (prompt) {
        dzUseNearestFiltering(prompt);
        prompt->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        prompt->setScale(2.0f);
        prompt->setPosition(middle, 115.0f);
        prompt->setColor(engine::Color3B(0, 0, 0));
        // The prompt tints to grey 200 over 2 s and back to black over 1 s, a 3 s pulse repeated
        // forever.
        prompt->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::TintTo::create(2.0f, 200, 200, 200), engine::TintTo::create(1.0f, 0, 0, 0), nullptr)));
        addChild(prompt, kTextZ);
    }
    if (engine::Label* notice = dzCreateLabel(kFont, kLegalNotice, engine::TextHAlignment::CENTER)) {
        dzUseNearestFiltering(notice);
        notice->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        notice->setPosition(middle, 45.0f);
        notice->setColor(engine::Color3B(0, 0, 0));
        // 153 of 255 leaves the notice at 60 percent opacity.
        notice->setOpacity(153);
        addChild(notice, kTextZ);
    }
}

void dzTitleScreen::addInputListeners()
{
    dzListenForControlsAndMouseUp(this);
}

void dzTitleScreen::onControl(engine::EventCustom* event)
{
    const auto* input = static_cast<const dzControlInput*>(event->getUserData());
    // The user data is null-checked before use, and only the release of confirm leaves the title;
    // the press itself is ignored.
    if (input && !input->pressed && input->control == kDzControlConfirm) {
        leaveTitle();
    }
}

// Any mouse button's release leaves the title, and the event itself is not inspected.
void dzTitleScreen::onMouseUp(engine::Event*)
{
    leaveTitle();
}

void dzTitleScreen::leaveTitle()
{
    if (!titleMovie) {
        goToMainMenu();
        return;
    }
    titleMovie->getLWF()->gotoAndPlayMovie("_root", 2);
    // This is skipped while the handle still holds its initial -1.
    if (titleSoundHandle != -1) {
        dzAudioManager::getInstance()->triggerCue(titleSoundHandle, "keyOff");
    }
}

void dzTitleScreen::goToMainMenu()
{
    // A second raise (a movie that comes by the event again, or input during
    // the exit) must not start a second change while the fade runs.
    if (_mainMenuStarted) {
        return;
    }
    // The flag takes the result of dzShowMainMenu, so a menu that could not be built leaves it
    // false and a later event may try again.
    _mainMenuStarted = dzShowMainMenu(dzSceneTransition::Fade, kMainMenuFadeSeconds);
}
