/*
 * Raises a simulated water surface across the arena from an invisible carrier, and hangs light
 * rays and splash sprites from its moving surface line. Each update steps the surface first, then
 * moves the splashes and rays to the new column heights, pins the carrier at x 0 and runs the base
 * carrier step. overlaps() puts entities below the flat water level into the water while the
 * carrier is active, and splash() shows a splash only once the level is full. The destructor takes
 * the sprites down, plays the drain sound and sends the removal event with the filler as its data.
 */
#include "game/traps/water/dzTrapCarrierWaterFiller.h"

#include "engine/events/EventDispatcher.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/traps/water/dzWaterSurface.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kBodyFrame = "TVL_waterfiller_body.png";
constexpr const char* kSplashFrame = "TVL_water_splash_01.png";
// Rays are created at y 320; the first updateRays moves each one onto the water line at its x.
constexpr float kRayStartY = 320.0f;
constexpr float kRayFadeSeconds = 2.0f;
// The top of a ray's picture that stays cut off with the water full.
constexpr float kRayTopCut = 15.0f;
// Splashes sit 10 points below the surface height at their x, both when they are created and on
// every later update.
constexpr float kSplashDepth = 10.0f;
// Splash size is the entity's splashSize over 60, clamped to 0.3..1.2. For example, splashSize 30
// gives 0.5, so scale x is 1.0 and scale y is 0.75.
constexpr float kSplashSizeUnit = 60.0f;
constexpr float kSmallestSplash = 0.3f;
constexpr float kLargestSplash = 1.2f;
constexpr uint8_t kSplashOpacity = 155;

} // namespace

// Two-phase creation: a failed init deletes the object at once, and a successful one hands back an
// autoreleased object.
dzTrapCarrierWaterFiller* dzTrapCarrierWaterFiller::create(const dzCarrierSpawnInfo* info)
{
    auto* filler = new dzTrapCarrierWaterFiller();
    if (!filler->initWithSpawnInfo(info)) {
        delete filler;
        return nullptr;
    }
    filler->autorelease();
    return filler;
}

// Splashes are detached before the event goes out, while the bodies and rays are still attached.
// Bodies and rays are null-checked because the arrays start zeroed and init may have stopped
// before filling them.
dzTrapCarrierWaterFiller::~dzTrapCarrierWaterFiller()
{
    for (engine::Sprite* sprite : splashes) {
        sprite->removeFromParent();
    }
    dzArenaServices::get().playEvent("event:/Traps/waterfiller/drain");
    getEventDispatcher()->dispatchCustomEvent("event_cart_waterfiller_removed", this);
    for (engine::Sprite* body : bodies) {
        if (body) {
            body->removeFromParentAndCleanup(true);
        }
    }
    for (engine::Sprite* ray : rays) {
        if (ray) {
            ray->removeFromParent();
        }
    }
    splashes.clear();
}

bool dzTrapCarrierWaterFiller::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    // The empty-pixel frame keeps the carrier's own sprite invisible. Only the base init can make
    // this fail.
    if (!initCarrier("TVL_emptyPixel.png", info)) {
        return false;
    }
    setScale(1.0f);
    width = kWidth;
    // Neither follows nor patrols: the filler keeps its x.
    motion = 3;
    // Both values are read once here. sinkPower is handed to every entity that enters the water.
    fillDuration = getParameter("objectFillDuration");
    sinkPower = getParameter("objectSinkPower");

    // The loop binds by reference so each array slot receives its sprite. Bodies are anchored at
    // bottom centre, and no position is set here.
    for (engine::Sprite*& body : bodies) {
        body = createFrameSprite(kBodyFrame);
        body->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        addChild(body);
    }

    // A missing surface is tolerated: every later use checks it, and waterHeightAt returns 0.
    surface = dzWaterSurface::create();
    if (surface) {
        addChild(surface, 0);
    }

    // Example with every draw equal to 7: frame suffix 7 % 3 + 1 = 2, x 7, scale 7 / 20 + 1.5 =
    // 1.85, delay 7 s. RepeatForever repeats the whole sequence, delay included, so each cycle
    // lasts delay + 4 seconds.
    const std::function<int()>& random = dzArenaServices::get().random;
    for (size_t k = 0; k < rays.size(); ++k) {
        engine::Sprite* ray
            = createFrameSprite("TVL_waterFiller_ray_0" + std::to_string(random() % 3 + 1) + ".png");
        const auto x = static_cast<float>(random() % 960);
        ray->setPosition(x, kRayStartY);
        ray->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
        if (engine::Texture2D* texture = ray->getTexture()) {
            texture->setAliasTexParameters();
        }
        ray->setScale(static_cast<float>(random() % 10) / 20.0f + 1.5f);
        ray->setOpacity(0);
        const auto delay = static_cast<float>(random() % 10);
        ray->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(delay), engine::FadeTo::create(kRayFadeSeconds, 255),
            engine::FadeTo::create(kRayFadeSeconds, 0), nullptr)));
        // The full texture rect is kept before any cropping, because updateRays rewrites the
        // sprite's rect every step and always crops from this original.
        rayRects[k] = ray->getTextureRect();
        rays[k] = ray;
        addChild(ray);
    }

    dzArenaServices::get().playEvent("event:/Traps/waterfiller/fill");
    return true;
}

