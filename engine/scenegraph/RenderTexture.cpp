/*
 * Manages an off-screen GL framebuffer whose colour attachment is a texture shown by a child
 * sprite, and records captures as render commands instead of drawing at once.
 * initWithWidthAndHeight builds the texture, an optional depth or depth-stencil renderbuffer and
 * the framebuffer, then restores the GL bindings it found. begin() pushes the Director's matrices,
 * opens a render group and queues the begin command; end() queues the end command, closes the
 * group and pops the matrices, so each begin() needs its end() in the same visit. When the
 * renderer later runs the queued commands, onBegin binds the framebuffer and sets viewport and
 * matrices, the clear commands clear it, and onEnd puts back the previous framebuffer, viewport
 * and matrices. With auto-draw on, draw() runs this capture every frame for every child except the
 * sprite.
 */
#include "engine/scenegraph/RenderTexture.h"

#include "engine/director/Director.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Utils.h"
#include "engine/rendering/Renderer.h"
#include "engine/scenegraph/Sprite.h"

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

// A texture of pw x ph zero pixels in the format, or null.
Texture2D* makeTarget(const unsigned char* zeros, int64_t length, Texture2D::PixelFormat format, int pw, int ph)
{
    // Callers get either a texture they own or null: on a failed init the new texture is released
    // here.
    auto* texture = new Texture2D();
    // The content size equals the pixel size passed in, so after power-of-two rounding it is the
    // rounded size, which fitProjectionToTexture reads later.
    if (!texture->initWithData(zeros, length, format, pw, ph,
            Size(static_cast<float>(pw), static_cast<float>(ph)))) {
        texture->release();
        return nullptr;
    }
    return texture;
}

// Names the common incomplete statuses for the log line; any other code reads as plain incomplete.
const char* framebufferStatusName(GLenum status)
{
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "incomplete attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "missing attachment";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "unsupported";
    default:
        return "incomplete";
    }
}

} // namespace

