#pragma once

#include "engine/scenegraph/Sprite.h"

#include <cstdint>

namespace engine {
class EventListenerCustom;
}

// A decal lying on a platform cell (the scorch mark of a rocket): while it is
// on stage it hears "event_grid_cell_destroyed" and leaves its parent when its
// own cell is destroyed. The creator places it.
class dzOnPlatformSprite : public engine::Sprite {
public:
    // The scorch-mark frame; null (logged) when the frame is missing.
    static dzOnPlatformSprite* create(int32_t cellIndex);

    ~dzOnPlatformSprite() override;

    void onEnter() override;
    void onExit() override;
    // Stops its actions, fades to 0 over duration seconds, then leaves its
    // parent.
    void fadeOut(float duration);

    engine::EventListenerCustom* listener = nullptr;
    int32_t cellIndex = -1;

private:
    void removeListener();
};
