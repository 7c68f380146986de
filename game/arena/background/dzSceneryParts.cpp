/*
 * Wraps frame lookup and animation lookup so that a missing asset is logged under its owner's name
 * and returns null, instead of stopping the build. dzSceneryLoop combines the animation lookup
 * with RepeatForever.
 */
#include "game/arena/background/dzSceneryParts.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "game/arena/dzArenaServices.h"

engine::Sprite* dzScenerySprite(const char* owner, const std::string& frameName, bool pixelFiltering)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // A missing frame and a failed sprite creation both end in the same log line.
    engine::Sprite* sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!sprite) {
        engine::logMessage("%s: no sprite frame '%s'; that piece is left out", owner, frameName.c_str());
        return nullptr;
    }
    if (pixelFiltering && sprite->getTexture()) {
        // The filtering is set on the texture itself, so every sprite drawn from that texture is
        // affected.
        sprite->getTexture()->setAliasTexParameters();
    }
    return sprite;
}

engine::FiniteTimeAction* dzSceneryAnimation(const char* owner, const std::string& name)
{
    engine::FiniteTimeAction* action = dzArenaServices::get().animationAction(name);
    if (!action) {
        engine::logMessage("%s: no animation '%s'; that piece stands still", owner, name.c_str());
    }
    return action;
}

bool dzSceneryLoop(const char* owner, engine::Sprite* sprite, const std::string& name)
{
    // RepeatForever needs an interval action. A registered action that is not one fails the cast
    // and returns false, without being logged. When the sprite is null, the action is still built,
    // then dropped.
    auto* pass = dynamic_cast<engine::ActionInterval*>(dzSceneryAnimation(owner, name));
    if (!sprite || !pass) {
        return false;
    }
    sprite->runAction(engine::RepeatForever::create(pass));
    return true;
}
