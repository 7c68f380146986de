/*
 * Shared look helpers for the menu widgets: frame names per widget state, sprite and label
 * creation with fallbacks, label fitting and centring. dzWidgetFrames holds one frame name per
 * state, set by setName or setBases. It looks frames up in the sprite frame cache and logs each
 * missing name once per instance. Widgets build their parts with createSprite and dzCreateLabel or
 * dzBuildLabelledButton, then call dzCentreOnSprite so parts placed around the origin end up
 * around the sprite's centre.
 */
#include "game/ui/widgets/dzWidgetLook.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenuItem.h"

#include <algorithm>

const char* dzWidgetStateSuffix(dzWidgetState state)
{
    switch (state) {
    case dzWidgetState::Normal:
        return "_normal.png";
    case dzWidgetState::Selected:
        return "_selected.png";
    case dzWidgetState::Pressed:
        return "_pressed.png";
    case dzWidgetState::Disabled:
        return "_disabled.png";
    case dzWidgetState::DisabledSelected:
        return "_disabled_selected.png";
    }
    // Reached only for a value outside the enum, which falls back to the normal suffix.
    return "_normal.png";
}

// Pressed is never a resting state; callers choose it themselves.
dzWidgetState dzWidgetRestingState(bool selected, bool disabled)
{
    if (disabled) {
        return selected ? dzWidgetState::DisabledSelected : dzWidgetState::Disabled;
    }
    return selected ? dzWidgetState::Selected : dzWidgetState::Normal;
}

void dzWidgetFrames::setBases(const std::string& enabledBase, const std::string& disabledBase)
{
    for (int32_t i = 0; i < kDzWidgetStateCount; ++i) {
        const auto state = static_cast<dzWidgetState>(i);
        // Only the two disabled states take disabledBase: bases A and B give A_pressed.png but
        // B_disabled.png.
        const bool disabledLook
            = state == dzWidgetState::Disabled || state == dzWidgetState::DisabledSelected;
        setName(state, (disabledLook ? disabledBase : enabledBase) + dzWidgetStateSuffix(state));
    }
}

void dzWidgetFrames::setName(dzWidgetState state, std::string frameName)
{
    _names[static_cast<size_t>(state)] = std::move(frameName);
}

engine::SpriteFrame* dzWidgetFrames::find(const std::string& frameName)
{
    if (engine::SpriteFrame* frame
        = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
        return frame;
    }
    // _reported belongs to this instance, so a missing name logs once per dzWidgetFrames, not once
    // per show.
    if (std::find(_reported.begin(), _reported.end(), frameName) == _reported.end()) {
        _reported.push_back(frameName);
        engine::logMessage("%s: sprite frame '%s' is missing from the loaded sheets; nothing is drawn for it",
            _widget, frameName.c_str());
    }
    return nullptr;
}

engine::Sprite* dzWidgetFrames::createSprite(const std::string& frameName)
{
    // An empty name skips the lookup and its log, and yields a blank sprite.
    engine::SpriteFrame* frame = frameName.empty() ? nullptr : find(frameName);
    engine::Sprite* sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!sprite) {
        // Draws nothing until a frame that exists is shown on it.
        sprite = engine::Sprite::create();
    }
    dzUseNearestFiltering(sprite);
    return sprite;
}

void dzWidgetFrames::show(engine::Sprite* sprite, const std::string& frameName)
{
    if (!sprite || frameName.empty()) {
        return;
    }
    // A missing frame leaves the sprite on its current frame.
    if (engine::SpriteFrame* frame = find(frameName)) {
        sprite->setSpriteFrame(frame);
    }
}

engine::Label* dzCreateLabel(
    const std::string& fontFile, const std::string& text, engine::TextHAlignment alignment)
{
    if (engine::Label* label
        = engine::Label::createWithBMFont(fontFile, text, alignment, 0, engine::Vec2::ZERO)) {
        return label;
    }
    // Falls back to a system-font label so the text still shows; null only if that also fails.
    engine::logMessage("cannot load the font '%s'; the text '%s' is shown in the system font",
        fontFile.c_str(), text.c_str());
    engine::Label* label = engine::Label::create();
    if (label) {
        label->setAlignment(alignment);
        label->setString(text);
    }
    return label;
}

