/*
 * Builds a direction arrow whose looks come from a dzWidgetFrames set. init picks the base name
 * from the direction and the size. Each state change calls the base item first and then shows the
 * frame for the new mix of selected, pressed and disabled.
 */
#include "game/ui/widgets/dzArrowButton.h"

#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/Sequence.h"

dzArrowButton* dzArrowButton::create(int direction, bool small)
{
    auto* button = new dzArrowButton();
    if (!button->init(direction, small)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool dzArrowButton::init(int arrowDirection, bool small)
{
    if (!dzMenuItem::init()) {
        return false;
    }
    direction = arrowDirection;
    suffix = small ? "_small" : "";
    setDirectionBase();
    frames.setBases(baseName + suffix, kDisabledBase + suffix);
    sprite = frames.createSprite(frames.name(dzWidgetState::Normal));
    if (!sprite) {
        return false;
    }
    addChild(sprite);
    dzSetButtonSounds(this);
    setCascadeColorEnabled(true);
    dzCentreOnSprite(this, sprite, {});
    return true;
}

void dzArrowButton::setDirectionBase()
{
    static const char* const kBases[] = { "TVL_menu_btn_arrow_left", "TVL_menu_btn_arrow_right",
        "TVL_menu_btn_arrow_up", "TVL_menu_btn_arrow_down" };
    // Direction 1 gives TVL_menu_btn_arrow_right; 4 or -1 give an empty base.
    baseName = direction >= 0 && direction < 4 ? kBases[direction] : "";
}

void dzArrowButton::select()
{
    dzMenuItem::select();
    frames.show(sprite, dzWidgetRestingState(true, isDisabled()));
}

void dzArrowButton::unselect()
{
    dzMenuItem::unselect();
    frames.show(sprite, dzWidgetRestingState(false, isDisabled()));
}

void dzArrowButton::setPressed(bool isPressed)
{
    dzMenuItem::setPressed(isPressed);
    // On release the resting frame is picked again from the current selected and disabled flags.
    frames.show(sprite, isPressed ? dzWidgetState::Pressed : dzWidgetRestingState(selected, disabled));
}

void dzArrowButton::setDisabled(bool isDisabled)
{
    dzMenuItem::setDisabled(isDisabled);
    if (!isDisabled) {
        frames.show(sprite, dzWidgetRestingState(selected, false));
        return;
    }
    // An empty sprite (its frame was missing) has no look to fade from.
    engine::SpriteFrame* shown
        = sprite && sprite->getContentSize().width > 0.0f ? sprite->getSpriteFrame() : nullptr;
    if (engine::Sprite* fading = engine::Sprite::createWithSpriteFrame(shown)) {
        // The copy sits in the same spot above the arrow at z 2, so it covers the new disabled
        // frame until its 0.25 s fade ends, and then it removes itself.
        fading->setPosition(sprite->getPosition());
        addChild(fading, 2);
        fading->runAction(engine::Sequence::create(engine::FadeOut::create(0.25f),
            engine::CallFuncN::create([](engine::Node* node) { node->removeFromParent(); }), nullptr));
    }
    // Shown only after the copy was made, so the copy still carries the old look.
    frames.show(sprite, dzWidgetRestingState(selected, true));
}
