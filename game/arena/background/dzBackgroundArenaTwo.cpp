/*
 * Builds arena two's scenery on top of the base crowd. init stacks the layers back to front: three
 * cloud strips, one long stand, four short stands from a table, four light rays that fade in a
 * loop, and a stilts image picked by the campaign challenge. Every moving part runs its own
 * actions, so there is no update and no reaction to carriers.
 */
#include "game/arena/background/dzBackgroundArenaTwo.h"

#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/background/QuadraticBezier.h"
#include "game/arena/background/dzLoopingSprite.h"
#include "game/arena/dzArenaServices.h"

namespace {

constexpr int kSkyZ = -2;
// Out of 255, so the blue strip shows only faintly over the dark yellow one.
constexpr uint8_t kBlueCloudOpacity = 60;

// The four short stands: their curves' x from, via, to and their height.
struct ShortStand {
    float from;
    float via;
    float to;
    float y;
};

// Two stands sit at height 271 and two at 44, one on the left and one on the right of each pair.
// All are straight, because each curve's three points share y.
constexpr ShortStand kShortStands[] = {
    { 96.0f, 120.0f, 183.0f, 271.0f },
    { 304.0f, 340.0f, 388.0f, 271.0f },
    { 96.0f, 120.0f, 183.0f, 44.0f },
    { 304.0f, 340.0f, 388.0f, 44.0f },
};

} // namespace

dzBackgroundArenaTwo* dzBackgroundArenaTwo::create()
{
    auto* background = new dzBackgroundArenaTwo();
    if (!background->init()) {
        delete background;
        return nullptr;
    }
    background->autorelease();
    return background;
}

dzBackgroundArenaTwo::~dzBackgroundArenaTwo() = default;

bool dzBackgroundArenaTwo::init()
{
    if (!initBase(kSheet)) {
        return false;
    }
    // Every stand here uses this offset, so curve x 0..480 maps onto the window's -240..240.
    const engine::Vec2 rowOffset(-240.0f, -150.0f);
    addLayer("TVL_arena_two_sky.png", engine::Vec2(0.0f, 0.0f), kSkyZ, true);
    addLoopingLayer("TVL_level2_clouds_yellow_dark.png", -160.0f, 50.0f, true);
    if (dzLoopingSprite* blue = addLoopingLayer("TVL_level2_clouds_blue.png", -160.0f, 50.0f, true)) {
        blue->setOpacity(kBlueCloudOpacity);
    }
    addLoopingLayer("TVL_level2_clouds_yellow_light.png", -211.0f, 50.0f, false);
    addAudienceRow(rowOffset,
        QuadraticBezier(engine::Vec2(0.0f, 80.0f), engine::Vec2(240.0f, 40.0f), engine::Vec2(480.0f, 80.0f)),
        70);
    addLayer("TVL_arena_two_roof.png", engine::Vec2(0.0f, 0.0f), 0, true);
    addLightRay("TVL_level2_lightray.png", engine::Vec2(32.0f, 86.0f));
    addLightRay("TVL_level2_lightray.png", engine::Vec2(144.0f, 85.0f));
    addLightRay("TVL_level2_lightray2.png", engine::Vec2(-155.0f, 72.0f));
    addLightRay("TVL_level2_lightray2.png", engine::Vec2(-5.0f, 80.0f));
    addLayer("TVL_arena_two_poles.png", engine::Vec2(0.0f, 0.0f), 0, true);
    for (const ShortStand& stand : kShortStands) {
        addAudienceRow(rowOffset,
            QuadraticBezier(engine::Vec2(stand.from, stand.y), engine::Vec2(stand.via, stand.y),
                engine::Vec2(stand.to, stand.y)),
            10);
    }
    addLayer("TVL_level2_griddles.png", engine::Vec2(0.0f, 0.0f), 0, true);
    addLayer("TVL_arena_two_haze.png", engine::Vec2(0.0f, 0.0f), 0, true);
    // Campaign challenges 7 and 3 get their own centred stilts; every other round gets the
    // standard stilts lowered to y -64.
    switch (campaignChallengeNumber()) {
    case 7:
        addLayer("TVL_arena_two_challenge_17_stilts.png", engine::Vec2(0.0f, 0.0f), 0, true);
        break;
    case 3:
        addLayer("TVL_arena_two_challenge_13_stilts.png", engine::Vec2(0.0f, 0.0f), 0, true);
        break;
    default:
        addLayer("TVL_level2_stilts.png", engine::Vec2(0.0f, -64.0f), 0, true);
        break;
    }
    addLayer("TVL_arena_two_rails.png", engine::Vec2(0.0f, 0.0f), 0, true);
    return true;
}

void dzBackgroundArenaTwo::addLightRay(const char* frameName, const engine::Vec2& position)
{
    engine::Sprite* ray = addLayer(frameName, position, 0, true);
    dzArenaServices& services = dzArenaServices::get();
    // Each direction takes 4 + random() % 4 seconds, 4 to 7, drawn once per ray; a draw of 10
    // gives 6 s. The draws happen even when the frame is missing.
    const auto fadeIn = static_cast<float>(4 + services.random() % 4);
    const auto fadeOut = static_cast<float>(4 + services.random() % 4);
    if (ray) {
        // Each loop fades to 0 first and then back to 255.
        ray->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(fadeOut, 0), engine::FadeTo::create(fadeIn, 255), nullptr)));
    }
}
