#pragma once

#include "engine/foundation/Types.h"
#include "engine/foundation/math/Vec2.h"
#include "engine/rendering/TextAlignment.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class dzMenuItem;

namespace engine {
class Label;
class Node;
class Sprite;
class SpriteFrame;
} // namespace engine

// What the menu widgets share: the state images, the label style of the
// buttons, pixel-art filtering and the placing of their children.

// A widget's look. Each state's image is a sprite frame named by a base name
// followed by the state's suffix.
enum class dzWidgetState : int32_t {
    Normal = 0,
    Selected = 1,
    Pressed = 2,
    Disabled = 3,
    DisabledSelected = 4,
};
inline constexpr int32_t kDzWidgetStateCount = 5;

// "_normal.png", "_selected.png", "_pressed.png", "_disabled.png" or "_disabled_selected.png".
const char* dzWidgetStateSuffix(dzWidgetState state);
// The look of a widget that is not pressed.
dzWidgetState dzWidgetRestingState(bool selected, bool disabled);

// Label colours of the button style.
inline constexpr engine::Color3B kDzButtonTextColor { 255, 241, 205 };
inline constexpr engine::Color3B kDzButtonTextDisabledColor { 81, 78, 59 };

// The state frames of one widget and the showing of frames on its sprites.
// The names are built once, so switching looks builds no strings. A frame
// missing from the loaded sheets is logged once per widget and name; the
// sprite then keeps what it shows (a sprite made from a missing frame is
// empty and draws nothing). Main thread only.
class dzWidgetFrames {
public:
    // `widget` names the widget in log lines; a string literal.
    explicit dzWidgetFrames(const char* widget)
        : _widget(widget)
    {
    }

    // Names the enabled states (normal, selected, pressed) after `enabledBase`
    // and the disabled ones after `disabledBase`.
    void setBases(const std::string& enabledBase, const std::string& disabledBase);
    void setName(dzWidgetState state, std::string frameName);
    const std::string& name(dzWidgetState state) const { return _names[static_cast<size_t>(state)]; }

    // An autoreleased, nearest-filtered sprite of the frame; for a missing
    // frame an empty sprite. Null only when no sprite can be made at all.
    engine::Sprite* createSprite(const std::string& frameName);
    // Shows the frame on the sprite; an empty name or a null sprite changes nothing.
    void show(engine::Sprite* sprite, const std::string& frameName);
    void show(engine::Sprite* sprite, dzWidgetState state) { show(sprite, name(state)); }

private:
    // The cached frame, or null after logging the name (once).
    engine::SpriteFrame* find(const std::string& frameName);

    const char* _widget;
    std::array<std::string, kDzWidgetStateCount> _names;
    std::vector<std::string> _reported;
};

// An autoreleased bitmap-font label. A font that cannot be loaded is logged
// and the text falls back to a system-font label, so the caller always gets
// a label (null only when no label can be made at all).
engine::Label* dzCreateLabel(
    const std::string& fontFile, const std::string& text, engine::TextHAlignment alignment);

// A label in the button style: centred both ways, y 2, the enabled look,
// nearest-filtered.
engine::Label* dzCreateButtonLabel(const std::string& text, const std::string& fontFile);
// The enabled look (colour 255, 241, 205, shadow 0, 0, 0, 60 at (0, 1)) or the
// disabled one (81, 78, 59, shadow 255, 255, 255, 21 at (0, -1)). Null is ignored.
void dzSetButtonLabelLook(engine::Label* label, bool disabled);

// Keeps the label's letters within `width` x `height` points of its parent's
// space; 0 leaves that direction free. With `wrap` the text first breaks at
// spaces to the width (a label with fixed dimensions keeps its own); what still
// does not fit (one long word, too many lines) is scaled down, never up. The
// label's scale is set from 1, so call it again after the text changes.
void dzFitLabel(engine::Label* label, float width, float height, bool wrap = true);
// Fits a button's label inside its sprite, leaving a margin at both sides.
void dzFitButtonLabel(engine::Label* label, const engine::Sprite* sprite);

// Nearest-neighbour sampling for the texture of the sprite or the pages of the label; null is ignored.
void dzUseNearestFiltering(engine::Sprite* sprite);
void dzUseNearestFiltering(engine::Label* label);

// Moves every node of the list by the offset; nulls are skipped.
void dzMoveNodes(std::initializer_list<engine::Node*> nodes, const engine::Vec2& offset);
// The buttons' centring: the widget takes the sprite's content size and the
// sprite and the other nodes move by half of it, so a child that stood at
// (0, 0) ends at the centre of the widget's rectangle.
void dzCentreOnSprite(
    engine::Node* widget, engine::Sprite* sprite, std::initializer_list<engine::Node*> others);
// The press sound "event:/Interface/buttonPress" and the select sound
// "event:/Interface/buttonSelect" of the buttons, switch and label button.
void dzSetButtonSounds(dzMenuItem* item);

// What the labelled buttons build: a sprite of the frame and a label in the
// button style, added to the button and centred on the sprite, and the button
// sounds. False when the sprite or the label cannot be made.
bool dzBuildLabelledButton(dzMenuItem* button, dzWidgetFrames& frames, const std::string& frameName,
    const std::string& text, const std::string& fontFile, engine::Sprite*& sprite, engine::Label*& label);
