/*
 * Builds arena three's scenery on top of the base crowd. init stacks the layers back to front,
 * including four strips cut from one cloud frame at different heights, speeds and directions,
 * three straight stands each paired with a pole, and two rides. Each ride repeats its animation
 * after a pause drawn once in addRide. Nothing here reacts to carriers or needs an update.
 */
#include "game/arena/background/dzBackgroundArenaThree.h"

#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/background/QuadraticBezier.h"
#include "game/arena/background/dzSceneryParts.h"
#include "game/arena/dzArenaServices.h"

namespace {

constexpr const char* kOwner = "dzBackgroundArenaThree";
constexpr int kSkyZ = -2;
constexpr int32_t kStandPlaces = 20;
// Shared by the glow and the final overlay, out of 255.
constexpr uint8_t kOverlayOpacity = 90;
constexpr const char* kClouds = "TVL_level3_clouds_back.png";

// All three control points share y, so the stand lies on a straight horizontal line from the first
// x to the last.
QuadraticBezier level(float from, float via, float to, float y)
{
    return QuadraticBezier(engine::Vec2(from, y), engine::Vec2(via, y), engine::Vec2(to, y));
}

} // namespace

dzBackgroundArenaThree* dzBackgroundArenaThree::create()
{
    auto* background = new dzBackgroundArenaThree();
    if (!background->init()) {
        delete background;
        return nullptr;
    }
    background->autorelease();
    return background;
}

dzBackgroundArenaThree::~dzBackgroundArenaThree() = default;

bool dzBackgroundArenaThree::init()
{
    if (!initBase(kSheet)) {
        return false;
    }
    addLayer("TVL_level3_bg.png", engine::Vec2(0.0f, 0.0f), kSkyZ, true);
    addLayer("TVL_level3_mountain.png", engine::Vec2(92.0f, -35.0f), kSkyZ);
    addLayer("TVL_level3_mountain_cloud1.png", engine::Vec2(99.0f, -76.0f));
    addLayer("TVL_level3_mountain_cloud2.png", engine::Vec2(95.0f, -59.0f));
    addLayer("TVL_level3_mountain_cloud3.png", engine::Vec2(103.0f, -48.0f));
    // The same cloud frame slides left every 72 s and right every 50 s at one height, so the two
    // copies drift past each other.
    addLoopingLayer(kClouds, -160.0f, 72.0f, true);
    addLoopingLayer(kClouds, -160.0f, 50.0f, false);

    // With the (-240, -168) offset, the curve from (65, 243) to (145, 243) lands between x -175
    // and -95 at y 75.
    addAudienceRow(engine::Vec2(-240.0f, -168.0f), level(65.0f, 104.0f, 145.0f, 243.0f), kStandPlaces);
    addPole(engine::Vec2(-137.0f, -210.0f));
    addRide("TVL_background_pillar_climber_01.png", engine::Vec2(-130.0f, -25.0f),
        "TVL_background_three_pillar_climber", 200, 300);
    addRide("TVL_arena3_rollercoaster_01.png", engine::Vec2(78.0f, -64.0f),
        "TVL_background_three_rollercoaster", 200, 600);
    addAudienceRow(engine::Vec2(-240.0f, -150.0f), level(205.0f, 240.0f, 285.0f, 276.0f), kStandPlaces);
    addPole(engine::Vec2(0.0f, -160.0f));
    addAudienceRow(engine::Vec2(-240.0f, -168.0f), level(340.0f, 334.0f, 420.0f, 243.0f), kStandPlaces);
    addPole(engine::Vec2(137.0f, -210.0f));
    addLoopingLayer(kClouds, -211.0f, 50.0f, false);

    // Anchored at its bottom centre, so y -160 puts the glow's lower edge on the bottom of the
    // window.
    if (engine::Sprite* glow = addLayer("TVL_level3_glow_overlay.png", engine::Vec2(0.0f, -160.0f))) {
        glow->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        glow->setOpacity(kOverlayOpacity);
    }
    // Campaign challenges 4 and 8 replace the poles with their own stilts image; every other round
    // keeps the poles.
    switch (campaignChallengeNumber()) {
    case 4:
        addLayer("TVL_arena_three_challenge_24_stilts.png", engine::Vec2(0.0f, 0.0f), 0, true);
        break;
    case 8:
        addLayer("TVL_arena_three_challenge_28_stilts.png", engine::Vec2(0.0f, 0.0f), 0, true);
        break;
    default:
        if (engine::Sprite* poles = addLayer("TVL_level3_poles.png", engine::Vec2(0.0f, -160.0f))) {
            poles->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        }
        break;
    }
    addLoopingLayer(kClouds, -235.0f, 20.0f, true);
    addLayer("TVL_level3_sun_effect.png", engine::Vec2(-88.0f, -84.0f));
    addLoopingLayer("TVL_level3_mist_1.png", -160.0f, 50.0f, true);
    addLoopingLayer("TVL_level3_mist_2.png", -160.0f, 50.0f, false);
    if (engine::Sprite* overlay = addLayer("TVL_level3_overlay.png", engine::Vec2(0.0f, 0.0f))) {
        overlay->setOpacity(kOverlayOpacity);
    }
    addLayer("TVL_rails.png", engine::Vec2(0.0f, 0.0f), 0, true);
    return true;
}

void dzBackgroundArenaThree::addPole(const engine::Vec2& position)
{
    // Anchored at its bottom centre, so the given y is where the pole's foot stands.
    if (engine::Sprite* pole = addLayer("TVL_level3_audience_pole.png", position)) {
        pole->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    }
}

void dzBackgroundArenaThree::addRide(
    const char* frameName, const engine::Vec2& position, const char* animation, int minimum, int maximum)
{
    engine::Sprite* ride = addLayer(frameName, position);
    // random() % (maximum - minimum + 1) covers the whole range in hundredths. For 200 and 600, a
    // draw of 1234 gives 200 + 1234 % 401 = 231, so 2.31 s.
    const auto pause
        = static_cast<float>(minimum + dzArenaServices::get().random() % (maximum - minimum + 1)) / 100.0f;
    // The animation is requested only when the sprite exists, and only an ActionInterval is used;
    // anything else leaves the ride still.
    auto* pass
        = dynamic_cast<engine::ActionInterval*>(ride ? dzSceneryAnimation(kOwner, animation) : nullptr);
    if (pass) {
        ride->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(pause), pass, nullptr)));
    }
}
