#pragma once

#include "game/ui/dzMenuItem.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// The small framed button of the dialogs and the shop: the frames
// "TVL_menu_btn_buy" + state suffix with a centred text label. Its disabled
// look is only visual: the button still reports enabled, so a menu selects it
// and lets it be confirmed or clicked, and it answers with a 0.3 s wobble
// instead of its sound and callback.
//
// The sprite and label are children of the button. Main thread only.
class dzSmallButton : public dzMenuItem {
public:
    static constexpr const char* kBaseName = "TVL_menu_btn_buy";

    // Autoreleased; null when init fails.
    static dzSmallButton* create(const std::string& text, const std::string& fontFile);

    using dzMenuItem::init;
    // The item's init; the sprite of the normal frame, the label in the button
    // style, content size of the sprite with the children centred on it, the
    // press and select sounds.
    virtual bool init(const std::string& text, const std::string& fontFile);

    void select() override;
    void unselect() override;
    // Enabled: the item's activation (sound, callback). Disabled: stops every
    // action of the button and wobbles it instead (six 0.05 s turns to 1.8,
    // -1.8, 0, 1.8, -1.8 and 0 degrees), silently.
    void activate() override;
    // Stores the flag; the frame follows only while the button is enabled.
    void setPressed(bool isPressed) override;
    // Stores the flag and switches the frame and the label look.
    void setDisabled(bool isDisabled) override;
    // Always false.
    bool isDisabled() override;
    // Stops every action of the button and turns it six times in 0.3 s, silently.
    void wobble();

    engine::Sprite* sprite = nullptr;
    engine::Label* label = nullptr;

protected:
    dzSmallButton() = default;

    dzWidgetFrames frames { "dzSmallButton" };
};
