/*
 * A labelled menu item whose sprite frame follows its state. init stores the four frame names and
 * maps the five widget states onto them, with both disabled states sharing the disabled name.
 * dzBuildLabelledButton then makes the sprite and label. Each state override calls the base item
 * first, then picks a frame through dzWidgetRestingState, or Pressed, and passes it to
 * setImageState.
 */
#include "game/ui/widgets/dzImageButton.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"

dzImageButton* dzImageButton::create(const std::string& text, const std::string& normalFrame,
    const std::string& selectedFrame, const std::string& pressedFrame, const std::string& disabledFrame)
{
    auto* button = new dzImageButton();
    if (!button->init(text, normalFrame, selectedFrame, pressedFrame, disabledFrame)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool dzImageButton::init(const std::string& text, const std::string& normal, const std::string& selectedName,
    const std::string& pressedName, const std::string& disabledName)
{
    if (!dzMenuItem::init()) {
        return false;
    }
    normalFrame = normal;
    selectedFrame = selectedName;
    pressedFrame = pressedName;
    disabledFrame = disabledName;
    frames.setName(dzWidgetState::Normal, normal);
    frames.setName(dzWidgetState::Selected, selectedName);
    frames.setName(dzWidgetState::Pressed, pressedName);
    frames.setName(dzWidgetState::Disabled, disabledName);
    // Disabled and selected shows the same frame as disabled.
    frames.setName(dzWidgetState::DisabledSelected, disabledName);
    return dzBuildLabelledButton(this, frames, normal, text, kFont, sprite, label);
}

void dzImageButton::setImageState(int32_t state)
{
    // An out-of-range state such as -1 or 5 is ignored.
    if (state < 0 || state >= kDzWidgetStateCount) {
        return;
    }
    // An empty disabled name leaves the frame as it is.
    frames.show(sprite, static_cast<dzWidgetState>(state));
}

void dzImageButton::select()
{
    dzMenuItem::select();
    setImageState(static_cast<int32_t>(dzWidgetRestingState(true, disabled)));
}

void dzImageButton::unselect()
{
    dzMenuItem::unselect();
    setImageState(static_cast<int32_t>(dzWidgetRestingState(false, disabled)));
}

void dzImageButton::setPressed(bool isPressed)
{
    dzMenuItem::setPressed(isPressed);
    // A release passes false for disabled, so a disabled button shows its selected or normal frame
    // afterwards.
    setImageState(
        static_cast<int32_t>(isPressed ? dzWidgetState::Pressed : dzWidgetRestingState(selected, false)));
}

void dzImageButton::setDisabled(bool isDisabled)
{
    dzMenuItem::setDisabled(isDisabled);
    // Uses the current selected flag, so a selected button that is disabled shows the
    // DisabledSelected frame.
    setImageState(static_cast<int32_t>(dzWidgetRestingState(selected, isDisabled)));
    dzSetButtonLabelLook(label, isDisabled);
}
