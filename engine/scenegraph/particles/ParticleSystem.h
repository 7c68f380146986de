#pragma once

#include "engine/foundation/Types.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/math/Vec2.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/TextureProtocol.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// One slot of a particle pool.
struct Particle {
    // Relative to the emitter's reference point at emission.
    Vec2 pos;
    // The emitter's reference point when the particle was emitted.
    Vec2 startPos;
    Color4F color;
    // Per second.
    Color4F deltaColor;
    // Points, never negative; change per second.
    float size = 0.0f;
    float deltaSize = 0.0f;
    // Degrees; change per second.
    float rotation = 0.0f;
    float deltaRotation = 0.0f;
    // Seconds left.
    float timeToLive = 0.0f;

    // Gravity mode: velocity in points per second and the two accelerations.
    Vec2 dir;
    float radialAccel = 0.0f;
    float tangentialAccel = 0.0f;

    // Radius mode: angle in radians, its speed per second, radius and its
    // change per second.
    float angle = 0.0f;
    float degreesPerSecond = 0.0f;
    float radius = 0.0f;
    float deltaRadius = 0.0f;
};

// A node that emits, moves, colours, sizes, spins and kills a pool of
// particles every frame, in gravity mode (velocity under gravity plus radial
// and tangential acceleration) or radius mode (circling the emitter on a
// growing or shrinking radius). Its settings come from a particle property
// list. It only simulates: ParticleSystemQuad draws.
//
// Live particles are packed at the front of the pool. Random values come from
// the system's random function (0 to 32767 per call), drawn per particle in a
// fixed order, so a fixed function gives a reproducible run. The texture is
// retained. Updates run at scheduler priority 1 while the node is running.
// Main thread only.
class ParticleSystem : public Node, public TextureProtocol {
public:
    enum class Mode : int32_t {
        GRAVITY = 0,
        RADIUS = 1,
    };

    // How emitted particles follow the emitter: FREE particles stay where they
    // are on screen, RELATIVE ones follow the emitter's parent, GROUPED ones
    // move with the emitter.
    enum class PositionType : int32_t {
        FREE = 0,
        RELATIVE = 1,
        GROUPED = 2,
    };

    // Duration of an emitter that never stops.
    static constexpr float DURATION_INFINITY = -1.0f;
    // End size / end radius that keeps the start value.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;
    // Largest pool: four vertices per particle stay addressable by 16-bit
    // quad indices. Larger requests are cut down to it with a log line.
    static constexpr int MAX_PARTICLES = 65536 / 4;
    // Pool size of init().
    static constexpr int DEFAULT_PARTICLES = 150;

    // Returns a value from 0 to 32767 on each call.
    using RandomFunction = std::function<int()>;

    ~ParticleSystem() override;

    // Reads the property list (found through the file utilities' search paths)
    // and initialises from it; texture names are taken relative to the list's
    // folder. An unreadable file gives an empty pool. A list is read and parsed
    // once per run (see preloadFile); later systems reuse its dictionary.
    bool initWithFile(const std::string& plistFile);
    // Reads and keeps the property list, as initWithFile does, and loads the
    // texture it names into the texture cache, so that the first system made
    // from it touches no file. False (logged) when the list cannot be read.
    static bool preloadFile(const std::string& plistFile);
    // Forgets every list kept by initWithFile and preloadFile; the next system
    // made from one reads it again.
    static void purgeCachedFiles();
    bool initWithDictionary(const ValueMap& dictionary);
    // False when "emitterType" is neither 0 nor 1 or embedded texture data
    // ("textureImageData") cannot be decoded into an image.
    bool initWithDictionary(const ValueMap& dictionary, const std::string& directory);
    // A new pool of n zeroed particles (n within 0..MAX_PARTICLES), active,
    // premultiplied-alpha blend, free positions, gravity mode.
    virtual bool initWithTotalParticles(int numberOfParticles);
    // initWithTotalParticles(DEFAULT_PARTICLES).
    bool init() override;

