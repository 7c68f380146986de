/*
 * Fits the design into the window frame and centres the viewport. Frames with an aspect below 1.5
 * scale to fit and widen the viewport by a side band on each side. Frames up to aspect 1.7777778
 * scale to the height, and wider frames scale to fit.
 */
#include "engine/window/DesignResolution.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kMinStageAspect = 1.5f;
constexpr float kMaxStageAspect = 1.7777778f;
// Half the difference between the stage and the arena widths.
constexpr float kSideBand = 89.0f;

} // namespace

std::optional<DesignResolutionLayout> DesignResolutionLayout::compute(const Size& frame, const Size& design)
{
    // The negated test also rejects NaN sizes.
    if (!(frame.width > 0.0f && frame.height > 0.0f && design.width > 0.0f && design.height > 0.0f)) {
        return std::nullopt;
    }
    float scaleX = frame.width / design.width;
    float scaleY = frame.height / design.height;
    float aspect = frame.width / frame.height;

    DesignResolutionLayout layout;
    float margin = 0.0f;
    float stageWidth = 0.0f;
    if (aspect < kMinStageAspect) {
        layout.scale = std::min(scaleX, scaleY);
        layout.designWidth = kArenaWidth;
        margin = kSideBand * layout.scale;
        stageWidth = kArenaWidth * layout.scale;
    } else {
        // Example: a 1600 x 1000 frame with a design height of 500 has aspect 1.6 and scale 2,
        // whatever scaleX is. A 2400 x 1000 frame with a 1000 x 500 design has aspect 2.4 and
        // scale min(2.4, 2) = 2.
        layout.scale = aspect > kMaxStageAspect ? std::min(scaleX, scaleY) : scaleY;
        layout.designWidth = kStageWidth;
        stageWidth = kStageWidth * layout.scale;
    }
    float height = design.height * layout.scale;
    layout.viewport.setRect((frame.width - stageWidth) / 2.0f - margin, (frame.height - height) / 2.0f,
        stageWidth + 2.0f * margin, height);
    return layout;
}

Rect DesignResolutionLayout::alwaysVisibleRect(const Size& stage)
{
    return Rect((stage.width - kArenaWidth) / 2.0f, 0.0f, kArenaWidth, stage.height);
}

} // namespace engine
