#include "game/frontend/dzMenuShop.h"

#include "game/app/localisation/dzLocalization.h"
#include "game/ui/dzMenuSceneController.h"

std::function<void()> shopClosedCallback;

dzMenuShop* dzMenuShop::create(const int& selectedIndex)
{
    auto* screen = new dzMenuShop();
    screen->selectedIndex = selectedIndex;
    if (!screen->initWithTitle(
            dzLocalization::getInstance()->getText("map_arena_shop_name"), [screen] { screen->close(); })) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

void dzMenuShop::close()
{
    if (controller) {
        controller->pop();
    }
    // The callback may be emptied by the one it runs.
    if (std::function<void()> closed = shopClosedCallback) {
        closed();
    }
}