    // Emits one particle; false when the pool is full.
    bool addParticle();
    bool isFull() const { return _particleCount >= _totalParticles; }
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Emits again from the start; every live particle dies at the next update.
    void resetSystem();
    // An update without time: moves nothing, rebuilds what is drawn.
    virtual void updateWithNoTime();

    // When set, the system unschedules itself and leaves its parent (with
    // cleanup) in the update where its last particle dies, or, once stopped,
    // in the first update that finds it holding no particle (a system stopped
    // before it emitted, or after its last particle died). It stays alive
    // until the current autorelease pool is emptied, so the update that
    // removes it finishes safely.
    virtual bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { _isAutoRemoveOnFinish = value; }

    // Gravity mode.
    virtual const Vec2& getGravity() const { return _gravity; }
    virtual void setGravity(const Vec2& gravity) { _gravity = gravity; }
    virtual float getSpeed() const { return _speed; }
    virtual void setSpeed(float speed) { _speed = speed; }
    virtual float getSpeedVar() const { return _speedVar; }
    virtual void setSpeedVar(float speedVar) { _speedVar = speedVar; }
    virtual float getTangentialAccel() const { return _tangentialAccel; }
    virtual void setTangentialAccel(float t) { _tangentialAccel = t; }
    virtual float getTangentialAccelVar() const { return _tangentialAccelVar; }
    virtual void setTangentialAccelVar(float t) { _tangentialAccelVar = t; }
    virtual float getRadialAccel() const { return _radialAccel; }
    virtual void setRadialAccel(float t) { _radialAccel = t; }
    virtual float getRadialAccelVar() const { return _radialAccelVar; }
    virtual void setRadialAccelVar(float t) { _radialAccelVar = t; }
    virtual bool getRotationIsDir() const { return _rotationIsDir; }
    virtual void setRotationIsDir(bool t) { _rotationIsDir = t; }
    // Radius mode; degrees per second for the rotation.
    virtual float getStartRadius() const { return _startRadius; }
    virtual void setStartRadius(float startRadius) { _startRadius = startRadius; }
    virtual float getStartRadiusVar() const { return _startRadiusVar; }
    virtual void setStartRadiusVar(float v) { _startRadiusVar = v; }
    virtual float getEndRadius() const { return _endRadius; }
    virtual void setEndRadius(float endRadius) { _endRadius = endRadius; }
    virtual float getEndRadiusVar() const { return _endRadiusVar; }
    virtual void setEndRadiusVar(float v) { _endRadiusVar = v; }
    virtual float getRotatePerSecond() const { return _rotatePerSecond; }
    virtual void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
    virtual float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float degrees) { _rotatePerSecondVar = degrees; }

    virtual bool isActive() const { return _isActive; }
    // Blend (GL_SRC_ALPHA, GL_ONE).
    virtual bool isBlendAdditive() const;
    // True sets the additive blend; false the straight-alpha blend for a
    // texture without premultiplied alpha, else the premultiplied one.
    virtual void setBlendAdditive(bool value);

    virtual int getTotalParticles() const { return _totalParticles; }
    // Here only the number in use, grown to fit; ParticleSystemQuad also
    // restarts the system.
    virtual void setTotalParticles(int totalParticles);
    // Opacity-modify-RGB and blend after the texture's alpha kind.
    virtual void updateBlendFunc();

    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setRotation(float rotation) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void setOpacityModifyRGB(bool value) override { _opacityModifyRGB = value; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    Texture2D* getTexture() const override { return _texture; }
    void setTexture(Texture2D* texture) override;

    // Null restores the shared default generator.
    void setRandomFunction(RandomFunction random);
    // Restarts the shared default generator (its stream at start is that of
    // seed 1), so systems without their own generator replay.
    static void seedSharedRandom(uint32_t seed);

    const std::string& getPlistFile() const { return _plistFile; }
    const std::string& getConfigName() const { return _configName; }
    unsigned int getParticleCount() const { return static_cast<unsigned int>(_particleCount); }
    // The live particles (getParticleCount() of them) at the front of the pool.
    const Particle* getParticles() const { return _particles.data(); }
    // After an update, the number of particles drawn.
    int getParticleIndex() const { return _particleIndex; }
    int getAllocatedParticles() const { return _allocatedParticles; }
    float getElapsed() const { return _elapsed; }
    bool isTransformSystemDirty() const { return _transformSystemDirty; }

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& posVar) { _posVar = posVar; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    // Degrees.
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float startSize) { _startSize = startSize; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float sizeVar) { _startSizeVar = sizeVar; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float endSize) { _endSize = endSize; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float sizeVar) { _endSizeVar = sizeVar; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float spin) { _startSpinVar = spin; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float spin) { _endSpin = spin; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float spin) { _endSpinVar = spin; }
    // Particles per second.
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    // 1, or -1 to mirror the motion vertically.
    int getYCoordFlipped() const { return _yCoordFlipped; }
    void setYCoordFlipped(int flipped) { _yCoordFlipped = flipped; }

