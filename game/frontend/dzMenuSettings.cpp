#include "game/frontend/dzMenuSettings.h"

#include "game/frontend/dzStandInPage.h"

dzMenuScene* dzMenuSettings::createForMainMenu()
{
    return dzStandInPage::createBackToMainMenu(
        "button_settings", dzSceneTransition::SlideInFromBottom, kSlideSeconds);
}
