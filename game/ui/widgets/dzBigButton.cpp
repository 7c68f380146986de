/*
 * Builds labelled big buttons from a normal-frame name, and the three factories differ only in
 * that name. Each state method calls the item's version and then shows the frame chosen from
 * selected and disabled; setDisabled also restyles the label.
 */
#include "game/ui/widgets/dzBigButton.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"

dzBigButton* dzBigButton::createWithImage(const std::string& text, const char* normalFrame)
{
    auto* button = new dzBigButton();
    if (!button->initWithImage(text, normalFrame)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

dzBigButton* dzBigButton::create(const std::string& text)
{
    return createWithImage(text, "TVL_menu_btn_big_normal.png");
}

dzBigButton* dzBigButton::createPrev(const std::string& text)
{
    return createWithImage(text, "TVL_menu_btn_prev_normal.png");
}

dzBigButton* dzBigButton::createNext(const std::string& text)
{
    return createWithImage(text, "TVL_menu_btn_next_normal.png");
}

bool dzBigButton::initWithImage(const std::string& text, const std::string& normalFrame)
{
    if (!dzMenuItem::init()) {
        return false;
    }
    const size_t underscore = normalFrame.rfind('_');
    // For TVL_menu_btn_prev_normal.png the last underscore leaves TVL_menu_btn_prev, and a name
    // with no underscore is used whole. The same base serves both the enabled and the disabled
    // frames.
    baseName = underscore == std::string::npos ? normalFrame : normalFrame.substr(0, underscore);
    frames.setBases(baseName, baseName);
    return dzBuildLabelledButton(this, frames, normalFrame, text, kFont, sprite, label);
}

void dzBigButton::setText(const std::string& text)
{
    if (label) {
        label->setString(text);
        // Refitted to the sprite, since the new text can change the label's width.
        dzFitButtonLabel(label, sprite);
    }
}

void dzBigButton::select()
{
    dzMenuItem::select();
    frames.show(sprite, dzWidgetRestingState(true, disabled));
}

void dzBigButton::unselect()
{
    dzMenuItem::unselect();
    frames.show(sprite, dzWidgetRestingState(false, disabled));
}

void dzBigButton::setPressed(bool isPressed)
{
    dzMenuItem::setPressed(isPressed);
    // Passing false for disabled means a disabled button shows the enabled resting frame once it
    // is released.
    frames.show(sprite, isPressed ? dzWidgetState::Pressed : dzWidgetRestingState(selected, false));
}

void dzBigButton::setDisabled(bool isDisabled)
{
    dzMenuItem::setDisabled(isDisabled);
    frames.show(sprite, dzWidgetRestingState(selected, isDisabled));
    dzSetButtonLabelLook(label, isDisabled);
}
