#include "game/frontend/dzLoadingScene.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/RotateBy.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/dzGameSetup.h"
#include "game/app/registry/dzAssetRegistration.h"
#include "game/frontend/dzFrontEndBoards.h"
#include "game/round/dzGameScene.h"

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
    if (_banksRequested && !_banksLoaded) {
        dzAudioManager::getInstance()->setBanksLoadedCallback(nullptr);
    }
}

bool dzLoadingScene::init()
{
    if (!initWithColor(engine::Color4B(0, 0, 0, 255))) {
        return false;
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "spritesheets/menu/TVL_menu_titlescreen.plist");
    const engine::Size& size = getContentSize();
    _titleImage = addPixelSprite("TVL_titlescreen.png", engine::Vec2(size.width / 2, size.height / 2));
    _loadingIndicator = addPixelSprite("TVL_loading_indicator.png", engine::Vec2(size.width / 2, 75));
    if (_loadingIndicator) {
        _loadingIndicator->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.8f, -360.0f)));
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
    if (engine::Texture2D* texture = sprite->getTexture()) {
        texture->setAliasTexParameters();
    }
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
    _banksRequested = true;
    audio->setBanksLoadedCallback([this] { onBanksLoaded(); });
}

void dzLoadingScene::onBanksLoaded()
{
    _banksLoaded = true;
    dzAudioManager::getInstance()->setBanksLoadedCallback(nullptr);
    engine::logMessage("dzLoadingScene: sound banks loaded");
    startFirstRound();
}

void dzLoadingScene::startFirstRound()
{
    dzGameSetup setup;
    setup.set(0, kDzGameModeArcade, kDzGameSubModeUnknown, "ARCADE_ARENA_ONE", "TVL_level_1.dat",
        "TVL_progression_69.dat", "TVL_config_coin_6.dat");
    setup.makeCurrent();
    engine::Scene* round = dzGameScene::createScene(false);
    if (!round) {
        engine::logMessage("dzLoadingScene: the arcade round cannot start; the loading screen stays");
        return;
    }
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kRoundFadeSeconds, round, engine::Color3B(0, 0, 0)));
}
