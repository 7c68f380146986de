/*
 * Crops a sprite child from the top so only a lower fraction of it shows. init takes an unparented
 * sprite, records its full texture rectangle and applies the starting fill. setFill recomputes the
 * texture rectangle and shifts the sprite down by half the cut, which keeps its bottom edge fixed
 * under the centre anchor.
 */
#include "game/arena/nodes/dzFillNode.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/Sprite.h"

#include <algorithm>
#include <cmath>

dzFillNode* dzFillNode::create(engine::Sprite* sprite)
{
    auto* node = new dzFillNode();
    if (!node->init(sprite)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

dzFillNode::~dzFillNode() = default;

bool dzFillNode::init(engine::Sprite* picture)
{
    if (!Node::init()) {
        return false;
    }
    if (!picture || picture->getParent()) {
        engine::logMessage(
            "dzFillNode: sprite %p is null or already has a parent", static_cast<void*>(picture));
        return false;
    }
    sprite = picture;
    fullRect = sprite->getTextureRect();
    addChild(sprite);
    // Setting fill to -1 defeats setFill's equality check, so the default 1 is actually applied.
    const float whole = fill;
    fill = -1.0f;
    setFill(whole);
    return true;
}

void dzFillNode::setFill(float f)
{
    f = std::clamp(f, 0.0f, 1.0f);
    if (f == fill) {
        return;
    }
    fill = f;
    const float height = fullRect.size.height;
    // Example: height 40 and f 0.5 give shown 20 and cut 20. The sprite moves to y -10, so it
    // spans -20 to 0 instead of -20 to 20. With f 0.33, shown truncates from 13.2 to 13.
    const float shown = std::trunc(f * height);
    const float cut = height - shown;
    sprite->setTextureRect(
        engine::Rect(fullRect.origin.x, fullRect.origin.y + cut, fullRect.size.width, shown));
    sprite->setPositionY(-cut * 0.5f);
}
