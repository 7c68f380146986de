#include "engine/foundation/math/Rect.h"

namespace engine {

const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

void Rect::setRect(float x, float y, float width, float height)
{
    origin.set(x, y);
    size.setSize(width, height);
}

bool Rect::containsPoint(const Vec2& p) const
{
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::equals(const Rect& r) const
{
    return origin.equals(r.origin) && size.equals(r.size);
}

} // namespace engine
