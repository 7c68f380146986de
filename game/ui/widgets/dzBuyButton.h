#pragma once

#include "game/ui/widgets/dzSmallButton.h"

#include <string>

// The shop's buy button: a small button in "fonts/TVL_gobly.fnt" with a coin
// icon 2 points left of its centred text. After fadeOutAfter it reports
// disabled, so menus and the mouse skip it at once, and it fades out and hides.
// Main thread only.
class dzBuyButton : public dzSmallButton {
public:
    static constexpr const char* kFont = "fonts/TVL_gobly.fnt";
    static constexpr const char* kCoinFrame = "TVL_menu_coin_icon_small.png";

    // Autoreleased; null when init fails.
    static dzBuyButton* create(const std::string& text);

    // The small button's init with kFont, then the coin icon beside the text.
    virtual bool init(const std::string& text);

    // Disabled at once (flag only: frame and colours stay), then a wait of
    // `delay` seconds, a 0.5 s fade-out and hidden. Cascade opacity marks the
    // fade-out.
    void fadeOutAfter(float delay);
    // Once the fade-out has started, activation does nothing: the button is
    // on its way out, and a wobble would stop the fade.
    void activate() override;
    // Whether the fade-out has started.
    bool isDisabled() override;

    engine::Sprite* coinIcon = nullptr;

protected:
    dzBuyButton() = default;
    using dzSmallButton::init;
};
