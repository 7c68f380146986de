#pragma once

#include "engine/foundation/Ref.h"
#include "engine/foundation/math/Vec2.h"

namespace engine {

// One active touch point. Positions are design points with the origin at the
// top left, as the window reports them; getLocation() converts to scene
// coordinates. Touches are owned by the view's touch table from their begin
// to their end or cancel; a listener that keeps one must retain it.
class Touch : public Ref {
public:
    Touch() = default;

    // Slot `id` (0 to 4) at (x, y); the previous point becomes prevPoint. The
    // first call also fixes the start point.
    void setTouchInfo(int id, float x, float y);

    int getId() const { return _id; }
    // The point in scene coordinates (origin bottom left), through the
    // director's convertToGL.
    Vec2 getLocation() const;
    // Window-oriented points (origin top left).
    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
};

} // namespace engine
