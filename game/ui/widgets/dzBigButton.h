#pragma once

#include "game/ui/dzMenuItem.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// The large labelled button of most screens, plain ("TVL_menu_btn_big") or
// pointing back ("TVL_menu_btn_prev") or on ("TVL_menu_btn_next"), with its
// text in "fonts/TVL_gobly.fnt". A disabled big button reports disabled, so a
// menu skips it; one disabled while current still shows its pressed frame.
//
// The sprite and label are children of the button. Main thread only.
class dzBigButton : public dzMenuItem {
public:
    static constexpr const char* kFont = "fonts/TVL_gobly.fnt";

    // Autoreleased; null when init fails.
    static dzBigButton* create(const std::string& text);
    static dzBigButton* createPrev(const std::string& text);
    static dzBigButton* createNext(const std::string& text);

    // The item's init; the sprite of the normal frame, whose name up to its
    // last underscore becomes the base name; the label in the button style;
    // content size of the sprite with the children centred on it; the sounds.
    virtual bool initWithImage(const std::string& text, const std::string& normalFrame);

    void setText(const std::string& text);

    void select() override;
    void unselect() override;
    // The pressed frame, or the resting one on release, also while disabled.
    void setPressed(bool isPressed) override;
    void setDisabled(bool isDisabled) override;

    std::string baseName;
    engine::Sprite* sprite = nullptr;
    engine::Label* label = nullptr;

protected:
    dzBigButton() = default;

    static dzBigButton* createWithImage(const std::string& text, const char* normalFrame);

    dzWidgetFrames frames { "dzBigButton" };
};
