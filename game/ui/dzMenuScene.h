#pragma once

#include "engine/scenegraph/Node.h"

#include <functional>

class dzMenuSceneController;

// One page of the menus (main menu, pause, boards...), shown on a host node
// through a dzMenuSceneController. Scaled 2 and centred on the window: a
// child at (x, y) is drawn at the window centre plus (2x, 2y).
//
// Created autoreleased; the controller retains the screens on its stack.
// Main thread only.
class dzMenuScene : public engine::Node {
public:
    using ExitCallback = std::function<void(dzMenuScene*)>;

    // Autoreleased; null when init fails.
    static dzMenuScene* create();
    ~dzMenuScene() override = default;

    // The node's init, no exit callback, scale 2, position half the window size.
    bool init() override;
    // The node's exit (so the screen's menu stops listening), then the exit callback.
    void onExit() override;

    virtual void setOnExit(ExitCallback callback);

    ExitCallback onExitCallback;
    // The stack holding the screen, set by push and replace; not owned.
    dzMenuSceneController* controller = nullptr;

protected:
    dzMenuScene() = default;
};
