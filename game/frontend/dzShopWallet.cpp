/*
 * Builds the shop's coin counter with the wallet icon and font. Its spacing and label height are
 * set before the balance, then the label is tinted cream with a one-pixel black shadow.
 */
#include "game/frontend/dzShopWallet.h"

#include "engine/rendering/text/Label.h"
#include "game/arena/hud/dzHUDCounter.h"

dzHUDCounter* dzShopWallet::create(int balance, float labelY)
{
    dzHUDCounter* wallet = dzHUDCounter::create(0, kIconFrame, kFont);
    if (!wallet) {
        return nullptr;
    }
    // The first digit starts clear of the coin.
    wallet->spacing = -3.0f;
    wallet->labelOffsetY = labelY;
    wallet->setIconSide(wallet->iconSide);
    wallet->setNumber(balance);
    wallet->label->setColor(engine::Color3B(255, 241, 204));
    wallet->label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(0.0f, 1.0f), 1);
    return wallet;
}
