/*
 * A text menu item with a spinning coin as its selection marker. init builds the label and coin,
 * sizes the item to the text and shifts both children to its vertical middle. The coin starts
 * hidden and paused. onEnter starts the spin each time the node enters, and select and unselect
 * only show or hide the coin. A disabled item turns grey and refuses activation.
 */
#include "game/ui/widgets/dzLabelButton.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/Animate.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "game/app/registry/dzAnimationRegistry.h"

dzLabelButton* dzLabelButton::create(const std::string& text, const std::string& fontFile)
{
    auto* button = new dzLabelButton();
    if (!button->init(text, fontFile)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool dzLabelButton::init(const std::string& text, const std::string& fontFile)
{
    if (!dzMenuItem::init()) {
        return false;
    }
    // With the anchor at left middle, the position is the start of the text.
    setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label = dzCreateLabel(fontFile, text, engine::TextHAlignment::LEFT);
    coin = frames.createSprite(kCoinFrame);
    if (!label || !coin) {
        return false;
    }
    label->setAlignment(label->getHorizontalAlignment(), engine::TextVAlignment::CENTER);
    dzUseNearestFiltering(label);
    label->setColor(kDzButtonTextColor);
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(0.0f, 1.0f), 1);
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    addChild(label);
    // The coin sits 20 points left of the text.
    coin->setPositionX(-20.0f);
    addChild(coin);
    setContentSize(label->getContentSize());
    // The content size is the label's, so both children move up half its height. A label 20 points
    // high gives a 10-point shift, which puts them on the anchor line.
    dzMoveNodes({ label, coin }, engine::Vec2(0.0f, getContentSize().height * 0.5f));
    dzSetButtonSounds(this);
    coin->setVisible(false);
    coin->pause();
    return true;
}

void dzLabelButton::onEnter()
{
    dzMenuItem::onEnter();
    // Stopping first keeps a second entry from stacking another endless spin.
    coin->stopAllActions();
    engine::Animation* spin = dzAnimationRegistry::getInstance()->getAnimation(kCoinAnimation);
    if (!spin) {
        // The registry has logged why; the coin stands still.
        return;
    }
    coin->runAction(engine::RepeatForever::create(engine::Animate::create(spin)));
}

void dzLabelButton::select()
{
    dzMenuItem::select();
    coin->setVisible(true);
}

void dzLabelButton::unselect()
{
    dzMenuItem::unselect();
    coin->setVisible(false);
}

void dzLabelButton::activate()
{
    // The base activate is skipped while disabled.
    if (disabled) {
        return;
    }
    dzMenuItem::activate();
}

void dzLabelButton::setDisabled(bool isDisabled)
{
    dzMenuItem::setDisabled(isDisabled);
    // Only the text colour changes; the coin and shadow stay as they are.
    label->setColor(isDisabled ? kDisabledColor : kDzButtonTextColor);
}
