#pragma once

#include "engine/window/Application.h"
#include "game/app/settings/dzSettingsFile.h"

#include <functional>
#include <memory>

namespace engine {
class Node;
}
class dzInputDispatcher;

// The storefront's warning hook: prints the text to standard error as it is.
void steamWarningMessageHook(int severity, const char* text);

// The game's application: its start-up brings up the storefront, the two
// settings files, the input dispatcher, the window, the sound flags, the
// search paths, the language and the first scene, and schedules the one
// per-frame callback that keeps the audio manager and the stats store
// running. Window focus changes become the game events kEventDidEnterBackground
// and kEventWillEnterForeground.
//
// Construct one on the entry point's stack and call run(); it must outlive
// run(). Main thread only.
class AppDelegate : public engine::Application {
public:
    static constexpr const char* kEventDidEnterBackground = "event_app_did_enter_background";
    static constexpr const char* kEventWillEnterForeground = "event_app_will_enter_foreground";
    static constexpr const char* kEventDidEnterFullscreen = "event_app_did_enter_fullscreen";
    static constexpr const char* kEventDidExitFullscreen = "event_app_did_exit_fullscreen";
    // The key of the per-frame service timer.
    static constexpr const char* kServicesKey = "text";
    static constexpr float kDesignWidth = 960.0f;
    static constexpr float kDesignHeight = 640.0f;

    // Makes the layer of the first scene (the loading scene), autoreleased;
    // null when it cannot be made.
    using FirstLayerFactory = std::function<engine::Node*()>;

    // `clock` paces the frames (null: the machine's monotonic clock) and is
    // not owned.
    explicit AppDelegate(FirstLayerFactory firstLayer, platform::FrameClock* clock = nullptr);
    // Saves the stats changed since the last frame, once start-up has run.
    ~AppDelegate() override;

    // The start-up steps in order; false (logged) when the storefront cannot
    // start, the window cannot be opened or the first scene cannot be made.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Shuts the storefront down and drops the animation registry and the
    // leaderboards. Nothing calls it at the end of a run.
    void applicationWillTerminate() override;
    // Store "fullscreenOn" in "defaults.sav", save it, then dispatch their event.
    void applicationDidEnterFullscreen() override;
    void applicationDidExitFullscreen() override;

    // Brings the storefront up with the warning hook and the overlay's
    // notifications in the bottom-right corner; false when it cannot start.
    virtual bool startPlatform();
    // Completion of the "save.sav" load: migrates the file when it is ready.
    static void onSaveFileLoaded(dzSettingsFile::State state);
    // Every frame from the service timer: the audio manager, then the stats store.
    virtual void updateServices(float dt);

private:
    bool openWindow(bool fullscreen);
    void storeFullscreen(bool on, const char* event);

    FirstLayerFactory _firstLayer;
    std::unique_ptr<dzInputDispatcher> _inputDispatcher;
    bool _servicesScheduled = false;
};
