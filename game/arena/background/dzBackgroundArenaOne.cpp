/*
 * Builds arena one's scenery on top of the base crowd and keeps its moving parts going. init adds
 * the layers back to front and keeps pointers to the wheel, the balloon and the four gear sprites.
 * It also starts the self-running animations: clouds, airplane, birds and flags. update steps the
 * wheel and the balloon by hand, and cart arrivals turn one pair of gears through spinPair, which
 * stops a pair's actions before starting a new turn.
 */
#include "game/arena/background/dzBackgroundArenaOne.h"

#include "engine/events/EventCustom.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/RotateBy.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/background/QuadraticBezier.h"
#include "game/arena/background/dzBalloonBg.h"
#include "game/arena/background/dzBird.h"
#include "game/arena/background/dzPherrisWheel.h"
#include "game/arena/background/dzSceneryParts.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/traps/dzTrap.h"

namespace {

// Owner name passed to the scenery helpers along with each frame or animation.
constexpr const char* kOwner = "dzBackgroundArenaOne";
constexpr int kSkyZ = -2;
constexpr int32_t kRowPlaces = 75;
// The campaign challenge that swaps in its own stilts image.
constexpr int32_t kStiltsChallenge = 9;

// The plane crosses from x 270 to -270 in 10 s at a random height.
constexpr float kPlaneStartX = 270.0f;
constexpr float kPlaneTravel = -540.0f;
constexpr float kPlaneCrossing = 10.0f;

struct Flag {
    bool yellow;
    engine::Vec2 position;
};

// Left to right, yellow and green in turn.
constexpr Flag kFlags[] = {
    { true, { -181.0f, -59.0f } },
    { false, { -133.0f, -75.0f } },
    { true, { -83.0f, -86.0f } },
    { false, { -27.0f, -96.0f } },
    { true, { 22.0f, -96.0f } },
    { false, { 80.0f, -91.0f } },
    { true, { 121.0f, -79.0f } },
    { false, { 166.0f, -64.0f } },
};

// Heights run from 100 to 139; a draw of 57 gives 117. This is called again before every crossing.
float planeHeight()
{
    return static_cast<float>(100 + dzArenaServices::get().random() % 40);
}

} // namespace

dzBackgroundArenaOne* dzBackgroundArenaOne::create()
{
    auto* background = new dzBackgroundArenaOne();
    if (!background->init()) {
        delete background;
        return nullptr;
    }
    background->autorelease();
    return background;
}

dzBackgroundArenaOne::~dzBackgroundArenaOne() = default;

bool dzBackgroundArenaOne::init()
{
    if (!initBase(kSheet)) {
        return false;
    }
    // The sky sits at z -2, behind every child added at the default z of 0.
    addLayer("TVL_arena_one_sky.png", engine::Vec2(0.0f, 0.0f), kSkyZ);
    addLoopingLayer("TVL_arena_one_clouds.png", -228.0f, 50.0f, true);

    // The balloon and the wheel are kept in fields because update steps them. Either stays null if
    // its frame is missing.
    balloon = dzBalloonBg::create();
    if (balloon) {
        balloon->setPosition(-100.0f, -70.0f);
        addChild(balloon);
    }
    addAirplane();
    if (dzBird* flock = dzBird::create()) {
        addChild(flock);
    }
    wheel = dzPherrisWheel::create();
    if (wheel) {
        wheel->setPosition(209.0f, -26.0f);
        addChild(wheel);
    }

    // Each flag is a pixel-filtered sprite plus the looping wave animation for its colour.
    for (const Flag& flag : kFlags) {
        engine::Sprite* sprite = addLayer(
            flag.yellow ? "TVL_Flag_Yellow_Day01.png" : "TVL_Flag_Green_Day02.png", flag.position, 0, true);
        dzSceneryLoop(kOwner, sprite,
            flag.yellow ? "TVL_background_one_yellow_flag_ani" : "TVL_background_one_green_flag_ani");
    }

    addLayer("TVL_arena_one_haze_01.png", engine::Vec2(0.0f, -49.0f), 0, true);
    // Crowd rows are interleaved with the haze and row images in adding order. Both rows use the
    // offset (-240, -150), so the first curve's start (-5, 120) lands at (-245, -30).
    addAudienceRow(engine::Vec2(-240.0f, -150.0f),
        QuadraticBezier(
            engine::Vec2(-5.0f, 120.0f), engine::Vec2(239.5f, 45.0f), engine::Vec2(485.0f, 121.0f)),
        kRowPlaces);
    addLayer("TVL_arena_one_row_01.png", engine::Vec2(0.0f, -97.0f), 0, true);
    addAudienceRow(engine::Vec2(-240.0f, -150.0f),
        QuadraticBezier(engine::Vec2(-6.5f, 57.0f), engine::Vec2(254.0f, 10.5f), engine::Vec2(485.0f, 58.5f)),
        kRowPlaces);
    addLayer("TVL_arena_one_row_02.png", engine::Vec2(0.0f, -145.0f), 0, true);

    // The four corner gears are kept so that spinTopGears and spinBottomGears can turn them.
    gearTopLeft = addLayer("TVL_gear.png", engine::Vec2(-240.0f, 160.0f), 0, true);
    gearTopRight = addLayer("TVL_gear.png", engine::Vec2(240.0f, 160.0f), 0, true);
    gearBottomLeft = addLayer("TVL_gear.png", engine::Vec2(-240.0f, -160.0f), 0, true);
    gearBottomRight = addLayer("TVL_gear.png", engine::Vec2(240.0f, -160.0f), 0, true);

    // An opacity of 38 out of 255 leaves this haze faint.
    if (engine::Sprite* haze = addLayer("TVL_arena_one_haze_02.png", engine::Vec2(0.0f, 0.0f), 0, true)) {
        haze->setOpacity(38);
    }
    // Campaign challenge 9 gets its own stilts; every other round, campaign or not, gets the
    // standard ones.
    addLayer(campaignChallengeNumber() == kStiltsChallenge ? "TVL_arena_one_challenge_9_stilts.png"
                                                           : "TVL_arena_one_stilts.png",
        engine::Vec2(0.0f, 0.0f), 0, true);
    addLayer("TVL_arena_one_rails.png", engine::Vec2(0.0f, 0.0f), 0, true);
    return true;
}

