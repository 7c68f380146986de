#include "game/frontend/dzMenuCampaign.h"

dzMenuCampaign* dzMenuCampaign::create(int32_t arena)
{
    auto* screen = new dzMenuCampaign();
    screen->arena = arena;
    if (!screen->initWithTitleKey("game_mode_campaign", screen->onBack)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}
