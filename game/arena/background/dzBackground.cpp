#include "game/arena/background/dzBackground.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/audience/dzAudience.h"
#include "game/arena/dzArenaServices.h"

namespace {

constexpr const char* kFireworkFrame = "TVL_fireworks_01.png";
constexpr int kFireworksZ = -1;

} // namespace

dzBackground* dzBackground::create()
{
    auto* background = new dzBackground();
    if (!background->init()) {
        delete background;
        return nullptr;
    }
    background->autorelease();
    return background;
}

dzBackground::~dzBackground()
{
    if (fireworksLoaded) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kFireworksSheet);
    }
}

bool dzBackground::init()
{
    if (!Node::init()) {
        return false;
    }
    audience = dzAudience::create();
    if (audience) {
        addChild(audience);
    }
    setScale(2.0f);
    return true;
}

void dzBackground::onEnter()
{
    Node::onEnter();
    if (audience) {
        audience->start();
    }
    barrelGrabbedListener = engine::EventListenerCustom::create(
        "event_barrel_grabbed", [this](engine::EventCustom* event) { onBarrelGrabbed(event); });
    cartArrivedListener = engine::EventListenerCustom::create(
        "event_cart_object_arrived", [this](engine::EventCustom* event) { onCartObjectArrived(event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(barrelGrabbedListener, this);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(cartArrivedListener, this);
}

void dzBackground::onExit()
{
    for (engine::EventListenerCustom** listener : { &barrelGrabbedListener, &cartArrivedListener }) {
        if (*listener) {
            getEventDispatcher()->removeEventListener(*listener);
            *listener = nullptr;
        }
    }
    Node::onExit();
}

void dzBackground::update(float /*dt*/) { }

void dzBackground::barrelGrabbedHook() { }

void dzBackground::spinTopGears(float /*duration*/, bool /*reverse*/) { }

void dzBackground::spinBottomGears(float /*duration*/, bool /*reverse*/) { }

void dzBackground::setAudienceFill(float fill)
{
    if (audience != nullptr) {
        audience->setFill(fill);
    }
}

void dzBackground::playFireworks()
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (!fireworksLoaded) {
        frames->addSpriteFramesWithFile(kFireworksSheet);
        fireworksLoaded = true;
    }
    dzArenaServices& services = dzArenaServices::get();
    if (frames->getSpriteFrameByName(kFireworkFrame)) {
        engine::Sprite* burst = engine::Sprite::createWithSpriteFrameName(kFireworkFrame);
        burst->getTexture()->setAliasTexParameters();
        const int y = services.random() % 160;
        const int x = services.random() % 480 - 240;
        burst->setPosition(static_cast<float>(x), static_cast<float>(y));
        addChild(burst, kFireworksZ);
        static const engine::Color3B tints[] = { { 158, 67, 59 }, { 247, 245, 234 }, { 42, 42, 145 } };
        burst->setColor(tints[services.random() % 3]);
        services.playAnimation(burst, "TVL_fireworks", false, engine::Action::INVALID_TAG, true, 0.0f);
    } else {
        engine::logMessage("dzBackground: no sprite frame '%s'; the fireworks only sound", kFireworkFrame);
    }
    services.playEvent("event:/Other/Fireworks/firework");
    const float delay = 1.0f + static_cast<float>(services.random() % 10) / 10.0f;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([this] { playFireworks(); }), nullptr));
}

void dzBackground::onCartObjectArrived(engine::EventCustom* /*event*/) { }

void dzBackground::onBarrelGrabbed(engine::EventCustom* /*event*/) { }
