/*
 * Builds and draws a partial view of a sprite's image, driven by a percentage. setPercentage
 * clamps the value and calls updateProgress, which picks updateRadial or updateBar. Those turn
 * points normalised over the unit square into vertices through setVertexAt, which maps each point
 * to the sprite quad's texture coordinates and positions. The sprite, type and direction setters
 * clear _vertexData so the next build starts fresh, and updateRadial keeps every vertex but the
 * last while the count stays the same. draw() stores the transform and queues _customCommand,
 * whose bound callback runs onDraw to issue the GL draw from _vertexData.
 */
#include "engine/scenegraph/ProgressTimer.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/rendering/GLStateCache.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <new>

namespace engine {

namespace {

// One full turn in radians, the sweep at 100 percent.
constexpr float kTwoPi = 6.2831855f;
constexpr int kCornerCount = 4;
// The unit square's corners clockwise from the top right, two bits (x high, y
// low) each, the first corner in the lowest pair.
constexpr unsigned kCornerBits = 0x4b;

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    // Deleting a null timer does nothing, so an allocation failure and a failed init both end in
    // nullptr.
    delete timer;
    return nullptr;
}

ProgressTimer::ProgressTimer()
{
    // Bound once: draw() only refreshes the matrix onDraw() reads.
    _customCommand.func = [this] { onDraw(_drawTransform); };
}

ProgressTimer::~ProgressTimer()
{
    // A timer that never got a sprite has nothing to release.
    if (_sprite) {
        _sprite->release();
    }
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    // A sprite whose frame failed to load must not leave a timer that crashes later.
    if (!sprite) {
        logMessage("ProgressTimer: no sprite to show; no timer is made");
        return false;
    }
    // _percentage already starts at 0, so this returns early and builds no vertices; the first
    // percentage other than 0 builds them.
    setPercentage(0.0f);
    _vertexData.clear();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _type = Type::RADIAL;
    _reverseDirection = false;
    setMidpoint(Vec2(0.5f, 0.5f));
    _barChangeRate = Vec2(1.0f, 1.0f);
    setSprite(sprite);
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (!sprite) {
        logMessage("ProgressTimer::setSprite: null sprite ignored");
        return;
    }
    if (_sprite == sprite) {
        return;
    }
    setRetained(_sprite, sprite);
    setContentSize(_sprite->getContentSize());
    _vertexData.clear();
}

void ProgressTimer::setType(Type type)
{
    if (type == _type) {
        return;
    }
    _vertexData.clear();
    _type = type;
}

void ProgressTimer::setReverseDirection(bool reverse)
{
    if (reverse == _reverseDirection) {
        return;
    }
    _vertexData.clear();
    _reverseDirection = reverse;
}

void ProgressTimer::setPercentage(float percentage)
{
    // The comparison is made before clamping, so 150 after a stored 100 is not equal and runs the
    // update again with the same clamped value.
    if (percentage == _percentage) {
        return;
    }
    // Out-of-range values clamp: -5 gives 0 and 250 gives 100.
    _percentage = percentage < 0.0f ? 0.0f : std::min(percentage, 100.0f);
    updateProgress();
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    // (1.5, -0.2) becomes (1, 0); the vertices are not cleared here.
    _midpoint = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

uint8_t ProgressTimer::getOpacity() const
{
    // This accessor and the other colour accessors dereference _sprite unchecked, so they need the
    // sprite that initWithSprite requires.
    return _sprite->getOpacity();
}

const Color3B& ProgressTimer::getColor() const
{
    return _sprite->getColor();
}

void ProgressTimer::setOpacity(uint8_t opacity)
{
    _sprite->setOpacity(opacity);
    updateColor();
}

void ProgressTimer::setColor(const Color3B& color)
{
    _sprite->setColor(color);
    updateColor();
}

void ProgressTimer::updateColor()
{
    if (!_sprite) {
        return;
    }
    // Only the top left corner's colour is read, alpha included, and copied to every vertex.
    const Color4B color = _sprite->getQuad().tl.colors;
    for (V2F_C4B_T2F& vertex : _vertexData) {
        vertex.colors = color;
    }
}

Vec2 ProgressTimer::textureCoordFromAlphaPoint(Vec2 alpha) const
{
    if (!_sprite) {
        return Vec2::ZERO;
    }
    const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
    const Vec2 min(quad.bl.texCoords.u, quad.bl.texCoords.v);
    const Vec2 max(quad.tr.texCoords.u, quad.tr.texCoords.v);
    // For a texture rect stored rotated, the axes swap before interpolating, so the point's y
    // drives u and its x drives v.
    if (_sprite->isTextureRectRotated()) {
        std::swap(alpha.x, alpha.y);
    }
    // This interpolates linearly between the bottom left and top right texture coordinates; (0.5,
    // 0.5) lands halfway between them.
    return Vec2(min.x * (1.0f - alpha.x) + max.x * alpha.x, min.y * (1.0f - alpha.y) + max.y * alpha.y);
}

Vec2 ProgressTimer::vertexFromAlphaPoint(const Vec2& alpha) const
{
    if (!_sprite) {
        return Vec2::ZERO;
    }
    const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
    const Vec2 min(quad.bl.vertices.x, quad.bl.vertices.y);
    const Vec2 max(quad.tr.vertices.x, quad.tr.vertices.y);
    // Same interpolation over the quad's positions, with no rotation case.
    return Vec2(min.x * (1.0f - alpha.x) + max.x * alpha.x, min.y * (1.0f - alpha.y) + max.y * alpha.y);
}

Vec2 ProgressTimer::boundaryTexCoord(int index) const
{
    if (index < 0 || index >= kCornerCount) {
        return Vec2::ZERO;
    }
    // Reversed, the corners run counter-clockwise from the top left.
    const int corner = _reverseDirection ? kCornerCount - 1 - index : index;
    // Corner c reads bits 2c+1 for x and 2c for y: corner 0 uses bits 1 and 0, and corner 3 uses
    // bits 7 and 6.
    const unsigned x = (kCornerBits >> (corner * 2 + 1)) & 1u;
    const unsigned y = (kCornerBits >> (corner * 2)) & 1u;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

void ProgressTimer::setVertexAt(std::size_t index, const Vec2& alpha)
{
    const Vec2 texCoords = textureCoordFromAlphaPoint(alpha);
    // There is no bounds check; every caller sizes _vertexData before setting an index.
    _vertexData[index].texCoords = Tex2F { texCoords.x, texCoords.y };
    _vertexData[index].vertices = vertexFromAlphaPoint(alpha);
}

void ProgressTimer::updateProgress()
{
    switch (_type) {
    case Type::RADIAL:
        updateRadial();
        break;
    case Type::BAR:
        updateBar();
        break;
    }
}

void ProgressTimer::updateRadial()
{
    if (!_sprite) {
        return;
    }
    const float alpha = _percentage / 100.0f;
    // Without reversal, the top point turns by a full turn minus the sweep: at 25 percent the
    // angle is 0.75 of kTwoPi, about 4.712 radians.
    const float angle = kTwoPi * (_reverseDirection ? alpha : 1.0f - alpha);
    const Vec2 top(_midpoint.x, 1.0f);
    const Vec2 percentagePoint = top.rotateByAngle(_midpoint, angle);

    int index = 0;
    Vec2 hit;
    // At 0 and 100 percent the ray ends on the top point, so no search is made; at 100, index 4
    // makes the fan pass all four corners and close at the top.
    if (alpha == 0.0f) {
        hit = top;
    } else if (alpha == 1.0f) {
        hit = top;
        index = kCornerCount;
    } else {
        // Edge 0 runs from the top middle to the first corner, edges 1 to 3
        // follow the square, edge 4 is the rest of the top edge.
        float minT = FLT_MAX;
        for (int i = 0; i <= kCornerCount; ++i) {
            Vec2 edgeA = boundaryTexCoord(i % kCornerCount);
            Vec2 edgeB = boundaryTexCoord((i + kCornerCount - 1) % kCornerCount);
            if (i == 0) {
                edgeB = edgeA.lerp(edgeB, 1.0f - _midpoint.x);
            } else if (i == kCornerCount) {
                edgeA = edgeA.lerp(edgeB, 1.0f - _midpoint.x);
            }
            float s = 0.0f;
            float t = 0.0f;
            // s measures along the edge and t along the ray from the midpoint to percentagePoint.
            if (!Vec2::isLineIntersect(edgeA, edgeB, _midpoint, percentagePoint, &s, &t)) {
                continue;
            }
            const bool halfEdge = i == 0 || i == kCornerCount;
            // Only the half edges check s, because their lines run past the point where they are
            // cut.
            if (halfEdge && (s < 0.0f || s > 1.0f)) {
                continue;
            }
            // The smallest non-negative t is the first edge the ray meets, and index records which
            // edge that is.
            if (t >= 0.0f && t < minT) {
                minT = t;
                index = i;
            }
        }
        hit = _midpoint + (percentagePoint - _midpoint) * minT;
    }

    // The fan is the midpoint, the top, index corners, then hit: index 2 gives 5 vertices, and 0
    // percent gives 3 with hit equal to top.
    const std::size_t count = static_cast<std::size_t>(index + 3);
    // An unchanged count means an unchanged index, so only the last vertex is rewritten and the
    // others are kept from the previous build.
    const bool sameCount = _vertexData.size() == count;
    if (!sameCount) {
        _vertexData.assign(count, V2F_C4B_T2F {});
    }
    // This runs before the positions are set because assign zero-fills new vertices, colour
    // included.
    updateColor();
    if (!sameCount) {
        setVertexAt(0, _midpoint);
        setVertexAt(1, top);
        for (int i = 0; i < index; ++i) {
            setVertexAt(static_cast<std::size_t>(i + 2), boundaryTexCoord(i));
        }
    }
    setVertexAt(count - 1, hit);
}

void ProgressTimer::updateBar()
{
    if (!_sprite) {
        return;
    }
    const float alpha = _percentage / 100.0f;
    // Half the bar's size per axis: rate (1, 0) at 40 percent gives offset (0.2, 0.5), so midpoint
    // (0.5, 0.5) gives x 0.3..0.7 and y 0..1.
    const Vec2 offset = Vec2((1.0f - _barChangeRate.x) + alpha * _barChangeRate.x,
                            (1.0f - _barChangeRate.y) + alpha * _barChangeRate.y)
        * 0.5f;
    Vec2 min = _midpoint - offset;
    Vec2 max = _midpoint + offset;
    // Slide the bar back inside the unit square, x first.
    if (min.x < 0.0f) {
        // With midpoint x 0 and offset 0.2, min.x is -0.2; the shift makes the bar 0..0.4, so it
        // grows from the left edge.
        max.x -= min.x;
        min.x = 0.0f;
    }
    if (max.x > 1.0f) {
        min.x -= max.x - 1.0f;
        max.x = 1.0f;
    }
    if (min.y < 0.0f) {
        max.y -= min.y;
        min.y = 0.0f;
    }
    if (max.y > 1.0f) {
        min.y -= max.y - 1.0f;
        max.y = 1.0f;
    }

    if (!_reverseDirection) {
        // Any type or direction change clears the vector, so a non-empty vector here already has
        // this branch's size.
        if (_vertexData.empty()) {
            _vertexData.assign(4, V2F_C4B_T2F {});
        }
        // The order left top, left bottom, right top, right bottom makes a two-triangle strip
        // covering the rectangle.
        setVertexAt(0, Vec2(min.x, max.y));
        setVertexAt(1, Vec2(min.x, min.y));
        setVertexAt(2, Vec2(max.x, max.y));
        setVertexAt(3, Vec2(max.x, min.y));
    } else {
        if (_vertexData.empty()) {
            // The outer corners at the square's left and right edges never move, so they are set
            // only when the vector is new.
            _vertexData.assign(8, V2F_C4B_T2F {});
            setVertexAt(0, Vec2(0.0f, 1.0f));
            setVertexAt(1, Vec2(0.0f, 0.0f));
            setVertexAt(6, Vec2(1.0f, 1.0f));
            setVertexAt(7, Vec2(1.0f, 0.0f));
        }
        // Strips left (0 to 3) and right (4 to 7) of the bar.
        setVertexAt(2, Vec2(min.x, max.y));
        setVertexAt(3, Vec2(min.x, min.y));
        setVertexAt(4, Vec2(max.x, max.y));
        setVertexAt(5, Vec2(max.x, min.y));
    }
    // Colours are refreshed last, which covers the vertices that assign just created.
    updateColor();
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t)
{
    // Nothing is queued without vertices, as before the first nonzero percentage or after a setter
    // cleared them.
    if (_vertexData.empty() || !_sprite) {
        return;
    }
    _customCommand.init(_globalZOrder);
    _drawTransform = transform;
    renderer->addCommand(&_customCommand);
}

void ProgressTimer::onDraw(const Mat4& transform)
{
    GLProgram* program = getGLProgram();
    if (!program) {
        return;
    }
    program->use();
    program->setUniformsForBuiltinsMV(transform);
    const BlendFunc& blend = _sprite->getBlendFunc();
    GL::blendFunc(blend.src, blend.dst);
    GL::enableVertexAttribs(GL::VertexAttribFlag::POS_COLOR_TEX);
    GL::bindTexture2D(_sprite->getTexture() ? _sprite->getTexture()->getName() : 0);

    // With no array buffer bound, the attribute pointers below are plain addresses into
    // _vertexData, read as it stands when the command runs.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const auto* base = reinterpret_cast<const unsigned char*>(_vertexData.data());
    constexpr GLsizei stride = sizeof(V2F_C4B_T2F);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride, base);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
        base + offsetof(V2F_C4B_T2F, texCoords));
    // Colour bytes are normalised, so 255 reads as 1.0 in the shader.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
        base + offsetof(V2F_C4B_T2F, colors));

    const GLsizei count = static_cast<GLsizei>(_vertexData.size());
    int batches = 1;
    if (_type == Type::RADIAL) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, count);
    } else if (!_reverseDirection) {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
    } else {
        // For a reversed bar, count is 8, so there are two 4-vertex strips, vertices 0..3 and
        // 4..7, leaving the bar's own area undrawn.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, count / 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 4, count / 2);
        batches = 2;
    }
    // Frame statistics count one batch per glDrawArrays call and all vertices once.
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->addDrawnBatches(batches);
    renderer->addDrawnVertices(count);
}

} // namespace engine
