/*
 * A menu item with a framed text label whose disabled state is kept in the item's flag but hidden
 * from isDisabled, so menus keep treating it as live. init builds the sprite and label through the
 * shared helper. select, unselect, setPressed and setDisabled each pick the frame from the
 * selection and that flag. activate either runs the item's activation or wobbles.
 */
#include "game/ui/widgets/dzSmallButton.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/RotateBy.h"
#include "engine/scenegraph/actions/Sequence.h"

dzSmallButton* dzSmallButton::create(const std::string& text, const std::string& fontFile)
{
    auto* button = new dzSmallButton();
    if (!button->init(text, fontFile)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool dzSmallButton::init(const std::string& text, const std::string& fontFile)
{
    if (!dzMenuItem::init()) {
        return false;
    }
    // The same base serves both looks, so the disabled states use TVL_menu_btn_buy_disabled.png
    // and TVL_menu_btn_buy_disabled_selected.png.
    frames.setBases(kBaseName, kBaseName);
    return dzBuildLabelledButton(
        this, frames, frames.name(dzWidgetState::Normal), text, fontFile, sprite, label);
}

void dzSmallButton::select()
{
    dzMenuItem::select();
    frames.show(sprite, dzWidgetRestingState(true, disabled));
}

void dzSmallButton::unselect()
{
    dzMenuItem::unselect();
    frames.show(sprite, dzWidgetRestingState(false, disabled));
}

void dzSmallButton::activate()
{
    if (!disabled) {
        dzMenuItem::activate();
        return;
    }
    wobble();
}

void dzSmallButton::wobble()
{
    // Stopping first makes a repeated confirm restart the wobble instead of stacking rotations.
    // Ending on 0 leaves the button upright.
    stopAllActions();
    runAction(engine::Sequence::create(engine::RotateTo::create(0.05f, 1.8f),
        engine::RotateTo::create(0.05f, -1.8f), engine::RotateTo::create(0.05f, 0.0f),
        engine::RotateTo::create(0.05f, 1.8f), engine::RotateTo::create(0.05f, -1.8f),
        engine::RotateTo::create(0.05f, 0.0f), nullptr));
}

void dzSmallButton::setPressed(bool isPressed)
{
    dzMenuItem::setPressed(isPressed);
    // While disabled the flag is still stored, but the disabled frame stays.
    if (disabled) {
        return;
    }
    frames.show(sprite, isPressed ? dzWidgetState::Pressed : dzWidgetRestingState(selected, false));
}

void dzSmallButton::setDisabled(bool isDisabled)
{
    dzMenuItem::setDisabled(isDisabled);
    frames.show(sprite, dzWidgetRestingState(selected, isDisabled));
    dzSetButtonLabelLook(label, isDisabled);
}

bool dzSmallButton::isDisabled()
{
    return false;
}
