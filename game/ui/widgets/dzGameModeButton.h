#pragma once

#include "game/ui/dzMenuItem.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventCustom;
class EventListenerCustom;
class EventListenerMouse;
class Label;
class Sprite;
}
class dzArrowButton;

// The board on the hub's map that names the game mode to start, with a small
// up and down arrow to change it. It listens to the controls and the mouse by
// itself (it is no item of a dzMenu): up and down, the arrows and the wheel
// walk its options multiplayer, campaign, arcade (clamped at both ends), a
// click on the board activates it. On the shop and the exit it is locked to a
// fixed title and ignores input, remembering only the up and down controls'
// state. Main thread only.
class dzGameModeButton : public dzMenuItem {
public:
    static constexpr int kMoveTag = 1;
    static constexpr float kMoveSeconds = 0.2f;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr const char* kMoveSound = "event:/Interface/gameModeSelect";
    static constexpr const char* kNormalFrame = "TVL_menu_btn_gameselector_normal.png";
    static constexpr const char* kPressedFrame = "TVL_menu_btn_gameselector_pressed.png";
    static constexpr const char* kFont = "fonts/TVL_gobly.fnt";

    // Autoreleased; null on failure. Mode 0 arcade, 1 campaign, 2 multiplayer.
    static dzGameModeButton* create(int mode);
    // The localised name of the mode (0 arcade, 1 campaign, 2 multiplayer); empty for any other.
    static std::string modeName(int mode);

    using dzMenuItem::init;
    virtual bool init(int mode);
    void onEnter() override;
    void onExit() override;

    // Shows the mode's name (another mode shows an empty label).
    void setMode(int mode);
    void selectNextOption();
    void selectPreviousOption();
    void updateArrows();
    // Glides to the position (parent space) in 0.2 s, replacing a running glide, with its sound.
    void moveTo(const engine::Vec2& position);
    void showShopTitle();
    void showMainMenuTitle();
    void restoreModeTitle();

    void setPressed(bool isPressed) override;
    // Fades out and hides, or shows and fades in, over 0.25 s.
    void setDisabled(bool isDisabled) override;

    void onControl(engine::EventCustom* event);
    void onMouseButton(engine::Event* event);
    void onMouseMove(engine::Event* event);
    void onMouseScroll(engine::Event* event);

    int currentMode() const { return _currentMode; }
    int currentIndex() const { return _currentIndex; }
    const std::vector<int>& options() const { return _options; }
    bool isLocked() const { return _locked; }

    engine::Sprite* board = nullptr;
    engine::Label* label = nullptr;
    dzArrowButton* upArrow = nullptr;
    dzArrowButton* downArrow = nullptr;

protected:
    dzGameModeButton() = default;

private:
    void lock(const char* titleKey);
    void fadeArrows(bool in);
    bool ignoresMouse() const;
    // Presses, waits 0.1 s, steps the option, releases and activates the arrow.
    void scrollArrow(dzArrowButton* arrow, bool previous);
    void releaseArrowAndStep(dzArrowButton* arrow, bool previous);

    dzWidgetFrames _frames { "dzGameModeButton" };
    engine::EventListenerCustom* _controlListener = nullptr;
    int _currentMode = 0;
    bool _locked = false;
    bool _mouseHeld = false;
    bool _savedDownPressed = false;
    bool _savedUpPressed = false;
    std::vector<int> _options;
    int _currentIndex = 0;
};
