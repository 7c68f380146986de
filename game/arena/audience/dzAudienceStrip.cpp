/*
 * Builds one crowd row. init lays out count evenly spaced curve parameters and shuffles them.
 * setFill then takes places from the front of that list as the fill rises and puts a spectator at
 * each. The count of places handed out only grows.
 */
#include "game/arena/audience/dzAudienceStrip.h"

#include "engine/foundation/Log.h"
#include "game/arena/audience/dzSpectator.h"
#include "game/arena/dzArenaServices.h"

#include <algorithm>
#include <cmath>
#include <utility>

using engine::Vec2;

namespace {

// t = 0 gives start and t = 1 gives end; t = 0.5 gives start/4 + control/2 + end/4.
Vec2 pointOnCurve(const QuadraticBezier& curve, float t)
{
    const float u = 1.0f - t;
    return curve.start * (u * u) + curve.control * (2.0f * t * u) + curve.end * (t * t);
}

int randomValue()
{
    return dzArenaServices::get().random();
}

} // namespace

dzAudienceStrip* dzAudienceStrip::create(const QuadraticBezier& curve, int32_t count)
{
    auto* strip = new dzAudienceStrip();
    if (!strip->init(curve, count)) {
        delete strip;
        return nullptr;
    }
    strip->autorelease();
    return strip;
}

bool dzAudienceStrip::init(const QuadraticBezier& rowCurve, int32_t count)
{
    if (!Node::init()) {
        return false;
    }
    total = count;
    placed = 0;
    curve = rowCurve;
    freeSlots.clear();
    // Example: a count of 4 gives 0, 0.25, 0.5 and 0.75, so the curve's end point is never used.
    for (int32_t i = 0; i < count; ++i) {
        freeSlots.push_back(static_cast<float>(i) / static_cast<float>(count));
    }
    // This is a Fisher–Yates shuffle; the cast to size_t keeps the index in 0..i-1 whatever the
    // random value.
    for (size_t i = freeSlots.size(); i > 1; --i) {
        std::swap(freeSlots[i - 1], freeSlots[static_cast<size_t>(randomValue()) % i]);
    }
    return true;
}

void dzAudienceStrip::setFill(float fill)
{
    // A fill that is not a number places nobody; above 1 it fills the row.
    const float wanted = std::min(static_cast<float>(total) * fill, static_cast<float>(total));
    // The negated comparison also returns when wanted is NaN.
    if (!(wanted > static_cast<float>(placed))) {
        return;
    }
    // Example: total 10 and fill 0.35 give 3.5, so 3 are placed. A later fill of 0.39 gives 3.9,
    // still 3, so nobody is added.
    const auto target = static_cast<int32_t>(std::trunc(wanted));
    if (target <= placed) {
        return;
    }
    const int32_t added = target - placed;
    // placed follows the target even when places run out or spectators fail to be created.
    placed = target;
    for (int32_t i = 0; i < added && !freeSlots.empty(); ++i) {
        placeSpectator();
    }
}

void dzAudienceStrip::placeSpectator()
{
    const float t = freeSlots.front();
    // The place is used up even if the creation below fails.
    freeSlots.erase(freeSlots.begin());
    dzSpectator* spectator = dzSpectator::create();
    if (!spectator) {
        engine::logMessage("dzAudienceStrip: no spectator for the place at %g", static_cast<double>(t));
        return;
    }
    // For a non-negative random value the offset is -2..1 across and 0..4 up.
    const Vec2 jitter(static_cast<float>(randomValue() % 4 - 2), static_cast<float>(randomValue() % 5));
    spectator->setPosition(pointOnCurve(curve, t) + jitter);
    // The spectator keeps its own z order inside the row.
    addChild(spectator, spectator->getLocalZOrder());
    spectators.push_back(spectator);
}