void dzBackgroundArenaOne::addAirplane()
{
    engine::Sprite* plane
        = addLayer("TVL_background_airplane_01.png", engine::Vec2(kPlaneStartX, planeHeight()));
    if (!plane) {
        return;
    }
    dzSceneryLoop(kOwner, plane, "TVL_background_one_airplane");
    // The pause at the right between crossings, 3.0 to 6.8 s, drawn once.
    const float pause = static_cast<float>(dzArenaServices::get().random() % 20) / 5.0f + 3.0f;
    // One cycle is a 10 s slide of 540 units from x 270 to -270, a jump back to x 270 at a new
    // height, then the pause.
    plane->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(kPlaneCrossing, engine::Vec2(kPlaneTravel, 0.0f)),
            engine::CallFunc::create([plane] { plane->setPosition(kPlaneStartX, planeHeight()); }),
            engine::DelayTime::create(pause), nullptr)));
}

void dzBackgroundArenaOne::update(float dt)
{
    // Both are stepped here because neither schedules its own update.
    if (wheel) {
        wheel->update(dt);
    }
    if (balloon) {
        balloon->update(dt);
    }
}

void dzBackgroundArenaOne::spinPair(
    engine::Sprite* first, float firstSign, engine::Sprite* second, float duration)
{
    // Example: a cart arrival's 0.5 s at 180 degrees per second gives 90 degrees for the first
    // gear and -90 for the second, so the pair turns in opposite directions.
    const float turn = duration * kGearRate * firstSign;
    // Stopping every action on both gears first lets a new turn replace one still in progress
    // rather than add to it. Either sprite may be null.
    if (first) {
        first->stopAllActions();
    }
    if (second) {
        second->stopAllActions();
    }
    if (first) {
        first->runAction(engine::RotateBy::create(duration, turn));
    }
    if (second) {
        second->runAction(engine::RotateBy::create(duration, -turn));
    }
}

void dzBackgroundArenaOne::spinTopGears(float duration, bool reverse)
{
    spinPair(gearTopLeft, reverse ? -1.0f : 1.0f, gearTopRight, duration);
}

void dzBackgroundArenaOne::spinBottomGears(float duration, bool reverse)
{
    // The bottom pair's default sign is the opposite of the top pair's.
    spinPair(gearBottomLeft, reverse ? 1.0f : -1.0f, gearBottomRight, duration);
}

void dzBackgroundArenaOne::onCartObjectArrived(engine::EventCustom* event)
{
    // The event's user data is taken as a node. A null event, or anything that is not a dzTrap, is
    // ignored.
    auto* carrier = dynamic_cast<dzTrap*>(static_cast<engine::Node*>(event ? event->getUserData() : nullptr));
    if (!carrier) {
        return;
    }
    // The carrier's rail picks which pair turns, and arrivals never turn the gears in reverse.
    if (carrier->isOnBottomRail()) {
        spinBottomGears(kGearTurnDuration, false);
    } else {
        spinTopGears(kGearTurnDuration, false);
    }
}

void dzBackgroundArenaOne::onBarrelGrabbed(engine::EventCustom* /*event*/)
{
    // Forwards to the hook, which the base class leaves empty.
    barrelGrabbedHook();
}
