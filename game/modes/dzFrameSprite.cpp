/*
 * Creates a sprite from a cached frame by name, falling back to an empty sprite with a log line so
 * callers always get a node.
 */
#include "game/modes/dzFrameSprite.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"

engine::Sprite* dzFrameSprite(const std::string& frameName)
{
    if (engine::SpriteFrame* frame
        = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
        return engine::Sprite::createWithSpriteFrame(frame);
    }
    engine::logMessage("game mode: sprite frame '%s' is missing; drawn empty", frameName.c_str());
    return engine::Sprite::create();
}
