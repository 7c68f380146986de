#pragma once

#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <string>

namespace engine {
class Sprite;
}

// An endless strip: two copies of one frame side by side (bottom-left anchors,
// the second half a unit over the first to hide the seam), so that sliding
// the strip by one frame width looks seamless. The strip does not move by
// itself; the background runs its loop. The copies are children of the strip.
class dzLoopingSprite : public engine::Node {
public:
    // Autoreleased; null when the frame is missing (logged).
    static dzLoopingSprite* create(const std::string& frameName);
    ~dzLoopingSprite() override;

    bool initWithFrameName(const std::string& frameName);
    // Applies to both copies; the strip keeps no opacity of its own.
    void setOpacity(uint8_t opacity) override;

    // The width of one copy, the distance of one loop.
    float tileWidth() const;

    engine::Sprite* leftCopy = nullptr;
    engine::Sprite* rightCopy = nullptr;

protected:
    dzLoopingSprite() = default;
};
