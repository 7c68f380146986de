/*
 * A menu item showing an on or off frame with a right-anchored caption to its left. init picks the
 * unselected frame for `on`, then places and styles the caption and centres both. setOn, select
 * and unselect all go through showState, which picks one of the four frames from `on` and the
 * item's selected flag.
 */
#include "game/ui/widgets/dzSwitch.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"

namespace {

// The switch has only a normal and a selected look for each state.
const std::string kOnNormal = "TVL_menu_btn_switch_on_normal.png";
const std::string kOnSelected = "TVL_menu_btn_switch_on_selected.png";
const std::string kOffNormal = "TVL_menu_btn_switch_off_normal.png";
const std::string kOffSelected = "TVL_menu_btn_switch_off_selected.png";

const std::string& frameFor(bool on, bool selected)
{
    if (on) {
        return selected ? kOnSelected : kOnNormal;
    }
    return selected ? kOffSelected : kOffNormal;
}

} // namespace

dzSwitch* dzSwitch::create(const std::string& caption, bool on)
{
    auto* item = new dzSwitch();
    if (!item->init(caption, on)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool dzSwitch::init(const std::string& caption, bool isOn)
{
    if (!dzMenuItem::init()) {
        return false;
    }
    on = isOn;
    sprite = frames.createSprite(frameFor(on, false));
    label = dzCreateLabel(kCaptionFont, caption, engine::TextHAlignment::RIGHT);
    if (!sprite || !label) {
        return false;
    }
    addChild(sprite);
    dzUseNearestFiltering(label);
    // With the caption anchored at its right middle, a 60-wide sprite puts the caption's right
    // edge at x -52, 22 points beyond the sprite's half-width. Centring later shifts both by the
    // same half size.
    label->setPositionX(-22.0f - sprite->getContentSize().width * 0.5f);
    label->setAlignment(label->getHorizontalAlignment(), engine::TextVAlignment::CENTER);
    label->setColor(kDzButtonTextColor);
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(0.0f, 1.0f), 1);
    label->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    addChild(label);
    dzSetButtonSounds(this);
    dzCentreOnSprite(this, sprite, { label });
    return true;
}

void dzSwitch::setOn(bool isOn)
{
    on = isOn;
    showState();
}

void dzSwitch::showState()
{
    frames.show(sprite, frameFor(on, selected));
}

void dzSwitch::select()
{
    dzMenuItem::select();
    showState();
}

void dzSwitch::unselect()
{
    dzMenuItem::unselect();
    showState();
}
