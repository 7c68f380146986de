#pragma once

#include "engine/foundation/math/Rect.h"
#include "engine/foundation/math/Size.h"

#include <optional>

namespace engine {

// The game's design-resolution rule. Scenes are laid out on a stage
// kStageWidth points wide around a kArenaWidth-point arena; the viewport is
// scaled and centred so that the arena's width is always visible.
struct DesignResolutionLayout {
    static constexpr float kArenaWidth = 960.0f;
    static constexpr float kStageWidth = 1138.0f;

    // Pixels per design point, on both axes.
    float scale = 1.0f;
    // The design width the rule leaves behind for its next run: kArenaWidth
    // for frames narrower than 3:2, else kStageWidth.
    float designWidth = kStageWidth;
    // The GL viewport in pixels, origin bottom left.
    Rect viewport;

    // The layout of a frame (pixels) for a design size (points). The design
    // width is the one stored by the previous run (the caller's value on the
    // first), so repeated runs on a frame narrower than 3:2 can differ. Empty
    // unless all four dimensions are greater than 0.
    static std::optional<DesignResolutionLayout> compute(const Size& frame, const Size& design);
    // The part of a stage of that size (points, origin bottom left) that
    // every frame shows: the middle kArenaWidth points at full height.
    static Rect alwaysVisibleRect(const Size& stage);
};

} // namespace engine
