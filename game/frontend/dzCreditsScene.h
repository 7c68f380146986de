#pragma once

#include "game/ui/dzMenuHostScene.h"

// The credits. Until the scrolling list comes, a titled page whose back
// button slides the main menu in from the bottom. Main thread only.
class dzCreditsScene : public dzMenuHostScene {
public:
    static constexpr float kSlideSeconds = 0.3f;

    // Autoreleased; null when the layer cannot be set up.
    static dzCreditsScene* create();

    bool init() override;

protected:
    dzCreditsScene() = default;
};
