/*
 * Builds and runs the scenery node behind a round. createForArena picks an arena subclass, and
 * each subclass calls initBase to load its sheet, make the crowd and scale by 2, then stacks
 * layers with addLayer, addLoopingLayer and addAudienceRow. While the node is on stage it holds
 * two custom-event listeners, created in onEnter and removed in onExit, which route the events to
 * virtual handlers that the arenas override. playFireworks loads its sheet on first use and
 * records that in fireworksLoaded for the destructor; it then keeps itself going through a delayed
 * callback on this node.
 */
#include "game/arena/background/dzBackground.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/dzGameSetup.h"
#include "game/arena/audience/dzAudience.h"
#include "game/arena/audience/dzAudienceStrip.h"
#include "game/arena/background/dzBackgroundArenaOne.h"
#include "game/arena/background/dzBackgroundArenaThree.h"
#include "game/arena/background/dzBackgroundArenaTwo.h"
#include "game/arena/background/dzLoopingSprite.h"
#include "game/arena/background/dzSceneryParts.h"
#include "game/arena/dzArenaServices.h"

namespace {

constexpr const char* kFireworkFrame = "TVL_fireworks_01.png";
constexpr int kFireworksZ = -1;
// The left edge of the 960-point window in background units.
constexpr float kLeftEdge = -240.0f;

} // namespace

// Two-step construction: a failed init deletes the object, and a successful one is autoreleased
// before it is returned.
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

dzBackground* dzBackground::createForArena(int32_t arena)
{
    // Arena indices 0 to 2 select a subclass. Any other value, negative ones included, falls back
    // to the plain background, which holds only the crowd.
    switch (arena) {
    case 0:
        return dzBackgroundArenaOne::create();
    case 1:
        return dzBackgroundArenaTwo::create();
    case 2:
        return dzBackgroundArenaThree::create();
    default:
        return create();
    }
}

dzBackground::~dzBackground()
{
    // Only the fireworks sheet is dropped here, and only if playFireworks added it; the arena
    // sheets loaded by initBase stay in the cache.
    if (fireworksLoaded) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kFireworksSheet);
    }
}

bool dzBackground::init()
{
    return initBase(nullptr);
}

bool dzBackground::initBase(const char* sheet)
{
    // The sheet goes into the frame cache before anything else, so every frame a subclass asks for
    // afterwards can be found. If Node::init then fails, the sheet stays loaded.
    if (sheet) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    if (!Node::init()) {
        return false;
    }
    // The crowd is the first child added, ahead of any scenery. A null crowd is tolerated, and
    // every later use checks for it.
    audience = dzAudience::create();
    if (audience) {
        addChild(audience);
    }
    // Scale 2 makes 480 units span the 960-point window, which gives the -240..240 coordinates
    // used throughout.
    setScale(2.0f);
    return true;
}

engine::Sprite* dzBackground::addLayer(
    const std::string& frameName, const engine::Vec2& position, int z, bool pixelFiltering)
{
    // A missing frame yields null; the caller gets null back and nothing is added.
    engine::Sprite* layer = dzScenerySprite("dzBackground", frameName, pixelFiltering);
    if (layer) {
        layer->setPosition(position);
        addChild(layer, z);
    }
    return layer;
}

dzLoopingSprite* dzBackground::addLoopingLayer(const std::string& frameName, float y, float period, bool leftward)
{
    dzLoopingSprite* strip = dzLoopingSprite::create(frameName);
    if (!strip) {
        return nullptr;
    }
    // Worked example with a 300-unit tile: leftward runs from x -240 to -540, then the zero-length
    // MoveTo snaps back to -240. Rightward runs from -540 to -240 and snaps back to -540. The jump
    // is exactly one tile width, and period is the time one width takes.
    const engine::Vec2 home(kLeftEdge, y);
    const engine::Vec2 away(kLeftEdge - strip->tileWidth(), y);
    const engine::Vec2& from = leftward ? home : away;
    const engine::Vec2& to = leftward ? away : home;
    strip->setPosition(from);
    addChild(strip);
    strip->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(period, to), engine::MoveTo::create(0.0f, from), nullptr)));
    return strip;
}

void dzBackground::addAudienceRow(const engine::Vec2& position, const QuadraticBezier& curve, int32_t count)
{
    // A row is kept only when both the strip and the crowd exist, because the row is drawn as a
    // child of this node but driven through the crowd's addStrip.
    dzAudienceStrip* row = dzAudienceStrip::create(curve, count);
    if (!row || !audience) {
        engine::logMessage("dzBackground: an audience row cannot be made; that row is left out");
        return;
    }
    row->setPosition(position);
    addChild(row);
    audience->addStrip(row);
}

int32_t dzBackground::campaignChallengeNumber()
{
    // Reads the global round setup. Outside campaign mode, or when the parameters have no
    // challengeNum entry, the answer is 0.
    if (currentGameSetup.gameMode != kDzGameModeCampaign) {
        return 0;
    }
    const auto found = currentGameSetup.params.find("challengeNum");
    return found == currentGameSetup.params.end() ? 0 : found->second.asInt();
}

void dzBackground::onEnter()
{
    Node::onEnter();
    if (audience) {
        audience->start();
    }
    // Fresh listeners are built on every entry because onExit removes them and sets them to null,
    // so re-entering never registers twice. The lambdas call virtual handlers, so arenas receive
    // the events by overriding them.
    barrelGrabbedListener = engine::EventListenerCustom::create(
        "event_barrel_grabbed", [this](engine::EventCustom* event) { onBarrelGrabbed(event); });
    cartArrivedListener = engine::EventListenerCustom::create(
        "event_cart_object_arrived", [this](engine::EventCustom* event) { onCartObjectArrived(event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(barrelGrabbedListener, this);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(cartArrivedListener, this);
}

void dzBackground::onExit()
{
    // Both listeners are removed before Node::onExit and reset to null, so a second onExit with no
    // onEnter between them does nothing.
    for (engine::EventListenerCustom** listener : { &barrelGrabbedListener, &cartArrivedListener }) {
        if (*listener) {
            getEventDispatcher()->removeEventListener(*listener);
            *listener = nullptr;
        }
    }
    Node::onExit();
}

// Defaults for the plain background, which has no stepped parts, gears or event reactions.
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
    // The sheet is added on the first call only; fireworksLoaded tells the destructor to remove it
    // again.
    if (!fireworksLoaded) {
        frames->addSpriteFramesWithFile(kFireworksSheet);
        fireworksLoaded = true;
    }
    dzArenaServices& services = dzArenaServices::get();
    // Without the frame no burst is drawn, but the sound and the next scheduled burst still
    // happen.
    if (frames->getSpriteFrameByName(kFireworkFrame)) {
        engine::Sprite* burst = engine::Sprite::createWithSpriteFrameName(kFireworkFrame);
        burst->getTexture()->setAliasTexParameters();
        // Example: draws of 500 and 700 give y = 500 % 160 = 20 and x = 700 % 480 - 240 = -20.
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
    // The next burst follows after 1.0 s plus a tenth of random() % 10; a draw of 37 gives 1.7 s.
    // The callback runs as an action on this node, so the chain lasts as long as this node's
    // actions run.
    const float delay = 1.0f + static_cast<float>(services.random() % 10) / 10.0f;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([this] { playFireworks(); }), nullptr));
}

void dzBackground::onCartObjectArrived(engine::EventCustom* /*event*/) { }

void dzBackground::onBarrelGrabbed(engine::EventCustom* /*event*/) { }
