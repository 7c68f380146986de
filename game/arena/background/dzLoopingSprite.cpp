/*
 * Builds an endless strip from two copies of one frame, with the second copy one frame width to
 * the right less half a point. Sliding the strip by tileWidth therefore shows the same picture
 * again. Opacity is forwarded to both copies.
 */
#include "game/arena/background/dzLoopingSprite.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/background/dzSceneryParts.h"

dzLoopingSprite* dzLoopingSprite::create(const std::string& frameName)
{
    auto* strip = new dzLoopingSprite();
    // Until init succeeds the object has not been autoreleased, so a failure deletes it directly.
    if (!strip->initWithFrameName(frameName)) {
        delete strip;
        return nullptr;
    }
    strip->autorelease();
    return strip;
}

dzLoopingSprite::~dzLoopingSprite() = default;

bool dzLoopingSprite::initWithFrameName(const std::string& frameName)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    leftCopy = dzScenerySprite("dzLoopingSprite", frameName);
    rightCopy = dzScenerySprite("dzLoopingSprite", frameName);
    if (!leftCopy || !rightCopy) {
        return false;
    }
    leftCopy->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    leftCopy->setPosition(0.0f, 0.0f);
    addChild(leftCopy);
    rightCopy->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // For a 256-wide frame, the right copy sits at x = 255.5 and overlaps the left copy by half a
    // point.
    rightCopy->setPosition(rightCopy->getContentSize().width - 0.5f, 0.0f);
    addChild(rightCopy);
    return true;
}

void dzLoopingSprite::setOpacity(uint8_t opacity)
{
    // Both copies must exist here, which holds only after a successful init.
    leftCopy->setOpacity(opacity);
    rightCopy->setOpacity(opacity);
}

float dzLoopingSprite::tileWidth() const
{
    return leftCopy->getContentSize().width;
}
