#pragma once

#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <string>
#include <vector>

class dzFlipCardStripScore;

// A duration on flip cards: minutes, colon, seconds, or hours, colon,
// minutes, colon, seconds, two zero-padded digits each, every part 39 points
// right of the one before, the caption on the leftmost part. Hours stop at
// 99. The strips are in its subtree; `strips` lists them hours (when shown)
// first. Main thread only.
class dzFlipCardStripTime : public engine::Node {
public:
    static constexpr float kPartSpacing = 39.0f;
    static constexpr int32_t kMaxHours = 99;

    struct Parts {
        int32_t hours = 0;
        int32_t minutes = 0;
        int32_t seconds = 0;
    };

    // Autoreleased; null when init fails.
    static dzFlipCardStripTime* create(const std::string& title, float seconds);

    using engine::Node::init;
    bool init(const std::string& title, float seconds);

    // Flips every card of every part with the delay, hours first.
    void flip(const float& delay);

    // Whole seconds (the fraction cut, negative as 0) as hours (at most 99),
    // minutes and seconds.
    static Parts split(float seconds);

    std::vector<dzFlipCardStripScore*> strips;

protected:
    dzFlipCardStripTime() = default;
};
