#pragma once

#include "engine/foundation/math/Rect.h"
#include "engine/scenegraph/Node.h"

namespace engine {
class Sprite;
}

// Shows the lower part of a sprite, from nothing (fill 0) to the whole picture
// (fill 1), by cutting the top off its texture rectangle; the picture's bottom
// edge stays put, so it fills from the bottom up. The sprite is a child of the
// node at its default anchor (0.5, 0.5).
//
// To change the picture, give the sprite the new frame, copy its texture
// rectangle into fullRect, set fill to -1 and call setFill with the old fill:
// the -1 forces the cut to be made again. Main thread only.
class dzFillNode : public engine::Node {
public:
    // Autoreleased, or null for a null sprite or one that already has a parent.
    static dzFillNode* create(engine::Sprite* sprite);
    ~dzFillNode() override;

    using engine::Node::init;
    bool init(engine::Sprite* picture);
    // f clamped to 0..1; nothing for the current fill; otherwise the lower
    // whole points f x height of the picture show.
    void setFill(float f);

    engine::Sprite* sprite = nullptr;
    engine::Rect fullRect;
    float fill = 1.0f;

protected:
    dzFillNode() = default;
};
