#pragma once

#include "engine/scenegraph/Node.h"

// A Ferris wheel: rim and 12 spokes on wheelNode, 12 cabins on cabinNode, the
// stand in front of both. It turns clockwise at 4 degrees per second (one
// turn in 90 s) in steps of 0.2 degree, its cabins kept upright. Not
// scheduled by itself: its owner calls update once per fixed step. A missing
// frame leaves that piece out (logged).
class dzPherrisWheel : public engine::Node {
public:
    static constexpr int kCabins = 12;
    static constexpr float kRadius = 55.0f;

    // Autoreleased; null when the node cannot be set up.
    static dzPherrisWheel* create();
    ~dzPherrisWheel() override;

    bool init() override;
    void update(float dt) override;

    engine::Node* cabinNode = nullptr;
    engine::Node* wheelNode = nullptr;
    // Grows by 20 per second; the wheel shows ceil(angle) / 5 degrees.
    float angle = 0.0f;

protected:
    dzPherrisWheel() = default;
};
