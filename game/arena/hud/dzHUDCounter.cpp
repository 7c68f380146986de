/*
 * Builds the objective counter from an icon sprite and a bitmap-font label placed by setIconSide
 * on either side of the icon. setNumber formats an int with dot groups and the affix, then passes
 * it to setText, which touches the label only when the string changes. The layout reads spacing
 * and labelOffsetY at the moment setIconSide runs.
 */
#include "game/arena/hud/dzHUDCounter.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/dzToString.h"

namespace {

// Dots between groups of three digits, counted from the right; a leading sign
// stays outside the grouping.
std::string groupDigits(const std::string& number)
{
    // Example: "-1234567" has digitsStart 1 and size 8. At 8 the loop inserts at 5, giving
    // "-1234.567", then at 2, giving "-1.234.567". It stops at 2 because 2 is not above 4.
    const std::size_t digitsStart = (!number.empty() && number[0] == '-') ? 1 : 0;
    std::string grouped = number;
    // Positions come from the unmodified number and move leftwards, so each insert leaves the
    // earlier ones in place. Three digits or fewer ("123", "-12") get no dot.
    for (std::size_t at = number.size(); at > digitsStart + 3;) {
        at -= 3;
        grouped.insert(at, 1, '.');
    }
    return grouped;
}

} // namespace

dzHUDCounter* dzHUDCounter::create(int iconSide, const std::string& iconFrame, const std::string& fontFile)
{
    auto* counter = new dzHUDCounter();
    // Deleted rather than released: the object is not yet autoreleased.
    if (!counter->init(iconSide, iconFrame, fontFile)) {
        delete counter;
        return nullptr;
    }
    counter->autorelease();
    return counter;
}

dzHUDCounter::~dzHUDCounter() = default;

bool dzHUDCounter::init(int side, const std::string& iconFrame, const std::string& fontFile)
{
    if (!Node::init()) {
        return false;
    }
    // Init starts from a space affix and empty text, so the label is created blank.
    affix = ' ';
    text.clear();

    icon = engine::Sprite::createWithSpriteFrameName(iconFrame);
    if (!icon) {
        engine::logMessage(
            "dzHUDCounter: cannot build the counter: icon frame '%s' is missing", iconFrame.c_str());
        return false;
    }
    icon->getTexture()->setAliasTexParameters();
    addChild(icon);

    label
        = engine::Label::createWithBMFont(fontFile, "", engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO);
    if (!label) {
        engine::logMessage(
            "dzHUDCounter: cannot build the counter: font '%s' does not load", fontFile.c_str());
        return false;
    }
    label->getFontAtlas()->setAliasTexParameters();
    label->setString(text);
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(0.0f, -1.0f), 1);
    label->setColor(engine::Color3B(255, 255, 255));
    addChild(label);

    // Runs only after both children exist, since setIconSide dereferences icon and label.
    setIconSide(side);
    return true;
}

void dzHUDCounter::setIconSide(int side)
{
    iconSide = side;
    // Example: an icon 20 wide with spacing 4 gives labelX 14. Side 0 anchors the label's left
    // edge at x 14; side 1 anchors its right edge at x -14.
    const float labelX = icon->getContentSize().width * 0.5f + spacing;
    if (side == 0) {
        icon->setPosition(engine::Vec2::ZERO);
        label->setAlignment(engine::TextHAlignment::LEFT);
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setPosition(engine::Vec2(labelX, labelOffsetY));
    } else if (side == 1) {
        icon->setPosition(engine::Vec2::ZERO);
        label->setAlignment(engine::TextHAlignment::RIGHT);
        label->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        label->setPosition(engine::Vec2(-labelX, labelOffsetY));
    }
    // Reapplies the text so the label lays out again under its new alignment.
    label->setString(text);
}

void dzHUDCounter::setText(const std::string& s)
{
    if (s == text) {
        return;
    }
    text = s;
    label->setString(text);
}

void dzHUDCounter::setNumber(int n)
{
    const std::string grouped = groupDigits(dzToString(n));
    // With the default affix, side 0 gives " 1.234" and side 1 gives "1.234 ".
    setText(iconSide != 0 ? grouped + affix : affix + grouped);
}
