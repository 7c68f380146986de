#pragma once

#include "game/ui/dzMenuItem.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <cstdint>
#include <string>

namespace engine {
class EventCustom;
class EventListenerCustom;
class EventListenerMouse;
class Label;
class Sprite;
} // namespace engine

class dzArrowButton;

// A whole number from 5 to 99 between a text before and a text after it,
// with an up and a down arrow on its right. Up (6) and down (7) controls
// press an arrow while held and step on release; the wheel steps too. Both
// count only while the button is selected and its menu takes input; a
// control held while it is not selected shows on its arrow once the
// selection arrives. A release steps only after a press the button kept, so
// a key pressed before it listened (a jump held as its board dropped in)
// changes nothing. A step past either end keeps the number but still plays
// the arrow's press sound.
//
// Inside a dzMenu the menu drives selection and activation: a click on the
// body (outside the arrows) or confirm activates the button itself, whose
// owner then reads `value`. Labels, board and arrows are children. Main
// thread only.
class dzNumberButton : public dzMenuItem {
public:
    static constexpr int16_t kMinimum = 5;
    static constexpr int16_t kMaximum = 99;
    static constexpr int16_t kStartValue = 10;
    static constexpr const char* kFont = "fonts/TVL_gobly.fnt";
    static constexpr const char* kFrame = "TVL_menu_btn_numberselector_normal.png";
    static constexpr const char* kRetryFrame = "TVL_menu_btn_numberselector_retry_normal.png";
    // How long a wheel turn shows its arrow pressed before the step.
    static constexpr float kWheelPressSeconds = 0.1f;

    // Autoreleased; null when init fails. Starts at 10.
    static dzNumberButton* create(const std::string& textBefore, const std::string& textAfter);
    // The rematch look of the versus board, starting at `startValue` clamped to 5..99.
    static dzNumberButton* createRetry(
        int16_t startValue, const std::string& textBefore, const std::string& textAfter);

    using dzMenuItem::init;
    virtual bool init(const std::string& textBefore, const std::string& textAfter, int16_t startValue,
        bool selectedOnly, const std::string& boardFrame);

    // Clamps to minimum..maximum and shows the number; no sound, no callback.
    void setValue(int16_t newValue);
    // A step of +1 (up) or -1 (down) through setValue, then the arrow's activation.
    void stepUp();
    void stepDown();

    // The item's select, the selected board, and the arrows pressed as the
    // up and down controls are held.
    void select() override;
    // The item's unselect, the normal board, both arrows released.
    void unselect() override;
    void setPressed(bool isPressed) override;
    // Stored only: the look does not change.
    void setDisabled(bool isDisabled) override;
    // Over the button: the arrow under the cursor is selected (and pressed
    // while the mouse button is held); true. Elsewhere: false.
    bool hitTestHover(engine::EventMouse* event) override;
    // An arrow under the cursor presses, and steps on release: false. Else
    // whether the cursor is on the body, which the menu presses and activates.
    bool hitTestPress(engine::EventMouse* event) override;

    void onEnter() override;
    void onExit() override;

    int16_t value = kStartValue;
    int16_t maximum = kMaximum;
    int16_t minimum = kMinimum;
    bool onlyWhenSelected = true;
    // The board frame name without its state part.
    std::string imageBase;
    engine::Sprite* board = nullptr;
    engine::Label* textBeforeLabel = nullptr;
    engine::Label* textAfterLabel = nullptr;
    engine::Label* numberLabel = nullptr;
    dzArrowButton* upArrow = nullptr;
    dzArrowButton* downArrow = nullptr;
    // The last event given to hitTestPress was a button press.
    bool mouseHeld = false;
    // Whether the up and down controls are held by a press the button kept
    // (also while not selected); a release steps only when its flag is set.
    bool savedUpPressed = false;
    bool savedDownPressed = false;

protected:
    dzNumberButton() = default;

    void onControl(engine::EventCustom* event);
    void onMouseScroll(engine::EventMouse* event);
    // Enabled, visible, and with no dzMenu parent or an enabled one (a
    // board's menu is disabled while the board drops in).
    bool takesInput();
    // Whether controls and the wheel count now: takesInput and, with
    // onlyWhenSelected, selected.
    bool listens();
    void step(dzArrowButton* arrow, int16_t by);

private:
    void showBoard(dzWidgetState state);

    engine::EventListenerCustom* _controlListener = nullptr;
    engine::EventListenerMouse* _mouseListener = nullptr;
    dzWidgetFrames _frames { "dzNumberButton" };
};
