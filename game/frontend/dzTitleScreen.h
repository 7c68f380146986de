#pragma once

#include "engine/scenegraph/Layer.h"

namespace engine {
class EventCustom;
class Event;
class LWFNode;
} // namespace engine

// The title: the menu music and the title sound, the title movie idling over
// the still title picture, a prompt pulsing between black and grey and a
// legal notice. Releasing confirm or any mouse button plays the movie's exit
// (from frame 2) and lets the title sound go ("keyOff"); the movie's event
// "goToMainMenu" fades to the main menu once, however often it comes.
//
// Without its movie the title leaves at once on the same input (logged).
// Main thread only.
class dzTitleScreen : public engine::Layer {
public:
    static constexpr const char* kTitleSound = "event:/Interface/titleScreen";
    static constexpr const char* kSheet = "spritesheets/menu/TVL_menu_titlescreen.plist";
    static constexpr const char* kMovie = "cutscenes/TVL_titlescreen.lwfdata/TVL_titlescreen.lwf";
    static constexpr const char* kLeaveEvent = "goToMainMenu";
    static constexpr float kMainMenuFadeSeconds = 2.0f;

    // Autoreleased; null when the layer cannot be set up.
    static dzTitleScreen* create();

    bool init() override;

    // The control listener with scene-graph priority, then the mouse-up one.
    void addInputListeners();
    void onControl(engine::EventCustom* event);
    void onMouseUp(engine::Event* event);
    // Jumps the movie to its exit and sends the title sound its cue.
    void leaveTitle();
    // The movie's leave event: the fade to the main menu, started once.
    void goToMainMenu();

    // The title movie, or null when it could not be loaded.
    engine::LWFNode* getTitleMovie() const { return titleMovie; }
    int getTitleSoundHandle() const { return titleSoundHandle; }

protected:
    dzTitleScreen() = default;

private:
    void addTitleMovie();
    void addTexts();

    engine::LWFNode* titleMovie = nullptr;
    int titleSoundHandle = -1;
    bool _mainMenuStarted = false;
};