protected:
    ParticleSystem();

    // Writes what is drawn of a live particle at its position relative to the
    // node; empty here.
    virtual void updateQuadWithParticle(Particle& particle, const Vec2& newPosition);
    // Gives the particle its starting values; see the class comment on the
    // random draws.
    void initParticle(Particle& particle);
    // Grows the pool to n zeroed slots (no shrinking) and uses n of them.
    void resizePool(int numberOfParticles);
    // n cut to 0..MAX_PARTICLES, with a log line naming the request.
    static int clampPoolSize(int numberOfParticles);

    std::vector<Particle> _particles;
    int _particleIndex = 0;
    int _allocatedParticles = 0;
    int _particleCount = 0;
    int _totalParticles = 0;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = false;

private:
    // A value in [-1, 1].
    float random11();
    // Loads the texture named by the dictionary, or its embedded image; false
    // when embedded data is present but unusable.
    bool loadTexture(const ValueMap& dictionary, const std::string& directory);
    // The dictionary of the list at that full path, read on first use; an
    // unreadable list gives an empty one and is not kept.
    static const ValueMap& cachedDictionary(const std::string& fullPath);
    // Moves one live particle; false when it died (its slot then holds the
    // last live particle).
    bool stepParticle(Particle& particle, float dt, const Vec2& referencePoint);
    // The point particles are emitted relative to, by position type.
    Vec2 referencePoint() const;
    // Unschedules and leaves the parent, keeping this object alive until the
    // autorelease pool is emptied.
    void removeSelfWhenFinished();

    bool _isAutoRemoveOnFinish = false;
    std::string _plistFile;
    float _elapsed = 0.0f;

    Vec2 _gravity;
    float _speed = 0.0f;
    float _speedVar = 0.0f;
    float _tangentialAccel = 0.0f;
    float _tangentialAccelVar = 0.0f;
    float _radialAccel = 0.0f;
    float _radialAccelVar = 0.0f;
    bool _rotationIsDir = false;

    float _startRadius = 0.0f;
    float _startRadiusVar = 0.0f;
    float _endRadius = 0.0f;
    float _endRadiusVar = 0.0f;
    float _rotatePerSecond = 0.0f;
    float _rotatePerSecondVar = 0.0f;

    std::string _configName;
    float _emitCounter = 0.0f;
    bool _transformSystemDirty = false;
    bool _isActive = true;
    float _duration = 0.0f;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _life = 0.0f;
    float _lifeVar = 0.0f;
    float _angle = 0.0f;
    float _angleVar = 0.0f;
    Mode _emitterMode = Mode::GRAVITY;
    float _startSize = 0.0f;
    float _startSizeVar = 0.0f;
    float _endSize = 0.0f;
    float _endSizeVar = 0.0f;
    Color4F _startColor;
    Color4F _startColorVar;
    Color4F _endColor;
    Color4F _endColorVar;
    float _startSpin = 0.0f;
    float _startSpinVar = 0.0f;
    float _endSpin = 0.0f;
    float _endSpinVar = 0.0f;
    float _emissionRate = 0.0f;
    int _yCoordFlipped = 1;
    PositionType _positionType = PositionType::FREE;
    RandomFunction _random;
};

} // namespace engine
