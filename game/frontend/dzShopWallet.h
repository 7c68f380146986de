#pragma once

class dzHUDCounter;

// The coin balance of the shop and the card page: the wallet icon with the
// number in "fonts/TVL_gobly.fnt", spacing -7, colour (255, 241, 204) with a
// black shadow. Main thread only.
struct dzShopWallet {
    static constexpr const char* kIconFrame = "TVL_menu_icon_wallet.png";
    static constexpr const char* kFont = "fonts/TVL_gobly.fnt";

    // Autoreleased, showing `balance`, its label at height `labelY`; null when
    // the counter cannot be made.
    static dzHUDCounter* create(int balance, float labelY);
};
