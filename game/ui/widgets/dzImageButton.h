#pragma once

#include "game/ui/dzMenuItem.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// A labelled button with four frames given by its creator (the director
// character's continue button). Its text is in "fonts/TVL_gobly.fnt". Without
// a disabled frame the disabled looks keep the frame shown and only the label
// turns to its disabled look.
//
// The sprite and label are children of the button. Main thread only.
class dzImageButton : public dzMenuItem {
public:
    static constexpr const char* kFont = "fonts/TVL_gobly.fnt";

    // Autoreleased; null when init fails.
    static dzImageButton* create(const std::string& text, const std::string& normalFrame,
        const std::string& selectedFrame, const std::string& pressedFrame, const std::string& disabledFrame);

    using dzMenuItem::init;
    virtual bool init(const std::string& text, const std::string& normal, const std::string& selectedName,
        const std::string& pressedName, const std::string& disabledName);

    // 0 normal, 1 selected, 2 pressed, 3 disabled, 4 disabled and selected
    // (both the disabled frame, when there is one).
    void setImageState(int32_t state);

    void select() override;
    void unselect() override;
    // The pressed frame, or the selected or normal one on release, also while disabled.
    void setPressed(bool isPressed) override;
    void setDisabled(bool isDisabled) override;

    engine::Sprite* sprite = nullptr;
    engine::Label* label = nullptr;
    std::string normalFrame;
    std::string selectedFrame;
    std::string pressedFrame;
    std::string disabledFrame;

protected:
    dzImageButton() = default;

    dzWidgetFrames frames { "dzImageButton" };
};
