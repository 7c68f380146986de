/*
 * Shakes the scene by moving it around a saved base position, and flashes the screen by showing a
 * scaled white sprite. Each update first puts the scene back at its base, so offsets from earlier
 * steps never pile up. Before init, update does nothing, because it has no scene.
 */
#include "game/arena/effects/dzScreenEffects.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/dzRandom.h"

#include <cmath>

namespace {

constexpr const char* kFlashFrame = "TVL_whitePixel.png";
constexpr int kFlashZ = 9999;

// The shake offset of one axis at this point of its run, in whole points
// around the base, or the base itself once the rounded-up amplitude is 0.
float shakenCoordinate(float elapsed, float duration, int32_t amplitude, float base)
{
    // u runs from -1 at the start to 0 at the end, so -u³ falls from 1 to 0. At elapsed 0 with
    // amplitude 10, a is 10 and range is 10.
    const float u = elapsed / duration - 1.0f;
    const float a = (1.0f - (u * u * u + 1.0f)) * static_cast<float>(amplitude);
    const int range = static_cast<int>(std::ceil(a));
    if (range <= 0) {
        return base;
    }
    // With a = 10, the result is a whole number from base - 5 to base + 4. Each axis takes its own
    // random draw on every step.
    return std::trunc(static_cast<float>(dzRandom::next() % range) + base - a * 0.5f);
}

} // namespace

dzScreenEffects::~dzScreenEffects()
{
    // The scene is not retained, so it is only forgotten here, not released.
    scene = nullptr;
}

bool dzScreenEffects::init(engine::Node* node)
{
    scene = node;
    // The base is taken once. Any later move of the scene is overwritten on every update.
    basePosition = scene->getPosition();
    flashSprite = engine::Sprite::createWithSpriteFrameName(kFlashFrame);
    if (!flashSprite) {
        engine::logMessage("dzScreenEffects: frame '%s' is missing; the screen will not flash", kFlashFrame);
        return false;
    }
    // A single pixel scaled 1000 times is the flash area. It stays transparent until flash is
    // called.
    flashSprite->setScale(1000.0f);
    flashSprite->setPosition(engine::Vec2(569.0f, 320.0f));
    flashSprite->setOpacity(0);
    scene->addChild(flashSprite, kFlashZ);
    return true;
}

void dzScreenEffects::flash(float duration, const engine::Color3B& colour)
{
    flashDuration = duration;
    flashElapsed = 0.0f;
    if (flashSprite) {
        // The opacity stays at 255 from here on, with no fading. update only shows or hides the
        // sprite.
        flashSprite->setOpacity(255);
        flashSprite->setColor(colour);
    }
}

void dzScreenEffects::update(float dt)
{
    if (!scene) {
        return;
    }
    // Resetting first means the last step's offset never persists, even when the shake has ended
    // or effects are disabled.
    scene->setPosition(basePosition);
    if (!enabled) {
        if (flashSprite) {
            flashSprite->setVisible(false);
        }
        return;
    }
    if (shakeElapsedX < shakeDurationX) {
        // elapsed is advanced only after the offset is computed, so the first step shakes at full
        // amplitude.
        scene->setPositionX(shakenCoordinate(shakeElapsedX, shakeDurationX, shakeAmplitudeX, basePosition.x));
        shakeElapsedX += dt;
    }
    if (shakeElapsedY < shakeDurationY) {
        scene->setPositionY(shakenCoordinate(shakeElapsedY, shakeDurationY, shakeAmplitudeY, basePosition.y));
        shakeElapsedY += dt;
    }
    // A flash with a duration of 0 or less never shows.
    if (flashDuration > flashElapsed) {
        if (flashSprite) {
            flashSprite->setVisible(true);
        }
        flashElapsed += dt;
    } else if (flashSprite) {
        flashSprite->setVisible(false);
    }
}
