#pragma once

#include "engine/scenegraph/LayerColor.h"
#include "game/ui/dzMenuSceneController.h"

#include <functional>

class dzMenuScene;

// A full-window black layer hosting a stack of menu screens (its controller,
// screens at z 1) outside the hub and the round. The screens it opens with
// come from the front end, which installs a factory for each host at start-up,
// so this room never includes the menus it shows.
//
// The controller releases the stacked screens when the host is destroyed.
// Main thread only.
class dzMenuHostScene : public engine::LayerColor {
public:
    // An autoreleased screen, or null (logged by the factory).
    using ScreenFactory = std::function<dzMenuScene*()>;

    dzMenuSceneController controller;

protected:
    dzMenuHostScene() = default;

    // Opaque black over the window, then the controller on this layer at z 1.
    bool initHost();
    // Pushes the screen the factory makes; without a factory or a screen the
    // host stays empty, with a log line naming it.
    void pushFirstScreen(const ScreenFactory& factory, const char* hostName);
};