// Plain new: a failed init deletes the object directly, since it is not yet autoreleased; only a
// success is autoreleased.
RenderTexture* RenderTexture::create(int width, int height)
{
    auto* texture = new RenderTexture();
    // A depth-stencil format of 0 makes no renderbuffer, so the target is colour only.
    if (!texture->initWithWidthAndHeight(width, height, Texture2D::PixelFormat::RGBA8888, 0)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

RenderTexture::RenderTexture()
{
    // Bound once: the commands are submitted again each time, the functions stay.
    _beginCommand.func = [this] { onBegin(); };
    // Each lambda captures this, so the node has to outlive any frame in which its commands were
    // queued.
    _endCommand.func = [this] { onEnd(); };
    _beginWithClearCommand.func = [this] { onClear(); };
    _clearCommand.func = [this] { onClear(); };
    _clearDepthCommand.func = [this] { onClearDepth(); };
}

RenderTexture::~RenderTexture()
{
    // _texture is not released here: init handed its reference to the sprite, and releasing the
    // sprite is how this node lets go of it.
    setRetained(_sprite, nullptr);
    releaseTargets();
}

// Each handle is zeroed after deletion, so a second call, or a call after a partial init, deletes
// nothing twice.
void RenderTexture::releaseTargets()
{
    if (_textureCopy) {
        _textureCopy->release();
        _textureCopy = nullptr;
    }
    if (_FBO) {
        glDeleteFramebuffers(1, &_FBO);
        _FBO = 0;
    }
    if (_depthRenderBuffer) {
        glDeleteRenderbuffers(1, &_depthRenderBuffer);
        _depthRenderBuffer = 0;
    }
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format)
{
    return initWithWidthAndHeight(width, height, format, 0);
}

bool RenderTexture::initWithWidthAndHeight(
    int width, int height, Texture2D::PixelFormat format, GLuint depthStencilFormat)
{
    Director* director = Director::getInstance();
    const float scale = director->getContentScaleFactor();
    // Points times content scale, truncated: 101 points at scale 1.5 give 151.5, so 151 pixels.
    int pw = static_cast<int>(static_cast<float>(width) * scale);
    int ph = static_cast<int>(static_cast<float>(height) * scale);
    // Catches zero and negative sizes and sizes that truncate to zero pixels, such as 0.4 points
    // at scale 1.
    if (pw <= 0 || ph <= 0) {
        logMessage("RenderTexture: cannot make a %d x %d pixel target (%d x %d points)", pw, ph, width, height);
        return false;
    }
    // The GL calls below need the GL view's context; without one nothing is created.
    if (!director->getRenderer()->isGLViewAssigned()) {
        logMessage("RenderTexture: no GL view to make a %d x %d pixel target in", pw, ph);
        return false;
    }
    // Both rects start equal, in points, and _fullviewPort keeps the pixel size from before any
    // power-of-two rounding, so the viewport set in onBegin covers that size.
    _rtTextureRect = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    _fullRect = _rtTextureRect;
    _fullviewPort = Rect(0, 0, static_cast<float>(pw), static_cast<float>(ph));
    // Recorded so the framebuffer bound now can be rebound after setup; onBegin records it again
    // at every capture.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);

    Configuration* configuration = Configuration::getInstance();
    // Without non-power-of-two support both sides round up: 151 becomes 256.
    if (!configuration->supportsNPOT()) {
        pw = static_cast<int>(nextPOT(static_cast<unsigned int>(pw)));
        ph = static_cast<int>(nextPOT(static_cast<unsigned int>(ph)));
    }
    // Four bytes per pixel whatever the format, computed in 64 bits: 32768 x 32768 x 4 is
    // 4294967296, past a 32-bit int.
    const int64_t length = static_cast<int64_t>(pw) * ph * 4;
    // calloc zeroes the buffer so both targets start cleared; the unique_ptr frees it on every
    // return, the failures below included.
    std::unique_ptr<unsigned char, decltype(&std::free)> zeros(
        static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(length), 1)), &std::free);
    if (!zeros) {
        logMessage("RenderTexture: cannot allocate %lld bytes for a %d x %d target", static_cast<long long>(length),
            pw, ph);
        return false;
    }
    _pixelFormat = format;
    Texture2D* texture = makeTarget(zeros.get(), length, format, pw, ph);
    if (!texture) {
        logMessage("RenderTexture: cannot make the %d x %d target texture", pw, ph);
        return false;
    }
    // Saved so the depth setup can bind its own renderbuffer and the caller's binding goes back
    // after the status check.
    GLint oldRenderBuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRenderBuffer);
    // Only when the driver reports this extension is the second target made; onBegin clears it
    // before each capture.
    if (configuration->checkForGLExtension("GL_QCOM")) {
        _textureCopy = makeTarget(zeros.get(), length, format, pw, ph);
        if (!_textureCopy) {
            logMessage("RenderTexture: cannot make the %d x %d copy texture", pw, ph);
            texture->release();
            return false;
        }
    }

    glGenFramebuffers(1, &_FBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
    // Attaches mip level 0 of the new texture as the colour target.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    // Any format other than 0 goes to glRenderbufferStorage unchanged and is attached as depth.
    if (depthStencilFormat != 0) {
        glGenRenderbuffers(1, &_depthRenderBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthRenderBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, pw, ph);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBuffer);
        // Only the combined depth-stencil format is attached as stencil too; other formats give
        // depth alone.
        if (depthStencilFormat == GL_DEPTH24_STENCIL8) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBuffer);
        }
    }
    // Checked while the new framebuffer is still bound; the bindings are restored before the
    // branch, so the failure path also leaves GL bound as it was.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRenderBuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logMessage("RenderTexture: the %d x %d framebuffer is not complete (status 0x%04x, %s; depth-stencil "
                   "format 0x%04x)",
            pw, ph, status, framebufferStatusName(status), depthStencilFormat);
        // The texture is not yet in _texture, so it is released by hand before releaseTargets
        // deletes the framebuffer, renderbuffer and copy.
        texture->release();
        releaseTargets();
        return false;
    }

    texture->setAliasTexParameters();
    Sprite* sprite = Sprite::createWithTexture(texture);
    // The sprite holds the texture from here on.
    texture->release();
    // The texture reference was already given up above, so on failure only the GL objects remain
    // to delete.
    if (!sprite) {
        logMessage("RenderTexture: cannot make the sprite of the %d x %d target", pw, ph);
        releaseTargets();
        return false;
    }
    // From here _texture is a borrowed pointer; the sprite keeps the texture alive.
    _texture = texture;
    setSprite(sprite);
    // GL's framebuffer origin is the lower-left corner, so the sprite flips its coordinates to
    // show the capture upright.
    _sprite->setFlippedY(true);
    // Source factor one: the blend treats the captured colour as already multiplied by its alpha.
    _sprite->setBlendFunc(BlendFunc { GL_ONE, GL_ONE_MINUS_SRC_ALPHA });
    // Auto-draw starts off, so draw() captures nothing until setAutoDraw(true).
    _autoDraw = false;
    // The sprite becomes a child, which is why draw() skips it when it visits children.
    addChild(_sprite);
    return true;
}

