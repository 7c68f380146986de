#pragma once

#include "game/ui/dzMenuItem.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// The on/off toggle of the settings screens with its caption to its left
// (right edge 22 points left of the switch, vertically centred). It shows its
// state but does not change it: the owner's activate callback reads `on`,
// flips the setting and calls setOn; activation is the item's own. No
// pressed or disabled look.
//
// The sprite and caption are children of the switch. Main thread only.
class dzSwitch : public dzMenuItem {
public:
    static constexpr const char* kCaptionFont = "fonts/TVL_eccentric_small.fnt";

    // Autoreleased; null when init fails.
    static dzSwitch* create(const std::string& caption, bool on);

    using dzMenuItem::init;
    virtual bool init(const std::string& caption, bool isOn);

    // Stores the state and shows its frame, selected or normal.
    void setOn(bool isOn);

    void select() override;
    void unselect() override;

    bool on = false;
    engine::Sprite* sprite = nullptr;
    engine::Label* label = nullptr;

protected:
    dzSwitch() = default;

    void showState();

    dzWidgetFrames frames { "dzSwitch" };
};
