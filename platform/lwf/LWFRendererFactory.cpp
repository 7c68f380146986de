/*
 * Fits the stage to a height, centres it across the width, and bumps the revision so drawers place
 * it anew.
 */
#include "platform/lwf/LWFRendererFactory.h"

#include <cmath>

namespace LWF {

void LWFRendererFactory::fitForHeight(float width, float height)
{
    if (!std::isfinite(width) || !std::isfinite(height) || height <= 0.0f) {
        return;
    }
    _scale = height / _stageHeight;
    _offsetX = (width - _stageWidth * _scale) / 2.0f;
    _offsetY = 0.0f;
    ++_revision;
}

} // namespace LWF
