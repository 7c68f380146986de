/*
 * Builds a flock as a node holding a grid of flapping bird sprites and moves it across the window
 * again and again. init lays out the grid, sizes the node from it and places the flock. flyAcross
 * then hides a random part of the birds, slides the flock right past the edge, and calls itself
 * when the slide ends. firstFlight lets the first crossing start from init's position.
 */
#include "game/arena/background/dzBird.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/background/dzSceneryParts.h"
#include "game/arena/dzArenaServices.h"

namespace {

constexpr const char* kOwner = "dzBird";
constexpr const char* kBirdFrame = "TVL_birds_01.png";
constexpr const char* kFlapAnimation = "TVL_bird_fly";
// Half the width of the 960-point window in background units.
constexpr float kHalfWidth = 240.0f;
// Room kept between the flock and the window's edges.
constexpr float kMargin = 10.0f;

} // namespace

dzBird* dzBird::create()
{
    auto* flock = new dzBird();
    if (!flock->init()) {
        delete flock;
        return nullptr;
    }
    flock->autorelease();
    return flock;
}

dzBird::~dzBird() = default;

bool dzBird::init()
{
    if (!Node::init()) {
        return false;
    }
    dzArenaServices& services = dzArenaServices::get();
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kBirdFrame);
    if (frame) {
        auto* flap = dynamic_cast<engine::ActionInterval*>(dzSceneryAnimation(kOwner, kFlapAnimation));
        // The cell is the untrimmed bird with some air around it.
        const auto cellWidth = static_cast<float>(static_cast<int>(frame->getOriginalSize().width + 10.0f));
        const auto cellHeight = static_cast<float>(static_cast<int>(frame->getOriginalSize().height + 10.0f));
        setContentSize(engine::Size(kColumns * cellWidth, kRows * cellHeight));
        for (int column = 0; column < kColumns; ++column) {
            for (int row = 0; row < kRows; ++row) {
                // Each bird gets its own clone of the flap animation.
                engine::Sprite* bird = dzScenerySprite(kOwner, kBirdFrame, true);
                if (flap) {
                    bird->runAction(engine::RepeatForever::create(flap->clone()));
                }
                // Each bird is nudged by -5 to 4 units on each axis so that the grid looks uneven.
                const int dx = services.random() % 10 - 5;
                const int dy = services.random() % 10 - 5;
                bird->setPosition(
                    -3.0f * cellWidth + static_cast<float>(column) * cellWidth + static_cast<float>(dx),
                    -1.5f * cellHeight + static_cast<float>(row) * cellHeight + static_cast<float>(dy));
                addChild(bird);
            }
        }
    } else {
        engine::logMessage("%s: no sprite frame '%s'; the flock flies without birds", kOwner, kBirdFrame);
    }
    // The first position is x -240 to -1 and y 0 to 29, already inside the window's left half.
    const int y = services.random() % 30;
    const int x = services.random() % 240 - 240;
    setPosition(static_cast<float>(x), static_cast<float>(y));
    firstFlight = true;
    flyAcross();
    return true;
}

void dzBird::flyAcross()
{
    dzArenaServices& services = dzArenaServices::get();
    for (engine::Node* bird : getChildren()) {
        // Roughly half the birds show on each crossing, chosen afresh every time.
        bird->setVisible(services.random() % 2 == 0);
    }
    const float width = getContentSize().width;
    if (!firstFlight) {
        // After the first crossing, the flock restarts fully off the left edge, 10 units clear of
        // it.
        setPosition(-kHalfWidth - width - kMargin, static_cast<float>(services.random() % 30));
    }
    // Example: width 200 and x -450 give a distance of 690 and a move of 100 + 690 + 10 = 800,
    // which ends at x 350.
    const auto distance = static_cast<float>(static_cast<int>(kHalfWidth - getPositionX()));
    // Each crossing takes 30 to 49 s, drawn anew every time.
    const auto duration = static_cast<float>(30 + services.random() % 20);
    runAction(engine::Sequence::create(
        engine::MoveBy::create(duration, engine::Vec2(width * 0.5f + distance + kMargin, 0.0f)),
        engine::CallFunc::create([this] { flyAcross(); }), nullptr));
    firstFlight = false;
}
