/*
 * Builds the lost-challenge board through the shared steps, selects retry and drops it in with no
 * extra delay.
 */
#include "game/frontend/dzMenuChallengeFailed.h"

#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzBigButton.h"

bool dzMenuChallengeFailed::init()
{
    if (!build({ "TVL_menu_board_challenge_fail.png", "challenge_failed_title", "challenge_failed", kMainMenuX })) {
        return false;
    }
    menu->selectItem(retryButton);
    dropIn(0.0f);
    return true;
}
