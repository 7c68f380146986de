/*
 * A small button with a coin icon. fadeOutAfter turns on cascade opacity, isDisabled reads that as
 * the disabled state, and once it is set activate stops there.
 */
#include "game/ui/widgets/dzBuyButton.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/Sequence.h"

dzBuyButton* dzBuyButton::create(const std::string& text)
{
    auto* button = new dzBuyButton();
    if (!button->init(text)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool dzBuyButton::init(const std::string& text)
{
    frames = dzWidgetFrames("dzBuyButton");
    if (!dzSmallButton::init(text, kFont)) {
        return false;
    }
    coinIcon = frames.createSprite(kCoinFrame);
    if (!coinIcon) {
        return false;
    }
    const float labelWidth = label->getContentSize().width;
    const float iconWidth = coinIcon->getContentSize().width;
    // The label already stands centred; the icon joins it where the centring would have put it.
    coinIcon->setPosition(label->getPositionX() - (labelWidth * 0.5f + iconWidth * 0.5f + 2.0f),
        getContentSize().height * 0.5f);
    addChild(coinIcon);
    return true;
}

void dzBuyButton::fadeOutAfter(float delay)
{
    setCascadeOpacityEnabled(true);
    // The field is set as well, though this class's isDisabled reads cascade opacity instead.
    disabled = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeOut::create(0.5f),
        engine::CallFunc::create([this] { setVisible(false); }), nullptr));
}

void dzBuyButton::activate()
{
    if (isDisabled()) {
        return;
    }
    dzSmallButton::activate();
}

bool dzBuyButton::isDisabled()
{
    return isCascadeOpacityEnabled();
}
