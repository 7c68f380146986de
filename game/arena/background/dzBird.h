#pragma once

#include "engine/scenegraph/Node.h"

// A flock of 18 birds (6 columns of 3, each bird a little off its cell) that
// crosses the sky from left to right again and again, at a constant speed and
// a new height each time. Every crossing shows a random part of the flock.
// The first crossing starts where init put the flock, in the left half of the
// window; later ones start wholly beyond the left edge. Driven by actions
// only; the birds are children of the flock.
class dzBird : public engine::Node {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 3;

    // Autoreleased; null when the node cannot be set up.
    static dzBird* create();
    ~dzBird() override;

    // A flock without the bird frame has no birds but still crosses.
    bool init() override;
    // Draws which birds show, places the flock (unless it is the first
    // crossing) and starts the crossing, whose end calls this again.
    void flyAcross();

    bool firstFlight = false;

protected:
    dzBird() = default;
};