engine::Label* dzCreateButtonLabel(const std::string& text, const std::string& fontFile)
{
    engine::Label* label = dzCreateLabel(fontFile, text, engine::TextHAlignment::CENTER);
    if (!label) {
        return nullptr;
    }
    label->setAlignment(label->getHorizontalAlignment(), engine::TextVAlignment::CENTER);
    // Raised 2 points, vertically centred and given the enabled button look.
    label->setPositionY(2.0f);
    dzSetButtonLabelLook(label, false);
    dzUseNearestFiltering(label);
    return label;
}

void dzFitLabel(engine::Label* label, float width, float height, bool wrap)
{
    if (!label) {
        return;
    }
    // Starts from scale 1 so a label fitted before is measured afresh.
    label->setScale(1.0f);
    if (wrap && width >= 1.0f) {
        label->setMaxLineWidth(static_cast<unsigned int>(width));
    }
    const engine::Size size = label->getContentSize();
    // The scale only ever shrinks: a 125-wide label in width 100 gets 0.8. A zero or negative
    // limit leaves that axis unchecked.
    float scale = 1.0f;
    if (width > 0.0f && size.width > width) {
        scale = std::min(scale, width / size.width);
    }
    if (height > 0.0f && size.height > height) {
        scale = std::min(scale, height / size.height);
    }
    label->setScale(scale);
}

void dzFitButtonLabel(engine::Label* label, const engine::Sprite* sprite)
{
    if (!sprite) {
        return;
    }
    // Leaves a 3-point margin on each side, so an 80-wide frame fits the label in 74.
    constexpr float kSideMargin = 3.0f;
    const engine::Size& frame = sprite->getContentSize();
    dzFitLabel(label, frame.width - 2.0f * kSideMargin, frame.height);
}

void dzSetButtonLabelLook(engine::Label* label, bool disabled)
{
    if (!label) {
        return;
    }
    if (disabled) {
        label->setColor(kDzButtonTextDisabledColor);
        label->enableShadow(engine::Color4B(255, 255, 255, 21), engine::Size(0.0f, -1.0f), 1);
    } else {
        label->setColor(kDzButtonTextColor);
        label->enableShadow(engine::Color4B(0, 0, 0, 60), engine::Size(0.0f, 1.0f), 1);
    }
}

void dzUseNearestFiltering(engine::Sprite* sprite)
{
    if (sprite && sprite->getTexture()) {
        sprite->getTexture()->setAliasTexParameters();
    }
}

void dzUseNearestFiltering(engine::Label* label)
{
    if (!label) {
        return;
    }
    // Bitmap-font labels filter through their atlas; the system-font fallback filters through its
    // text sprite.
    if (engine::FontAtlas* atlas = label->getFontAtlas()) {
        atlas->setAliasTexParameters();
    } else {
        dzUseNearestFiltering(label->getTextSprite());
    }
}

void dzMoveNodes(std::initializer_list<engine::Node*> nodes, const engine::Vec2& offset)
{
    for (engine::Node* node : nodes) {
        // Null entries are skipped.
        if (node) {
            node->setPosition(node->getPosition() + offset);
        }
    }
}

void dzCentreOnSprite(
    engine::Node* widget, engine::Sprite* sprite, std::initializer_list<engine::Node*> others)
{
    // A 120 by 40 sprite moves the sprite and each other node by (60, 20). Each call shifts again,
    // so call it once.
    widget->setContentSize(sprite->getContentSize());
    const engine::Size& size = widget->getContentSize();
    const engine::Vec2 half(size.width * 0.5f, size.height * 0.5f);
    dzMoveNodes({ sprite }, half);
    dzMoveNodes(others, half);
}

void dzSetButtonSounds(dzMenuItem* item)
{
    item->setPressSound(dzInterfaceSound::kButtonPress);
    item->setSelectSound(dzInterfaceSound::kButtonSelect);
}

bool dzBuildLabelledButton(dzMenuItem* button, dzWidgetFrames& frames, const std::string& frameName,
    const std::string& text, const std::string& fontFile, engine::Sprite*& sprite, engine::Label*& label)
{
    sprite = frames.createSprite(frameName);
    label = dzCreateButtonLabel(text, fontFile);
    // On failure no child is added and no sounds are set.
    if (!sprite || !label) {
        return false;
    }
    button->addChild(sprite);
    button->addChild(label);
    dzFitButtonLabel(label, sprite);
    dzCentreOnSprite(button, sprite, { label });
    dzSetButtonSounds(button);
    return true;
}
