#pragma once

#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// The objective counter at the top of the screen: an icon and a bitmap-font
// text beside it, left of the text (side 0) or right of it (side 1). A plain
// node with no selection or press behaviour. Callers that write spacing or
// labelOffsetY call setIconSide again to lay it out. Main thread only.
class dzHUDCounter : public engine::Node {
public:
    // An autoreleased counter, or null when init fails (the icon frame or the
    // font cannot be found; logged with its name).
    static dzHUDCounter* create(int iconSide, const std::string& iconFrame, const std::string& fontFile);
    ~dzHUDCounter() override;

    using engine::Node::init;
    // Plain node init; the icon sprite of the frame and the label (left
    // aligned, anchor (0, 0.5), black shadow one point down, white), both with
    // nearest filtering; then the layout of the side.
    bool init(int iconSide, const std::string& iconFrame, const std::string& fontFile);

    // Side 0 puts the label right of the icon, side 1 left of it, at half the
    // icon's width plus spacing; other sides keep the layout. Every side sets
    // the label's text again.
    void setIconSide(int side);
    // Nothing for the current text.
    void setText(const std::string& s);
    // The number with a "." between groups of three digits (1.234.567, a sign
    // stays in front: -1.234) and the affix on the icon's side.
    void setNumber(int n);

    int32_t iconSide = 0;
    engine::Label* label = nullptr;
    engine::Sprite* icon = nullptr;
    std::string text;
    float spacing = 0.0f;
    float labelOffsetY = 0.0f;
    char affix = ' ';

protected:
    dzHUDCounter() = default;
};
