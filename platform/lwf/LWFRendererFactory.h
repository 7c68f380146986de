#pragma once

namespace LWF {

// How an instance's stage is placed in the node that draws it: scaled by
// `scale` about its bottom-left corner, which sits at (offsetX, offsetY) in
// the node's space. Scale 1 at (0, 0) until a fit. `revision` grows with
// every change, so a drawer can tell that it must place the stage anew.
class LWFRendererFactory {
public:
    LWFRendererFactory(float stageWidth, float stageHeight)
        : _stageWidth(stageWidth)
        , _stageHeight(stageHeight)
    {
    }

    // Scales the stage so that its height is `height` and centres it across
    // `width` (the offset is half of what is left over, negative when the
    // scaled stage is wider). A height that is not a positive finite number or
    // a width that is not finite changes nothing.
    void fitForHeight(float width, float height);

    float scale() const { return _scale; }
    float offsetX() const { return _offsetX; }
    float offsetY() const { return _offsetY; }
    unsigned revision() const { return _revision; }

private:
    float _stageWidth;
    float _stageHeight;
    float _scale = 1.0f;
    float _offsetX = 0.0f;
    float _offsetY = 0.0f;
    unsigned _revision = 0;
};

} // namespace LWF