void RenderTexture::setSprite(Sprite* sprite)
{
    setRetained(_sprite, sprite);
}

void RenderTexture::fitProjectionToTexture()
{
    Director* director = Director::getInstance();
    director->setProjection(director->getProjection());
    const Size window = director->getWinSizeInPixels();
    // The ratio of texture to window pixels sets the orthographic box: a 256-pixel-wide texture in
    // a 1024-pixel window gives width 0.25, so x from -0.25 to 0.25 maps to -1..1, a scale of 4.
    const Size& texture = _texture->getContentSizeInPixels();
    const float width = texture.width / window.width;
    const float height = texture.height / window.height;
    Mat4 orthographic;
    Mat4::createOrthographicOffCenter(-width, width, -height, height, -1, 1, &orthographic);
    director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, orthographic);
}

void RenderTexture::begin()
{
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // Both matrices are captured before the fit, so onBegin can reload the unfitted ones at render
    // time and fit them again; the fit here lasts only until end() pops.
    _projectionMatrix = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _transformMatrix = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    if (!_keepMatrix) {
        fitProjectionToTexture();
    }

    Renderer* renderer = director->getRenderer();
    // Everything added until popGroup goes into this group's queue, so the begin command is the
    // group's first entry.
    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());
    _beginCommand.init(_globalZOrder);
    renderer->addCommand(&_beginCommand);
}

