#pragma once

#include "game/ui/dzMenuItem.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <cstdint>
#include <string>

namespace engine {
class Sprite;
}

// The arrow of the selectors: direction 0 left, 1 right, 2 up, 3 down, full
// size or small. The enabled looks are "TVL_menu_btn_arrow_<direction>"
// (+ "_small") + state suffix; the disabled looks are shared by every
// direction as "TVL_menu_btn_arrow" (+ "_small"). Being disabled cross-fades
// from the old look. Colouring the button colours the arrow.
//
// A direction outside 0 to 3 has no frames of its own: the button logs the
// missing names once and draws nothing for those looks. Main thread only.
class dzArrowButton : public dzMenuItem {
public:
    static constexpr const char* kDisabledBase = "TVL_menu_btn_arrow";

    // Autoreleased; null when init fails.
    static dzArrowButton* create(int direction, bool small);

    using dzMenuItem::init;
    virtual bool init(int direction, bool small);
    // The base name of the direction; empty for a direction outside 0 to 3.
    void setDirectionBase();

    void select() override;
    void unselect() override;
    // The pressed frame, also while disabled; on release the resting frame.
    void setPressed(bool isPressed) override;
    // True: the disabled frame at once, with a copy of the old look fading out
    // over it in 0.25 s (on every call). False: the enabled frame at once.
    void setDisabled(bool isDisabled) override;

    engine::Sprite* sprite = nullptr;
    int32_t direction = 0;
    std::string suffix;
    std::string baseName;

protected:
    dzArrowButton() = default;

    dzWidgetFrames frames { "dzArrowButton" };
};
