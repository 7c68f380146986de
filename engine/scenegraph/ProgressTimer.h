#pragma once

#include "engine/foundation/math/Vec2.h"
#include "engine/rendering/CustomCommand.h"
#include "engine/rendering/VertexTypes.h"
#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <vector>

namespace engine {

class Sprite;

// Shows part of a sprite's image by a percentage: a pie slice swept clockwise
// from the top around the midpoint (radial), or a rectangle grown from the
// midpoint (bar). The sprite itself is not drawn: the timer builds a small
// vertex array from the sprite's quad whenever the percentage changes and
// draws it with a custom command. Midpoint and bar change rate are normalised
// over the sprite's quad (0..1 per axis). The sprite is retained; a timer
// always has one (a null sprite is refused with a log line). Colour and
// opacity are the sprite's. Main thread only.
class ProgressTimer : public Node {
public:
    enum class Type : int32_t {
        RADIAL = 0,
        BAR = 1,
    };

    // An autoreleased timer over the sprite: radial, midpoint (0.5, 0.5), bar
    // change rate (1, 1), 0 percent, anchor (0.5, 0.5). Null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);

    ~ProgressTimer() override;

    bool initWithSprite(Sprite* sprite);

    Type getType() const { return _type; }
    // A new type drops the vertices; they come back at the next percentage
    // change.
    void setType(Type type);
    float getPercentage() const { return _percentage; }
    // Clamped to 0..100; an unchanged value does nothing, another rebuilds the
    // vertices.
    void setPercentage(float percentage);
    Sprite* getSprite() const { return _sprite; }
    // Takes the sprite's content size and drops the vertices; null is ignored.
    void setSprite(Sprite* sprite);
    const Vec2& getMidpoint() const { return _midpoint; }
    // Each coordinate clamped to 0..1; used from the next percentage change.
    void setMidpoint(const Vec2& midpoint);
    // How much the bar grows along x and y (0 not at all, 1 fully); used from
    // the next percentage change.
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Vec2& barChangeRate) { _barChangeRate = barChangeRate; }
    // Reversed, a radial timer sweeps counter-clockwise and a bar shows what
    // lies outside its rectangle. A change drops the vertices.
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool reverse);

    // The vertices built for the current percentage (a triangle fan around the
    // midpoint for radial, strips for bar); empty until the first change.
    int getVertexCount() const { return static_cast<int>(_vertexData.size()); }
    const V2F_C4B_T2F* getVertexData() const { return _vertexData.data(); }

    uint8_t getOpacity() const override;
    const Color3B& getColor() const override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    // Every vertex takes the colour the sprite's quad carries.
    void updateColor() override;
    // Submits the custom command; nothing without vertices.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ProgressTimer();

    // Points normalised over the sprite's quad, mapped to its texture
    // coordinates and to its node-space positions.
    Vec2 textureCoordFromAlphaPoint(Vec2 alpha) const;
    Vec2 vertexFromAlphaPoint(const Vec2& alpha) const;
    // Corner i (0..3) of the unit square in sweep order; (0, 0) past 3.
    Vec2 boundaryTexCoord(int index) const;

private:
    void updateProgress();
    void updateRadial();
    void updateBar();
    // Texture coordinates and position of the vertex at the normalised point.
    void setVertexAt(std::size_t index, const Vec2& alpha);
    void onDraw(const Mat4& transform);

    Type _type = Type::RADIAL;
    Vec2 _midpoint;
    Vec2 _barChangeRate;
    float _percentage = 0.0f;
    Sprite* _sprite = nullptr;
    std::vector<V2F_C4B_T2F> _vertexData;
    CustomCommand _customCommand;
    Mat4 _drawTransform;
    bool _reverseDirection = false;
};

} // namespace engine
