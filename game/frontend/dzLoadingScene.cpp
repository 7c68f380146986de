/*
 * Runs the start-up sequence of the first screen. init shows the title picture and a turning
 * indicator and schedules loadAssets half a second later. loadAssets registers the game's assets
 * and services, then starts every sound bank loading with a callback. onBanksLoaded swaps the
 * picture for the splash movie, whose end update detects frame by frame. banksLoaded and
 * splashFinished together gate onSplashFinished, so the title comes only once both hold.
 */
#include "game/frontend/dzLoadingScene.h"

#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/LWFNode.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/RotateBy.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/registry/dzAssetRegistration.h"
#include "game/frontend/dzFrontEndBoards.h"
#include "game/frontend/dzSceneChange.h"
#include "game/frontend/dzTitleScreen.h"
#include "game/round/dzGameScene.h"
#include "game/ui/dzFittedMovie.h"
#include "game/ui/widgets/dzWidgetLook.h"

dzLoadingScene* dzLoadingScene::create()
{
    auto* layer = new dzLoadingScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

dzLoadingScene::~dzLoadingScene()
{
    // Only a callback still pending points at this layer; onBanksLoaded withdraws it itself.
    if (_banksRequested && !banksLoaded) {
        dzAudioManager::getInstance()->setBanksLoadedCallback(nullptr);
    }
}

bool dzLoadingScene::init()
{
    if (!initWithColor(engine::Color4B(0, 0, 0, 255))) {
        return false;
    }
    // The sheet must be in the frame cache before addPixelSprite looks up its frames.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    banksLoaded = false;
    splashFinished = false;
    const engine::Size& size = getContentSize();
    titleImage = addPixelSprite("TVL_titlescreen.png", engine::Vec2(size.width / 2, size.height / 2));
    loadingIndicator = addPixelSprite("TVL_loading_indicator.png", engine::Vec2(size.width / 2, 75));
    if (loadingIndicator) {
        // One full turn every 0.8 s, repeated without end.
        loadingIndicator->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.8f, -360.0f)));
    }
    // Actions start when the layer enters the running scene.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kAssetDelay), engine::CallFunc::create([this] { loadAssets(); }), nullptr));
    return true;
}

engine::Sprite* dzLoadingScene::addPixelSprite(const char* frameName, const engine::Vec2& position)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) {
        engine::logMessage(
            "dzLoadingScene: frame '%s' is missing; the loading screen goes without it", frameName);
        return nullptr;
    }
    dzUseNearestFiltering(sprite);
    sprite->setPosition(position);
    sprite->setScale(2.0f);
    addChild(sprite);
    return sprite;
}

void dzLoadingScene::loadAssets()
{
    registerShaderPrograms();
    loadSpriteSheets();
    registerGameAnimations();
    dzGameScene::installServices();
    dzFrontEndBoards::install();
    // Set once registration and installation are done, before any bank starts loading.
    _assetsLoaded = true;
    loadSoundBanks();
}

void dzLoadingScene::loadSoundBanks()
{
    dzAudioManager* audio = dzAudioManager::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* bank : kBankPaths) {
        audio->loadBank(files->fullPathForFilename(bank));
    }
    // Set before the callback is handed over, so the destructor knows one may be pending.
    _banksRequested = true;
    audio->setBanksLoadedCallback([this] { onBanksLoaded(); });
}

void dzLoadingScene::onBanksLoaded()
{
    dzAudioManager* audio = dzAudioManager::getInstance();
    // Withdrawn first, so from here on the manager holds no pointer to this layer.
    audio->setBanksLoadedCallback(nullptr);
    if (titleImage) {
        titleImage->setVisible(false);
    }
    if (loadingIndicator) {
        loadingIndicator->setVisible(false);
    }
    splashMovie = addSplashMovie();
    if (splashMovie) {
        audio->playLoop(kSplashSound);
        // update watches the movie's frames only when there is a movie.
        scheduleUpdate();
    }
    // Must be set before onSplashFinished, which leaves only when it is true.
    banksLoaded = true;
    // A missing movie counts as shown, so the title follows at once.
    if (!splashMovie || splashFinished) {
        onSplashFinished();
    }
}

engine::LWFNode* dzLoadingScene::addSplashMovie()
{
    engine::LWFNode* movie = dzAddFittedMovie(this, kSplashMovie, 0);
    if (!movie) {
        engine::logMessage("dzLoadingScene: the splash movie '%s' is missing; it counts as shown", kSplashMovie);
    }
    return movie;
}

void dzLoadingScene::update(float)
{
    const LWF::Movie* root = splashMovie ? splashMovie->getLWF()->rootMovie : nullptr;
    // The movie has ended once the root's current frame reaches its frame count; no movie or no
    // root counts as ended.
    if (root && root->currentFrame < root->totalFrames) {
        return;
    }
    // Unscheduled first, so the end is handled once.
    unscheduleUpdate();
    onSplashFinished();
    if (splashMovie) {
        splashMovie->setVisible(false);
    }
}

void dzLoadingScene::onSplashFinished()
{
    splashFinished = true;
    if (banksLoaded) {
        // Fades to a new title screen over 0.25 s.
        dzChangeScene(dzTitleScreen::create(), dzSceneTransition::Fade, kTitleFadeSeconds, "the title");
    }
}
