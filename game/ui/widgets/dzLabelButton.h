#pragma once

#include "game/ui/dzMenuItem.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// A plain text entry of the pause and settings lists. Its position is the
// start of the text (anchor left middle); a gold coin spins 20 points left of
// it while the button is selected. A disabled label button is grey and
// ignores activation altogether.
//
// The label and coin are children of the button. Main thread only.
class dzLabelButton : public dzMenuItem {
public:
    static constexpr const char* kCoinFrame = "TVL_coins_gold_04.png";
    static constexpr const char* kCoinAnimation = "TVL_coin_rotate_gold";
    static constexpr engine::Color3B kDisabledColor { 166, 166, 166 };

    // Autoreleased; null when init fails.
    static dzLabelButton* create(const std::string& text, const std::string& fontFile);

    using dzMenuItem::init;
    virtual bool init(const std::string& text, const std::string& fontFile);

    // The node's enter, then the coin spins ("TVL_coin_rotate_gold", forever),
    // hidden or not.
    void onEnter() override;
    // The item's select, then the coin shows.
    void select() override;
    // The item's unselect, then the coin hides.
    void unselect() override;
    // The item's activation while enabled; nothing while disabled.
    void activate() override;
    // Stores the flag; the text turns grey while disabled. The shadow stays.
    void setDisabled(bool isDisabled) override;

    engine::Label* label = nullptr;
    engine::Sprite* coin = nullptr;

protected:
    dzLabelButton() = default;

    dzWidgetFrames frames { "dzLabelButton" };
};
