#include "game/arena/background/dzBackground.h"

#include "game/arena/audience/dzAudience.h"

dzBackground* dzBackground::create()
{
    auto* background = new dzBackground();
    if (!background->init()) {
        delete background;
        return nullptr;
    }
    background->autorelease();
    return background;
}

bool dzBackground::init()
{
    if (!Node::init()) {
        return false;
    }
    audience = dzAudience::create();
    addChild(audience);
    setScale(2.0f);
    return true;
}

void dzBackground::update(float /*dt*/) { }

void dzBackground::setAudienceFill(float fill)
{
    if (audience != nullptr) {
        audience->setFill(fill);
    }
}
