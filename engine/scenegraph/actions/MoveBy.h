#pragma once

#include "engine/foundation/math/Vec2.h"
#include "engine/scenegraph/actions/ActionInterval.h"

namespace engine {

// Moves its target by a delta over the duration. Moves stack: whatever moved
// the target since the last update (another move, a direct setPosition) is
// carried into the start position, so concurrent moves add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    bool initWithDuration(float duration, const Vec2& delta);

    // Start and previous position = the target's position.
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    // A move by the negated delta.
    MoveBy* reverse() const override;

protected:
    MoveBy() = default;

    Vec2 _positionDelta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Moves its target to a position: the delta is taken at each start. Its
// reverse is a MoveBy over the negated delta of the last start ((0, 0)
// before any start).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    bool initWithDuration(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;

protected:
    MoveTo() = default;

    Vec2 _endPosition;
};

} // namespace engine
