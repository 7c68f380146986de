#pragma once

#include "engine/foundation/Types.h"
#include "engine/foundation/math/Mat4.h"
#include "engine/foundation/math/Rect.h"
#include "engine/rendering/CustomCommand.h"
#include "engine/rendering/GroupCommand.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Node.h"

#include <GL/glew.h>

namespace engine {

class Sprite;

// A node that owns an off-screen render target: a texture attached to a GL
// framebuffer object, optionally with a depth or depth-stencil renderbuffer.
// What is visited between begin() and end() is drawn into the texture instead
// of the screen; the sprite child shows the texture (flipped, premultiplied
// blend). Everything goes through the renderer: begin() opens a render group
// and end() closes it, and custom commands inside the group switch the
// framebuffer when the frame's commands are drawn. The sprite is visited
// before the capture, so it shows the texture as it was before this frame's
// capture.
//
// Unless the keep-matrix flag is set, begin() fits the projection so that a
// scene laid out for the window fills the texture. Every begin() needs an
// end() in the same visit; in between, the Director's matrix stacks have one
// extra level. The GL objects live as long as the node. Main thread only.
class RenderTexture : public Node {
public:
    // An autoreleased RGBA8888 render texture of width x height points without
    // depth buffer, or null when init fails.
    static RenderTexture* create(int width, int height);

    ~RenderTexture() override;

    // False, with a log line, for a size below one pixel, a failed allocation
    // or texture, or a framebuffer that GL does not report complete; the GL
    // objects made so far are then deleted. depthStencilFormat 0: none.
    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format);
    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format, GLuint depthStencilFormat);

    virtual void begin();
    // Begins, then clears with the values given (flags: the GL clear mask).
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue, GLbitfield flags);
    // Colour, depth and stencil.
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    // Colour and depth.
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue);
    // Colour only.
    virtual void beginWithClear(float r, float g, float b, float a);
    virtual void end();
    // Clears the depth buffer through the renderer (a begin/end of its own).
    virtual void clearDepth(float depthValue);
    // Clears the stencil of the framebuffer bound now, at once.
    virtual void clearStencil(int stencilValue);

    // Nothing unless auto-draw is on: then every child but the sprite is
    // captured each frame, after a colour clear.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Visits the sprite, then draw(); nothing when invisible.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

    void setKeepMatrix(bool keepMatrix) { _keepMatrix = keepMatrix; }
    bool isKeepMatrix() const { return _keepMatrix; }
    void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
    bool isAutoDraw() const { return _autoDraw; }
    // Retains the new sprite, releases the old one.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }
    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }

protected:
    RenderTexture();

    // Render-time halves of begin, the clears and end.
    void onBegin();
    void onEnd();
    void onClear();
    void onClearDepth();
    // Multiplies the Director's projection by the fitting of the window to
    // the texture.
    void fitProjectionToTexture();
    // Deletes the framebuffer, the renderbuffer and the textures made so far.
    void releaseTargets();

    bool _keepMatrix = false;
    Rect _rtTextureRect;
    Rect _fullRect;
    Rect _fullviewPort;
    GLuint _FBO = 0;
    GLuint _depthRenderBuffer = 0;
    GLint _oldFBO = 0;
    Texture2D* _texture = nullptr;
    Texture2D* _textureCopy = nullptr;
    Texture2D::PixelFormat _pixelFormat = Texture2D::PixelFormat::RGBA8888;
    GLbitfield _clearFlags = 0;
    Color4F _clearColor;
    float _clearDepth = 0.0f;
    int _clearStencil = 0;
    bool _autoDraw = false;
    Sprite* _sprite = nullptr;
    GroupCommand _groupCommand;
    CustomCommand _beginWithClearCommand;
    CustomCommand _clearDepthCommand;
    CustomCommand _clearCommand;
    CustomCommand _beginCommand;
    CustomCommand _endCommand;
    Mat4 _oldTransMatrix;
    Mat4 _oldProjMatrix;
    Mat4 _transformMatrix;
    Mat4 _projectionMatrix;
};

} // namespace engine
