#pragma once

#include "game/frontend/dzStandInPage.h"

#include <cstdint>
#include <functional>

// Set by the hub before it opens the shop; the shop's back button calls it
// after popping the shop, and the hub empties it when it runs.
extern std::function<void()> shopClosedCallback;

// The card shop, shown over the hub zoomed in on the shop. Until the shop
// comes, a titled page whose back button (and the back control) pops it from
// its controller and then calls shopClosedCallback. Main thread only.
class dzMenuShop : public dzStandInPage {
public:
    // Autoreleased; null when the screen cannot be set up. `selectedIndex` is
    // the card row selected first.
    static dzMenuShop* create(const int& selectedIndex);

    int32_t selectedIndex = 0;

protected:
    dzMenuShop() = default;

    void close();
};