void RenderTexture::beginWithClear(
    float r, float g, float b, float a, float depthValue, int stencilValue, GLbitfield flags)
{
    // Stored for onClear, which reads them at render time; the clear command is queued after the
    // begin command, so it clears this node's framebuffer.
    _clearColor = Color4F(r, g, b, a);
    _clearDepth = depthValue;
    _clearStencil = stencilValue;
    _clearFlags = flags;
    begin();
    _beginWithClearCommand.init(_globalZOrder);
    Director::getInstance()->getRenderer()->addCommand(&_beginWithClearCommand);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue)
{
    // All three buffers are cleared; the stencil value is used only because the mask includes its
    // bit.
    beginWithClear(
        r, g, b, a, depthValue, stencilValue, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue)
{
    beginWithClear(r, g, b, a, depthValue, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    // Depth and stencil values are stored as 0 but unused, since the mask holds only the colour
    // bit.
    beginWithClear(r, g, b, a, 0.0f, 0, GL_COLOR_BUFFER_BIT);
}

void RenderTexture::end()
{
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    // The end command has to enter the group before popGroup closes it; the two pops undo
    // begin()'s two pushes.
    _endCommand.init(_globalZOrder);
    renderer->addCommand(&_endCommand);
    renderer->popGroup();
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

// A full capture cycle of its own: the depth clear runs at render time between this node's begin
// and end commands, with its framebuffer bound.
void RenderTexture::clearDepth(float depthValue)
{
    _clearDepth = depthValue;
    begin();
    _clearDepthCommand.init(_globalZOrder);
    Director::getInstance()->getRenderer()->addCommand(&_clearDepthCommand);
    end();
}

void RenderTexture::clearStencil(int stencilValue)
{
    GLint oldValue = 0;
    // The stencil clear value is swapped in only around the glClear and then put back.
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldValue);
    glClearStencil(stencilValue);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(oldValue);
}

void RenderTexture::onBegin()
{
    Director* director = Director::getInstance();
    // Saves the Director's current matrices for onEnd before loading those captured in begin().
    _oldProjMatrix = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, _projectionMatrix);
    _oldTransMatrix = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _transformMatrix);
    if (!_keepMatrix) {
        fitProjectionToTexture();
    }

    // With _fullRect and _rtTextureRect equal, as init leaves them, x and y are 0; width and
    // height are the pixel size from before rounding.
    const float x = (_fullRect.origin.x - _rtTextureRect.origin.x) * _fullviewPort.size.width / _fullRect.size.width;
    const float y = (_fullRect.origin.y - _rtTextureRect.origin.y) * _fullviewPort.size.height / _fullRect.size.height;
    glViewport(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(_fullviewPort.size.width),
        static_cast<GLsizei>(_fullviewPort.size.height));

    // Recorded at render time, so onEnd returns to whatever framebuffer was bound when this
    // command ran.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
    if (_textureCopy) {
        // Some Qualcomm drivers keep stale tiles unless a second target is cleared first.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _textureCopy->getName(), 0);
        // Colour and depth are cleared on the copy, then the real texture is reattached, so the
        // capture itself draws into _texture.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    }
}

void RenderTexture::onEnd()
{
    Director* director = Director::getInstance();
    // Undoes onBegin in order: its framebuffer, the Director's viewport, then the matrices it
    // saved.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    director->setViewport();
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, _oldProjMatrix);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _oldTransMatrix);
}

void RenderTexture::onClear()
{
    GLfloat oldColor[4] = {};
    GLfloat oldDepth = 0.0f;
    GLint oldStencil = 0;
    // Only the clear values for the bits in _clearFlags are read and replaced, and the same ones
    // are put back after glClear; with flags 0 nothing is changed and glClear gets an empty mask.
    if (_clearFlags & GL_COLOR_BUFFER_BIT) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
        glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    }
    if (_clearFlags & GL_DEPTH_BUFFER_BIT) {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
        glClearDepth(_clearDepth);
    }
    if (_clearFlags & GL_STENCIL_BUFFER_BIT) {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldStencil);
        glClearStencil(_clearStencil);
    }
    glClear(_clearFlags);
    if (_clearFlags & GL_COLOR_BUFFER_BIT) {
        glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
    }
    if (_clearFlags & GL_DEPTH_BUFFER_BIT) {
        glClearDepth(oldDepth);
    }
    if (_clearFlags & GL_STENCIL_BUFFER_BIT) {
        glClearStencil(oldStencil);
    }
}

void RenderTexture::onClearDepth()
{
    GLfloat oldDepth = 0.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
    glClearDepth(_clearDepth);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(oldDepth);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!_autoDraw) {
        return;
    }
    // Reset each frame, so the automatic capture clears colour only, with the colour from
    // setClearColor.
    _clearDepth = 0.0f;
    _clearStencil = 0;
    _clearFlags = GL_COLOR_BUFFER_BIT;
    begin();
    _clearCommand.init(_globalZOrder);
    renderer->addCommand(&_clearCommand);
    // Sorted first so children are captured in local Z order, each with this node's model-view as
    // transform.
    sortAllChildren();
    for (std::size_t i = 0; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        if (child != _sprite) {
            child->visit(renderer, transform, flags);
        }
    }
    end();
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) {
        return;
    }
    // processParentFlags refreshes _modelViewTransform, which the sprite and draw() both receive;
    // the push keeps the Director's model-view stack in step until the pop.
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    _sprite->visit(renderer, _modelViewTransform, flags);
    draw(renderer, _modelViewTransform, flags);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _orderOfArrival = 0;
}

} // namespace engine
