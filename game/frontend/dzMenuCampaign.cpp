#include "game/frontend/dzMenuCampaign.h"

#include "game/app/localisation/dzLocalization.h"

dzMenuCampaign* dzMenuCampaign::create(int32_t arena)
{
    auto* screen = new dzMenuCampaign();
    screen->arena = arena;
    if (!screen->initWithTitle(dzLocalization::getInstance()->getText("game_mode_campaign"), [screen] {
            if (screen->onBack) {
                screen->onBack();
            }
        })) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}
