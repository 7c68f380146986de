#pragma once

#include "engine/scenegraph/Node.h"
#include "game/arena/background/QuadraticBezier.h"

#include <cstdint>
#include <vector>

class dzSpectator;

// One row of the crowd: total places along a curve, taken in a random order
// as the fill grows. Places are the curve parameters i / total; a lower fill
// removes no one. The spectators are the row's children.
class dzAudienceStrip : public engine::Node {
public:
    // New, init, autoreleased; null when init fails. A count of 0 or less
    // places nobody.
    static dzAudienceStrip* create(const QuadraticBezier& curve, int32_t count);

    using engine::Node::init;
    bool init(const QuadraticBezier& curve, int32_t count);
    // Places spectators until truncate(total x fill) have been placed (or no
    // place is left), each at its place on the curve plus a small random
    // offset.
    void setFill(float fill);

    int32_t total = 0;
    int32_t placed = 0;
    QuadraticBezier curve;
    // Curve parameters not yet taken, in the order they will be.
    std::vector<float> freeSlots;
    std::vector<dzSpectator*> spectators;

private:
    void placeSpectator();
};
