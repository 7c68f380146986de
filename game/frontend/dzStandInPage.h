#pragma once

#include "game/frontend/dzSceneChange.h"
#include "game/ui/dzMenuScene.h"

#include <functional>
#include <string>

// The page shown by a screen whose own menus are still to come (hub, settings
// page, credits): its title and one back button, which the back control also
// answers. Main thread only.
class dzStandInPage : public dzMenuScene {
public:
    // Autoreleased; null when the screen cannot be set up. `onBack` runs on
    // activation of the back button.
    static dzStandInPage* create(const std::string& title, std::function<void()> onBack);
    // Titled with the text of `titleKey`; back leads to the main menu through the transition.
    static dzStandInPage* createBackToMainMenu(const char* titleKey, dzSceneTransition transition, float seconds);

protected:
    dzStandInPage() = default;

    bool initWithTitle(const std::string& title, std::function<void()> onBack);
    // Titled with the text of `titleKey`; the back button runs what `onBack`
    // holds when it is activated (the owner assigns it after creation).
    bool initWithTitleKey(const char* titleKey, const std::function<void()>& onBack);
};
