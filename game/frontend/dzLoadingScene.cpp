#include "game/frontend/dzLoadingScene.h"

#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/RotateBy.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/registry/dzAssetRegistration.h"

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
}