void dzTrapCarrierWaterFiller::onEnter()
{
    dzTrapCarrier::onEnter();
    // The z is set on every enter, after the base enter has run.
    setLocalZOrder(kFillerZ);
}

// x is mapped to a 30-point bucket, and that column's spring height is returned. For example, x
// 100 gives column 3. Any x from 990 up lands on column 32, which stays at rest.
float dzTrapCarrierWaterFiller::waterHeightAt(float x) const
{
    if (!surface) {
        return 0.0f;
    }
    return surface->water.columns[static_cast<size_t>(dzWaterSimulation::columnAt(x))].height;
}

// The surface must step first so that splashes and rays read this step's heights. Resetting x to 0
// on every step keeps the children in arena x, whatever the base carrier step does to the
// position.
void dzTrapCarrierWaterFiller::update(float dt)
{
    if (surface) {
        surface->update(dt);
    }
    updateSplashes();
    updateRays();
    setPositionX(0.0f);
    dzTrapCarrier::update(dt);
}

void dzTrapCarrierWaterFiller::updateSplashes()
{
    // The index advances only when a sprite is kept, because erase shifts the later sprites down.
    // A splash is dropped once its tagged animation action is gone.
    for (size_t i = 0; i < splashes.size();) {
        engine::Sprite* sprite = splashes[i];
        sprite->setPositionY(waterHeightAt(sprite->getPositionX()) - kSplashDepth);
        if (!sprite->getActionByTag(kSplashTag)) {
            sprite->removeFromParent();
            splashes.erase(splashes.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void dzTrapCarrierWaterFiller::updateRays()
{
    // Without a surface, full is 0 and waterHeightAt also returns 0.
    const float full = surface ? surface->water.maxLevel : 0.0f;
    for (size_t k = 0; k < rays.size(); ++k) {
        engine::Sprite* ray = rays[k];
        const float h = waterHeightAt(ray->getPositionX());
        ray->setPositionY(h);
        // The ray grows by half the rise of the water; the cut stays inside
        // the picture when the surface rings past the full level.
        const engine::Rect& r = rayRects[k];
        // Example with full 300: at h 300 the cut is 15; at h 270 it is 30, so the ray is shorter;
        // at h 330 it is 0. The clamp keeps the shown height between 0 and the picture's height.
        const float cut = std::clamp(kRayTopCut - (h - full) * 0.5f, 0.0f, r.size.height);
        const float shown = r.size.height - cut;
        ray->setTextureRect(engine::Rect(r.origin.x, r.origin.y + cut, r.size.width, shown), false,
            engine::Size(r.size.width, shown));
    }
}

bool dzTrapCarrierWaterFiller::overlaps(dzSpriteEntity* other)
{
    if (!other) {
        return false;
    }
    // The test uses the flat level, not the column height at the entity's x. setInWater and splash
    // run only on the transition into the water; an entity already in the water just gets true.
    if (moveState == kDzCarrierActive && surface && surface->water.level > other->getPositionY()) {
        if (!other->inWater) {
            other->setInWater(true, sinkPower);
            splash(other);
        }
        return true;
    }
    // When the carrier is inactive, there is no surface, or the entity is at or above the level,
    // the entity is taken out of the water.
    if (other->inWater) {
        other->setInWater(false);
    }
    return false;
}

void dzTrapCarrierWaterFiller::splash(dzSpriteEntity* entity)
{
    // simulate caps the level at maxLevel, so it reaches exact equality and splashes begin from
    // that step on.
    if (!surface || !entity || surface->water.level < surface->water.maxLevel) {
        return;
    }
    const float size = std::clamp(entity->splashSize / kSplashSizeUnit, kSmallestSplash, kLargestSplash);
    dzArenaServices::get().playEvent("event:/Traps/waterfiller/splash");

    engine::Sprite* sprite = createFrameSprite(kSplashFrame);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    sprite->setScale(2.0f * size);
    sprite->setScaleY(1.5f * size);
    const float x = entity->getPositionX();
    sprite->setPosition(x, waterHeightAt(x) - kSplashDepth);
    sprite->setOpacity(kSplashOpacity);
    addChild(sprite);
    dzArenaServices::get().playAnimation(sprite, "TVL_water_splash", false, kSplashTag, false, 0.0f);
    splashes.push_back(sprite);

    // The speed is assigned, not added, using the unclamped splashSize, so heavier entities push
    // the column down harder. The spread step then carries the dip to the neighbouring columns.
    surface->water.columns[static_cast<size_t>(dzWaterSimulation::columnAt(x))].speed = -entity->splashSize;
}
