#include "game/arena/audience/dzAudience.h"

#include <algorithm>

// Stand-in until the crowd lands: it only keeps its fill.
dzAudience* dzAudience::create()
{
    auto* audience = new dzAudience();
    if (!audience->init()) {
        delete audience;
        return nullptr;
    }
    audience->autorelease();
    return audience;
}

dzAudience::~dzAudience() = default;

void dzAudience::start()
{
    active = true;
}

void dzAudience::stop()
{
    active = false;
}

void dzAudience::react(int32_t /*reaction*/) { }

void dzAudience::setFill(float value)
{
    fill = std::clamp(value, 0.0f, 1.0f);
}

void dzAudience::addStrip(dzAudienceStrip* strip)
{
    strips.push_back(strip);
}
