#pragma once

#include "engine/foundation/Types.h"
#include "engine/foundation/math/Vec2.h"
#include "engine/foundation/math/Vec3.h"
#include "engine/rendering/CustomCommand.h"
#include "engine/scenegraph/BlendProtocol.h"
#include "engine/scenegraph/Layer.h"

#include <string>

namespace engine {

// A layer filled with one colour, drawn as one rectangle with a custom command
// of its own (one draw call, which also ends the renderer's current quad
// batch). Blends with (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) by default. The
// colour comes from the displayed colour and opacity of the node. Main thread
// only.
class LayerColor : public Layer, public BlendProtocol {
public:
    // Window-sized; null when init fails.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    ~LayerColor() override;

    // "<LayerColor | Tag = %d>".
    std::string getDescription() const override;

    // Transparent black over the window.
    bool init() override;
    // Over the window; true.
    bool initWithColor(const Color4B& color);
    // Size in points.
    bool initWithColor(const Color4B& color, float width, float height);

    // Also resizes the square.
    void setContentSize(const Size& size) override;
    // Transforms the square to world space and submits the custom command.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Displayed colour and opacity into the four vertex colours.
    void updateColor() override;

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // Node space, triangle-strip order (0, 0), (w, 0), (0, h), (w, h).
    const Vec2* getSquareVertices() const { return _squareVertices; }
    const Color4F* getSquareColors() const { return _squareColors; }

protected:
    LayerColor();

    // Run by the renderer: draws the transformed square.
    void onDraw(const Mat4& transform, uint32_t flags);

private:
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Vec2 _squareVertices[4];
    Color4F _squareColors[4];
    CustomCommand _customCommand;
    Vec3 _noMVPVertices[4];
    // What draw() bound for onDraw().
    Mat4 _drawTransform;
    uint32_t _drawFlags = 0;
};

} // namespace engine
