#pragma once

#include "game/ui/dzMenuItem.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
} // namespace engine

class dzMenu;

// The modal question box: a dark backdrop over the window, a board with the
// question and a row of small buttons, drawn in front of everything (global
// z 999 to 1002). Its own menu swallows every control and mouse event it
// receives, so the screen below does not react while the question is open.
// It pops in when it enters the scene, reports the first button chosen to the
// result callback (index 0 for the first label; the back control answers 0)
// and pops out: the board goes, and the dialog stays in its parent with only
// the faded-out backdrop until the parent removes it.
//
// The owner creates it, assigns the result callback, adds it to its screen at
// the screen's origin and disables its own menu until the callback. Main
// thread only.
class dzDialog : public dzMenuItem {
public:
    using ResultCallback = std::function<void(dzDialog*, int)>;

    static constexpr const char* kBoardFrame = "TVL_menu_board_dialog.png";
    static constexpr const char* kBackdropImage = "misc/TVL_whitePixel.png";
    static constexpr const char* kTextFont = "fonts/TVL_eccentric_big.fnt";
    static constexpr const char* kButtonFont = "fonts/TVL_gobly.fnt";
    static constexpr float kBackdropZ = 999.0f;
    static constexpr float kBoardZ = 1000.0f;
    static constexpr float kTextZ = 1001.0f;
    static constexpr float kButtonSpriteZ = 1001.0f;
    static constexpr float kButtonLabelZ = 1002.0f;
    static constexpr uint8_t kBackdropOpacity = 178;

    // The button labels as C strings, ended by a null pointer; at least one.
    // Autoreleased; null when init fails.
    static dzDialog* create(const std::string& question, const char* firstLabel, ...);

    using dzMenuItem::init;
    // Builds backdrop, board, question and buttons; false (logged) without labels.
    virtual bool init(const std::string& question, const std::vector<std::string>& labels);

    // The pop-in: the backdrop fades to 178 in 0.2 s, the board scales from 0
    // to 1 in 0.3 s with an elastic ease.
    void onEnter() override;
    // The buttons' activation: reports the button's column (not for a button
    // outside the menu) and closes. Only the first call counts.
    void onButtonActivated(dzMenuItem* button);
    // The pop-out: the menu stops answering, the backdrop fades to 0 in 0.2 s
    // and the board shrinks away in 0.3 s and is removed. Once only.
    void close();

    float buttonSpacing = 70.0f;
    engine::Sprite* backdrop = nullptr;
    // The board, its question and the menu; null once the board has gone.
    engine::Sprite* board = nullptr;
    engine::Label* text = nullptr;
    dzMenu* menu = nullptr;
    ResultCallback resultCallback;

protected:
    dzDialog() = default;

private:
    void removeBoard();

    bool _answered = false;
};
