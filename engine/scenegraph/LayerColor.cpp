/*
 * Builds and draws a layer that is one flat-coloured rectangle. create() wraps construction and
 * initialisation, and initWithColor() seeds the colour, opacity and blend function, then sizes the
 * square through setContentSize(). Each frame, draw() stores the transform and flags, queues the
 * custom command and pre-transforms the four corners into _noMVPVertices. The command's function,
 * bound once in the constructor, later runs onDraw(), which feeds those corners and the per-vertex
 * colours in _squareColors to one GL triangle strip.
 */
#include "engine/scenegraph/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/foundation/String.h"
#include "engine/foundation/math/Vec4.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/rendering/GLStateCache.h"
#include "engine/rendering/Renderer.h"

#include <new>

namespace engine {

namespace {

// Autoreleases the layer when init succeeds, else destroys it.
template <class Init> LayerColor* finishCreate(LayerColor* layer, Init&& init)
{
    // new (std::nothrow) yields null when allocation fails, so init runs only on a real object;
    // deleting a null pointer does nothing, so both failure paths return null.
    if (layer && init(layer)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

} // namespace

LayerColor* LayerColor::create(const Color4B& color)
{
    return finishCreate(new (std::nothrow) LayerColor(), [&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return finishCreate(new (std::nothrow) LayerColor(), [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

LayerColor::LayerColor()
{
    // Bound once: draw() only refreshes what onDraw() reads.
    _customCommand.func = [this] { onDraw(_drawTransform, _drawFlags); };
}

LayerColor::~LayerColor() = default;

std::string LayerColor::getDescription() const
{
    return StringUtils::format("<LayerColor | Tag = %d>", _tag);
}

bool LayerColor::init()
{
    const Size& size = Director::getInstance()->getWinSize();
    // An alpha of 0 makes updateColor() write opacity 0.0 into every vertex colour, so the layer
    // draws nothing visible until its opacity is raised.
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color)
{
    const Size& size = Director::getInstance()->getWinSize();
    initWithColor(color, size.width, size.height);
    return true;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) {
        return false;
    }
    // Every later blend comes from this value until setBlendFunc() replaces it.
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _displayedColor = _realColor = Color3B(color.r, color.g, color.b);
    _displayedOpacity = _realOpacity = color.a;
    // setContentSize() writes only the coordinates that depend on the size, so the zeros set here
    // keep corner 0 at (0, 0), corner 1's y and corner 2's x at 0.
    for (Vec2& vertex : _squareVertices) {
        vertex = Vec2::ZERO;
    }
    updateColor();
    setContentSize(Size(width, height));
    // This shader takes positions that are already transformed, which is why draw() fills
    // _noMVPVertices itself instead of passing node-space corners.
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    return true;
}

void LayerColor::setContentSize(const Size& size)
{
    _squareVertices[1].x = size.width;
    _squareVertices[2].y = size.height;
    _squareVertices[3].x = size.width;
    _squareVertices[3].y = size.height;
    Layer::setContentSize(size);
}

void LayerColor::updateColor()
{
    // Each byte channel becomes a 0..1 float; for example, a red of 128 gives 128 / 255 ≈ 0.502,
    // and opacity 255 gives 1.0.
    const Color4F colour(static_cast<float>(_displayedColor.r) / 255.0f, static_cast<float>(_displayedColor.g) / 255.0f,
        static_cast<float>(_displayedColor.b) / 255.0f, static_cast<float>(_displayedOpacity) / 255.0f);
    for (Color4F& vertexColour : _squareColors) {
        vertexColour = colour;
    }
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // The command is re-initialised every frame, so a change of global z order applies from the
    // next draw.
    _customCommand.init(_globalZOrder);
    _drawTransform = transform;
    _drawFlags = flags;
    renderer->addCommand(&_customCommand);

    // onDraw() reads these arrays through the queued command. Dividing by w projects each corner:
    // with a plain translation by (10, 20), corner (w, 0) becomes (w + 10, 20, _positionZ), since
    // w stays 1.
    for (int i = 0; i < 4; ++i) {
        Vec4 position(_squareVertices[i].x, _squareVertices[i].y, _positionZ, 1.0f);
        transform.transformVector(&position);
        _noMVPVertices[i] = Vec3(position.x / position.w, position.y / position.w, position.z / position.w);
    }
}

void LayerColor::onDraw(const Mat4& transform, uint32_t)
{
    GLProgram* program = getGLProgram();
    // Without a program state (for example after setGLProgramState(nullptr)), nothing is drawn and
    // the batch statistics are left unchanged.
    if (!program) {
        return;
    }
    program->use();
    program->setUniformsForBuiltinsMV(transform);

    GL::enableVertexAttribs(GL::VertexAttribFlag::POSITION | GL::VertexAttribFlag::COLOR);
    // With no array buffer bound, the two pointers below are read as addresses in client memory,
    // namely this layer's own arrays.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, _noMVPVertices);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, 0, _squareColors);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    // Four strip vertices in the order (0, 0), (w, 0), (0, h), (w, h) form two triangles that
    // cover the rectangle.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    Renderer* renderer = Director::getInstance()->getRenderer();
    // These feed the renderer's per-frame statistics: one draw call and four vertices.
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(4);
}

} // namespace engine
