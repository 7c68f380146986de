#pragma once

#include "engine/scenegraph/Layer.h"

// Base of a menu screen pushed on a dzMenuSceneController (pause menu, result
// boards). Reference counted like every node; the controller retains the
// screens on its stack.
class dzMenuScene : public engine::Layer {
public:
    static dzMenuScene* create();
    ~dzMenuScene() override = default;

protected:
    dzMenuScene() = default;
};
