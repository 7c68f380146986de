#pragma once

#include "engine/scenegraph/LayerColor.h"

namespace engine {
class EventCustom;
class Label;
class EventListenerCustom;
class EventMouse;
}
class dzArrowButton;

// The credits: a board with the credits file's sections (title, then the
// entries as "role  name" or a centred name) on a list that drifts up on its
// own and scrolls fast while an arrow or the up and down controls are held,
// stopping at both ends. The back button (and the back control) slides the
// main menu in from the bottom.
//
// The layer is not scaled: the board is drawn at scale 2, so list units and
// speeds (board space) are twice as large on the screen. Children are owned
// by the scene graph; the fields are plain pointers. Main thread only.
class dzCreditsScene : public engine::LayerColor {
public:
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kDriftSpeed = 25.0f;
    static constexpr float kFastSpeed = 150.0f;
    static constexpr const char* kCreditsFile = "misc/credits.json";
    static constexpr const char* kSheet = "spritesheets/menu/TVL_menu_mainMenu.plist";

    // Autoreleased; null when the layer cannot be set up.
    static dzCreditsScene* create();

    // The list's y after `dt` seconds at `speed` from `y`, held within 0 and
    // `limit` (whichever order they come in).
    static float scrolledY(float y, float speed, float dt, float limit);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // One frame of scrolling; the arrows' disabled looks follow the ends.
    void updateScroll(float dt);
    void onControl(engine::EventCustom* event);
    void onMouseButton(engine::EventMouse* event, bool down);
    void onMouseMove(engine::EventMouse* event);
    void onBack();

    // Board units per second added to the list's y; positive scrolls forward.
    float scrollSpeed = kDriftSpeed;
    bool keyHeld = false;
    bool mouseHeld = false;
    // The list's largest y: its height.
    float scrollLimit = 0.0f;
    engine::Label* title = nullptr;
    engine::Node* list = nullptr;
    dzArrowButton* upArrow = nullptr;
    dzArrowButton* downArrow = nullptr;
    engine::EventListenerCustom* controlListener = nullptr;

protected:
    dzCreditsScene() = default;

private:
    // Adds the credit labels to `list` and sets scrollLimit.
    void fillList();
    // Fast scrolling along the arrow's direction while held, the drift after.
    void holdArrow(dzArrowButton* arrow, bool held);
};
