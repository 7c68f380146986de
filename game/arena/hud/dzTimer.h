#pragma once

#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <functional>

namespace engine {
class ProgressTimer;
class Sprite;
} // namespace engine

// A radial clock over a pickup or a player: a background, a dial that fills
// (mode 0, 0 % to 100 %) or drains (mode 1, 100 % to 0 %) over `duration`
// seconds, and a shadow on top. It has no schedule of its own: it advances only
// when its owner calls update (a sprite entity's attached node is updated with
// the entity), and the owner may set the dial directly with setProgress.
// Owners write duration, mode and running directly and reset a clock by hand
// (running 0, onFinished cleared, elapsed 0). Main thread only.
class dzTimer : public engine::Node {
public:
    using Completion = std::function<void(dzTimer*)>;

    // An autoreleased timer, or null when init fails (a sprite frame of the
    // clock is missing; logged with its name).
    static dzTimer* create();
    ~dzTimer() override;

    // Background "TVL_clock_bg.png", the radial dial over "TVL_clock_fill.png"
    // (nearest filtering, 0 %, at (0, -2.5)) and the shadow
    // "TVL_clock_shadow.png", added in that order.
    bool init() override;

    // Elapsed back to 0, the completion replaced, running 1. The dial is left
    // until the next update.
    void start(Completion completion);
    // The dial at a fraction of the run (0 to 1) without touching the clock:
    // fraction x 100 % filling, 100 % minus that draining; other modes keep it.
    void setProgress(float fraction);
    // One step of dt seconds while running: the dial shows the time at the
    // start of the step; once elapsed has reached the duration, the dial is
    // full (or empty) and the timer finishes.
    void update(float dt) override;
    // Only while running: stops the clock, then calls the completion once and
    // clears it.
    void finish();

    int32_t running = 0;
    int32_t mode = 0;
    float duration = 0.0f;
    float elapsed = 0.0f;
    engine::Sprite* background = nullptr;
    engine::ProgressTimer* fill = nullptr;
    engine::Sprite* shadow = nullptr;
    Completion onFinished;

protected:
    dzTimer() = default;

private:
    void showPercentage(float filled);
};
