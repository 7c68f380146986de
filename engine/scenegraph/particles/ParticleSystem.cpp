/*
 * A particle emitter node that keeps a pool of particles, configures itself from a property-list
 * dictionary, and moves every live particle on each scheduled frame. Loading goes from file path
 * to a dictionary cached by full path, then to emitter settings and a texture found by name or
 * decoded from embedded data. While active, update adds particles at the emission rate. It then
 * steps each live particle and closes gaps by moving the last live one into a dead slot. Random
 * values come from a per-system function; the order of the draws in initParticle decides which
 * value feeds which property.
 */
#include "engine/scenegraph/particles/ParticleSystem.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/io/Base64.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/io/ZipUtils.h"
#include "engine/rendering/Image.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
// Additive blending: the source is weighted by its alpha and the destination is kept whole, so
// overlapping particles brighten each other.
constexpr BlendFunc kAdditive { GL_SRC_ALPHA, GL_ONE };

// The shared generator of systems without their own: a linear congruential
// generator with the 15-bit output of the classic C runtimes.
uint32_t s_sharedRandomState = 1;

int defaultRandom()
{
    // The state wraps modulo 2^32 through unsigned arithmetic. Bits 16 to 30 form the result,
    // which lies in 0 to 32767.
    s_sharedRandomState = s_sharedRandomState * 214013u + 2531011u;
    return static_cast<int>((s_sharedRandomState >> 16) & 0x7FFFu);
}

const Value& member(const ValueMap& map, const char* key)
{
    // A missing key yields this default Value, so the readers fall back on whatever asFloat, asInt
    // or asString make of it.
    static const Value none;
    auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

float floatOf(const ValueMap& map, const char* key)
{
    return member(map, key).asFloat();
}

Color4F colorOf(const ValueMap& map, const char* prefix)
{
    const std::string name(prefix);
    // Worked: the prefix startColor reads startColorRed, startColorGreen, startColorBlue and
    // startColorAlpha.
    return Color4F(floatOf(map, (name + "Red").c_str()), floatOf(map, (name + "Green").c_str()),
        floatOf(map, (name + "Blue").c_str()), floatOf(map, (name + "Alpha").c_str()));
}

// A key that is read as an integer when the list names its configuration.
float integerWhenNamed(const ValueMap& map, const char* key, bool named)
{
    const Value& value = member(map, key);
    // In a named list the value goes through asInt, so a real is reduced to asInt's integer before
    // it becomes a float again.
    return named ? static_cast<float>(value.asInt()) : value.asFloat();
}

struct FreeDeleter {
    // Lets unique_ptr release the decoded and inflated buffers with std::free on every return path
    // of loadTexture.
    void operator()(unsigned char* buffer) const { std::free(buffer); }
};
using MallocBuffer = std::unique_ptr<unsigned char, FreeDeleter>;

// Dictionaries of the particle lists read so far, by full path.
std::unordered_map<std::string, ValueMap>& listCache()
{
    // A function-local static built on first use. Its entries stay until purgeCachedFiles clears
    // the map.
    static std::unordered_map<std::string, ValueMap> lists;
    return lists;
}

// The folder part of a list's name, up to and including its last "/".
std::string directoryOf(const std::string& plistFile)
{
    const std::size_t slash = plistFile.rfind('/');
    // Worked: a/b/fire.plist gives a/b/, and fire.plist gives an empty string.
    return slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1);
}

// The texture name of a list in `directory`: a name with a folder of its own
// gets the list's folder instead; a bare name is taken inside it.
std::string textureNameInDirectory(std::string name, const std::string& directory)
{
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        // Worked with directory fx/: tex/spark.png becomes fx/spark.png, fx/spark.png stays as it
        // is, and spark.png becomes fx/spark.png. An empty directory leaves every name untouched.
        if (!directory.empty() && name.compare(0, slash + 1, directory) != 0) {
            name = directory + name.substr(slash + 1);
        }
    } else if (!directory.empty() && !name.empty()) {
        name = directory + name;
    }
    return name;
}

// The named texture through the texture cache, without the missing-file
// pop-up; null when it cannot be loaded.
Texture2D* loadNamedTexture(const std::string& name)
{
    FileUtils* files = FileUtils::getInstance();
    const bool notify = files->isPopupNotify();
    // The previous setting is restored right after the load, so the change lasts only for this
    // call.
    files->setPopupNotify(false);
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(name);
    files->setPopupNotify(notify);
    return texture;
}

} // namespace

// Starts on the shared generator; setRandomFunction can replace it per system.
ParticleSystem::ParticleSystem()
    : _random(defaultRandom)
{
}

ParticleSystem::~ParticleSystem()
{
    if (_texture) {
        // Drops the reference that setTexture took through setRetained.
        _texture->release();
    }
}

bool ParticleSystem::init()
{
    return initWithTotalParticles(DEFAULT_PARTICLES);
}

int ParticleSystem::clampPoolSize(int numberOfParticles)
{
    // Negative counts become 0 and counts above MAX_PARTICLES become MAX_PARTICLES, with a log
    // line whenever the value changes.
    const int clamped = std::clamp(numberOfParticles, 0, MAX_PARTICLES);
    if (clamped != numberOfParticles) {
        logMessage("ParticleSystem: a pool of %d particles is cut to %d", numberOfParticles, clamped);
    }
    return clamped;
}

void ParticleSystem::resizePool(int numberOfParticles)
{
    // The vector only grows. A smaller count keeps the allocation and the existing slots and only
    // lowers _totalParticles. A larger count replaces every slot with a default Particle.
    if (numberOfParticles > _allocatedParticles) {
        _particles.assign(static_cast<std::size_t>(numberOfParticles), Particle {});
        _allocatedParticles = numberOfParticles;
    }
    _totalParticles = numberOfParticles;
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles)
{
    const int total = clampPoolSize(numberOfParticles);
    // Unlike resizePool, this always reallocates to exactly the clamped count and starts with no
    // live particles.
    _particles.assign(static_cast<std::size_t>(total), Particle {});
    _allocatedParticles = _totalParticles = total;
    _particleCount = 0;
    _isActive = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    _transformSystemDirty = false;
    return true;
}

const ValueMap& ParticleSystem::cachedDictionary(const std::string& fullPath)
{
    static const ValueMap empty;
    auto& lists = listCache();
    // A hit returns the stored map without touching the file system.
    auto found = lists.find(fullPath);
    if (found != lists.end()) {
        return found->second;
    }
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(fullPath);
    // An empty read is not cached, so a later call tries the file again; meanwhile callers get a
    // reference to the static empty map.
    if (dictionary.empty()) {
        return empty;
    }
    // The reference points into the unordered_map, whose elements do not move on rehash, so it
    // stays valid until purgeCachedFiles clears the map.
    return lists.emplace(fullPath, std::move(dictionary)).first->second;
}

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    _plistFile = FileUtils::getInstance()->fullPathForFilename(plistFile);
    const ValueMap& dictionary = cachedDictionary(_plistFile);
    // An unreadable file still goes on to initWithDictionary, with the empty map.
    if (dictionary.empty()) {
        logMessage("ParticleSystem: cannot read particle file '%s'; the system stays empty", plistFile.c_str());
    }
    // The directory comes from the name as given, not from the full path, and is used to resolve
    // the texture's name.
    return initWithDictionary(dictionary, directoryOf(plistFile));
}

bool ParticleSystem::preloadFile(const std::string& plistFile)
{
    const ValueMap& dictionary = cachedDictionary(FileUtils::getInstance()->fullPathForFilename(plistFile));
    if (dictionary.empty()) {
        logMessage("ParticleSystem: cannot preload particle file '%s'", plistFile.c_str());
        return false;
    }
    // Resolves the texture name the same way loadTexture does, so a later initWithFile finds the
    // same cache entry.
    const std::string name
        = textureNameInDirectory(member(dictionary, "textureFileName").asString(), directoryOf(plistFile));
    if (!name.empty()) {
        loadNamedTexture(name);
    }
    return true;
}

void ParticleSystem::purgeCachedFiles()
{
    listCache().clear();
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary)
{
    return initWithDictionary(dictionary, "");
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& directory)
{
    // The pool size is read first because initWithTotalParticles resets the blend, position type,
    // mode and the other flags to their defaults.
    if (!initWithTotalParticles(member(dictionary, "maxParticles").asInt())) {
        return false;
    }
    _configName = member(dictionary, "configName").asString();
    // A non-empty configName switches the blend source and the radius-mode keys to integer reads.
    const bool named = !_configName.empty();

    _angle = floatOf(dictionary, "angle");
    _angleVar = floatOf(dictionary, "angleVariance");
    _duration = floatOf(dictionary, "duration");
    // A named list holds the factor as a real: truncated, saturating at the int range like asInt.
    _blendFunc.src = static_cast<GLenum>(named ? Value(floatOf(dictionary, "blendFuncSource")).asInt()
                                               : member(dictionary, "blendFuncSource").asInt());
    _blendFunc.dst = static_cast<GLenum>(member(dictionary, "blendFuncDestination").asInt());

    _startColor = colorOf(dictionary, "startColor");
    _startColorVar = colorOf(dictionary, "startColorVariance");
    _endColor = colorOf(dictionary, "finishColor");
    _endColorVar = colorOf(dictionary, "finishColorVariance");

    _startSize = floatOf(dictionary, "startParticleSize");
    _startSizeVar = floatOf(dictionary, "startParticleSizeVariance");
    _endSize = floatOf(dictionary, "finishParticleSize");
    _endSizeVar = floatOf(dictionary, "finishParticleSizeVariance");

    // The source position becomes the node's own position; _sourcePosition is not set here.
    setPosition(Vec2(floatOf(dictionary, "sourcePositionx"), floatOf(dictionary, "sourcePositiony")));
    _posVar = Vec2(floatOf(dictionary, "sourcePositionVariancex"), floatOf(dictionary, "sourcePositionVariancey"));

    _startSpin = floatOf(dictionary, "rotationStart");
    _startSpinVar = floatOf(dictionary, "rotationStartVariance");
    _endSpin = floatOf(dictionary, "rotationEnd");
    _endSpinVar = floatOf(dictionary, "rotationEndVariance");

    const int emitterType = member(dictionary, "emitterType").asInt();
    // Each mode reads only its own keys. The other mode's fields keep whatever values they already
    // had.
    if (emitterType == static_cast<int>(Mode::GRAVITY)) {
        _emitterMode = Mode::GRAVITY;
        _gravity = Vec2(floatOf(dictionary, "gravityx"), floatOf(dictionary, "gravityy"));
        _speed = floatOf(dictionary, "speed");
        _speedVar = floatOf(dictionary, "speedVariance");
        _radialAccel = floatOf(dictionary, "radialAcceleration");
        _radialAccelVar = floatOf(dictionary, "radialAccelVariance");
        _tangentialAccel = floatOf(dictionary, "tangentialAcceleration");
        _tangentialAccelVar = floatOf(dictionary, "tangentialAccelVariance");
        _rotationIsDir = member(dictionary, "rotationIsDir").asBool();
    } else if (emitterType == static_cast<int>(Mode::RADIUS)) {
        _emitterMode = Mode::RADIUS;
        _startRadius = integerWhenNamed(dictionary, "maxRadius", named);
        _startRadiusVar = floatOf(dictionary, "maxRadiusVariance");
        _endRadius = integerWhenNamed(dictionary, "minRadius", named);
        _endRadiusVar = floatOf(dictionary, "minRadiusVariance");
        _rotatePerSecond = integerWhenNamed(dictionary, "rotatePerSecond", named);
        _rotatePerSecondVar = floatOf(dictionary, "rotatePerSecondVariance");
    } else {
        logMessage("ParticleSystem: '%s' has emitterType %d; only 0 (gravity) and 1 (radius) exist",
            _plistFile.c_str(), emitterType);
        return false;
    }

    _life = floatOf(dictionary, "particleLifespan");
    _lifeVar = floatOf(dictionary, "particleLifespanVariance");
    // Worked: 200 particles with a 2 second lifespan give 100 per second, which keeps the pool
    // about full at the average life.
    _emissionRate = static_cast<float>(_totalParticles) / _life;

    if (!loadTexture(dictionary, directory)) {
        return false;
    }
    auto flipped = dictionary.find("yCoordFlipped");
    // A missing key means 1. The value multiplies the movement computed in stepParticle.
    _yCoordFlipped = flipped == dictionary.end() ? 1 : flipped->second.asInt();
    return true;
}

bool ParticleSystem::loadTexture(const ValueMap& dictionary, const std::string& directory)
{
    // Reset here; setTexture, through updateBlendFunc, turns it on again for a premultiplied
    // texture.
    _opacityModifyRGB = false;
    const std::string name = textureNameInDirectory(member(dictionary, "textureFileName").asString(), directory);
    if (!name.empty()) {
        // A texture found by name wins over embedded data.
        if (Texture2D* texture = loadNamedTexture(name)) {
            setTexture(texture);
            return true;
        }
    }

    const std::string data = member(dictionary, "textureImageData").asString();
    if (data.empty()) {
        // With no usable name and no embedded data, loading succeeds without a texture.
        return true;
    }
    unsigned char* decoded = nullptr;
    const int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(data.data()),
        static_cast<unsigned int>(data.size()), &decoded);
    MallocBuffer decodedBuffer(decoded);
    unsigned char* inflated = nullptr;
    // Inflating is skipped when decoding gave nothing, so an empty decode is reported by the same
    // log line below.
    const int inflatedLength = decodedLength > 0 ? ZipUtils::inflateMemory(decoded, decodedLength, &inflated) : 0;
    MallocBuffer inflatedBuffer(inflated);
    if (inflatedLength <= 0) {
        logMessage("ParticleSystem: '%s': textureImageData (%zu characters) is not Base64 of a gzip or zlib stream",
            _plistFile.c_str(), data.size());
        return false;
    }
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageData(inflated, inflatedLength)) {
        texture = Director::getInstance()->getTextureCache()->addImage(image, name);
    }
    // This function's reference to the image is dropped whether or not a texture was made from it.
    image->release();
    if (!texture) {
        logMessage("ParticleSystem: '%s': textureImageData (%d bytes inflated) is not a usable image",
            _plistFile.c_str(), inflatedLength);
        return false;
    }
    setTexture(texture);
    return true;
}

float ParticleSystem::random11()
{
    // Worked: 0 maps to -1, 32767 maps to 1 and 16383 maps to about 0. A replacement function
    // needs the same 0 to 32767 range to keep results in [-1, 1].
    return static_cast<float>(_random()) / 32767.0f * 2.0f - 1.0f;
}

void ParticleSystem::seedSharedRandom(uint32_t seed)
{
    s_sharedRandomState = seed;
}

void ParticleSystem::setRandomFunction(RandomFunction random)
{
    // A null function falls back to the shared generator rather than leaving _random empty.
    _random = random ? std::move(random) : RandomFunction(defaultRandom);
}

bool ParticleSystem::addParticle()
{
    if (isFull()) {
        return false;
    }
    // Slots below _particleCount are live, so the new particle takes the first free slot.
    initParticle(_particles[static_cast<std::size_t>(_particleCount)]);
    ++_particleCount;
    return true;
}

Vec2 ParticleSystem::referencePoint() const
{
    switch (_positionType) {
    case PositionType::FREE:
        // FREE uses the emitter's origin in world space, so particles already emitted stay put in
        // the world when the node moves.
        return convertToWorldSpace(Vec2::ZERO);
    case PositionType::RELATIVE:
        // RELATIVE uses the node's position in its parent's space.
        return _position;
    case PositionType::GROUPED:
        break;
    }
    // GROUPED uses a zero reference, and its particles are never offset.
    return Vec2::ZERO;
}

void ParticleSystem::initParticle(Particle& particle)
{
    // Worked: life 2 and variance 0.5 give 1.5 to 2.5 seconds; a negative result is raised to 0.
    particle.timeToLive = std::max(0.0f, _life + _lifeVar * random11());

    particle.pos.x = _sourcePosition.x + _posVar.x * random11();
    particle.pos.y = _sourcePosition.y + _posVar.y * random11();

    // Channel by channel, red to alpha: the order of the draws matters.
    auto randomColor = [this](const Color4F& base, const Color4F& variance) {
        Color4F color;
        color.r = std::clamp(base.r + variance.r * random11(), 0.0f, 1.0f);
        color.g = std::clamp(base.g + variance.g * random11(), 0.0f, 1.0f);
        color.b = std::clamp(base.b + variance.b * random11(), 0.0f, 1.0f);
        color.a = std::clamp(base.a + variance.a * random11(), 0.0f, 1.0f);
        return color;
    };
    const Color4F start = randomColor(_startColor, _startColorVar);
    const Color4F end = randomColor(_endColor, _endColorVar);
    const float life = particle.timeToLive;
    particle.color = start;
    // Per-second rates: after timeToLive seconds of stepping, the colour reaches the end colour
    // drawn here.
    particle.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
        (end.a - start.a) / life);

    const float startSize = std::max(0.0f, _startSize + _startSizeVar * random11());
    particle.size = startSize;
    // The special end size keeps the particle at its start size and skips one random draw, which
    // shifts every later draw.
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        particle.deltaSize = 0.0f;
    } else {
        const float endSize = std::max(0.0f, _endSize + _endSizeVar * random11());
        particle.deltaSize = (endSize - startSize) / life;
    }

    const float startSpin = _startSpin + _startSpinVar * random11();
    const float endSpin = _endSpin + _endSpinVar * random11();
    particle.rotation = startSpin;
    particle.deltaRotation = (endSpin - startSpin) / life;

    // GROUPED particles never read startPos, so it is left as it was.
    if (_positionType != PositionType::GROUPED) {
        particle.startPos = referencePoint();
    }

    // The settings' degrees become radians here; radius mode stores this angle directly.
    const float angle = (_angle + _angleVar * random11()) * kDegreesToRadians;

    if (_emitterMode == Mode::GRAVITY) {
        const float speed = _speed + _speedVar * random11();
        // Worked: angle 90 and speed 100 give a direction of about (0, 100).
        particle.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        particle.radialAccel = _radialAccel + _radialAccelVar * random11();
        particle.tangentialAccel = _tangentialAccel + _tangentialAccelVar * random11();
        if (_rotationIsDir) {
            // The minus sign turns the counterclockwise angle of atan2 into the clockwise rotation
            // used for nodes, so the sprite faces its direction of travel.
            particle.rotation = -std::atan2(particle.dir.y, particle.dir.x) * kRadiansToDegrees;
        }
    } else {
        const float startRadius = _startRadius + _startRadiusVar * random11();
        const float endRadius = _endRadius + _endRadiusVar * random11();
        particle.radius = startRadius;
        // The special end radius keeps the radius fixed, although the end-radius draw above has
        // already been made.
        particle.deltaRadius
            = _endRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0.0f : (endRadius - startRadius) / life;
        particle.angle = angle;
        // Despite the field's name, the rate is stored in radians, to match the angle that
        // stepParticle advances.
        particle.degreesPerSecond = (_rotatePerSecond + _rotatePerSecondVar * random11()) * kDegreesToRadians;
    }
}

void ParticleSystem::stopSystem()
{
    _isActive = false;
    // Setting _elapsed to the duration marks the run as over. Live particles keep moving until
    // they die.
    _elapsed = _duration;
    _emitCounter = 0.0f;
}

void ParticleSystem::resetSystem()
{
    _isActive = true;
    _elapsed = 0.0f;
    // Every live particle gets zero life, so the next update removes them all while emission
    // starts again.
    for (int i = 0; i < _particleCount; ++i) {
        _particles[static_cast<std::size_t>(i)].timeToLive = 0.0f;
    }
}

void ParticleSystem::updateWithNoTime()
{
    // No time passes, so nothing is emitted. Particles whose life is already 0 are removed, and
    // the rest are redrawn in place.
    update(0.0f);
}

void ParticleSystem::setTotalParticles(int totalParticles)
{
    resizePool(clampPoolSize(totalParticles));
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    // After the action manager and the game's priority-0 updates.
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit()
{
    // Unscheduled before Node::onExit, so no update runs on a node that is leaving the scene.
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt)
{
    if (_isActive && _emissionRate != 0.0f) {
        // Worked: a rate of 50 gives a period of 0.02 s. A 0.05 s frame adds two particles and
        // leaves 0.01 s in the counter.
        const float period = 1.0f / _emissionRate;
        // A full pool gathers no time, so no burst follows when slots free up.
        if (_particleCount < _totalParticles) {
            _emitCounter += dt;
            // When addParticle fails the loop ends, and the remainder stays in the counter.
            while (_emitCounter > period && addParticle()) {
                _emitCounter -= period;
            }
        }
        _elapsed += dt;
        // Once elapsed time passes a finite duration, emission stops.
        if (_duration != DURATION_INFINITY && _duration < _elapsed) {
            stopSystem();
        }
    }

    _particleIndex = 0;
    // The reference point is read once per frame and shared by all particles.
    const Vec2 reference = referencePoint();
    while (_particleIndex < _particleCount) {
        Particle& particle = _particles[static_cast<std::size_t>(_particleIndex)];
        if (stepParticle(particle, dt, reference)) {
            ++_particleIndex;
            continue;
        }
        if (_particleIndex != _particleCount - 1) {
            // Swap-remove: the last live particle moves into this slot and is examined next,
            // because the index does not advance. Particle order is not kept.
            particle = _particles[static_cast<std::size_t>(_particleCount - 1)];
        }
        --_particleCount;
        if (_particleCount == 0 && _isAutoRemoveOnFinish) {
            // Returns at once, because the system may now be leaving its parent.
            removeSelfWhenFinished();
            return;
        }
    }
    // Stopped before it emitted anything, or after its last particle died:
    // no particle will ever die here to trigger the removal above.
    if (!_isActive && _particleCount == 0 && _isAutoRemoveOnFinish) {
        removeSelfWhenFinished();
        return;
    }
    // Cleared after all quads have been rebuilt for the current transform.
    _transformSystemDirty = false;
}

bool ParticleSystem::stepParticle(Particle& particle, float dt, const Vec2& reference)
{
    particle.timeToLive -= dt;
    if (particle.timeToLive <= 0.0f) {
        return false;
    }
    if (_emitterMode == Mode::GRAVITY) {
        // Positions are relative to the source, so (0, 0) is the emitter itself, where there is no
        // radial direction.
        const bool atEmitter = particle.pos.x == 0.0f && particle.pos.y == 0.0f;
        const Vec2 normal = atEmitter ? Vec2::ZERO : particle.pos.getNormalized();
        const Vec2 radial = normal * particle.radialAccel;
        // The tangential direction is the radial normal turned 90 degrees counterclockwise.
        const Vec2 tangential = Vec2(-normal.y, normal.x) * particle.tangentialAccel;
        particle.dir.add((radial + tangential + _gravity) * dt);
        particle.pos.add(particle.dir * (dt * static_cast<float>(_yCoordFlipped)));
    } else {
        particle.angle += particle.degreesPerSecond * dt;
        particle.radius += particle.deltaRadius * dt;
        // Radius mode places the particle on a circle around the source. The negated cosine and
        // sine put angle 0 on the negative X axis.
        particle.pos.x = -std::cos(particle.angle) * particle.radius;
        particle.pos.y = -std::sin(particle.angle) * particle.radius * static_cast<float>(_yCoordFlipped);
    }
    particle.color.r += particle.deltaColor.r * dt;
    particle.color.g += particle.deltaColor.g * dt;
    particle.color.b += particle.deltaColor.b * dt;
    particle.color.a += particle.deltaColor.a * dt;
    // Size never drops below 0, even when the particle shrinks past its end size.
    particle.size = std::max(0.0f, particle.size + particle.deltaSize * dt);
    particle.rotation += particle.deltaRotation * dt;

    const Vec2 newPosition
        = _positionType == PositionType::GROUPED ? particle.pos : particle.pos - (reference - particle.startPos);
    updateQuadWithParticle(particle, newPosition);
    return true;
}

void ParticleSystem::removeSelfWhenFinished()
{
    unscheduleUpdate();
    // The parent may hold the last reference: the pool keeps this system alive
    // until the frame ends instead of deleting it inside its own update.
    retain();
    // Retain then autorelease leaves the count unchanged overall, but moves the final release to
    // the pool.
    autorelease();
    if (_parent) {
        _parent->removeChild(this, true);
    }
}

// Empty in this class, so stepping moves particles without producing any drawing data.
void ParticleSystem::updateQuadWithParticle(Particle&, const Vec2&)
{
}

void ParticleSystem::setScaleX(float scaleX)
{
    // Marks the transform as changed for the particle pass; update clears the flag at the end of a
    // full pass.
    _transformSystemDirty = true;
    Node::setScaleX(scaleX);
}

void ParticleSystem::setScaleY(float scaleY)
{
    _transformSystemDirty = true;
    Node::setScaleY(scaleY);
}

void ParticleSystem::setScale(float scale)
{
    _transformSystemDirty = true;
    Node::setScale(scale);
}

void ParticleSystem::setRotation(float rotation)
{
    _transformSystemDirty = true;
    Node::setRotation(rotation);
}

bool ParticleSystem::isBlendAdditive() const
{
    // True only when both factors equal the additive pair.
    return _blendFunc == kAdditive;
}

void ParticleSystem::setBlendAdditive(bool value)
{
    if (value) {
        _blendFunc = kAdditive;
    } else if (_texture && !_texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    } else {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc)
{
    // updateBlendFunc runs only on a change. It may turn a premultiplied request into the
    // straight-alpha pair for a non-premultiplied texture.
    if (_blendFunc != blendFunc) {
        _blendFunc = blendFunc;
        updateBlendFunc();
    }
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    if (_texture != texture) {
        // Setting the same texture again does nothing, so updateBlendFunc does not rerun.
        setRetained(_texture, texture);
        updateBlendFunc();
    }
}

void ParticleSystem::updateBlendFunc()
{
    // Without a texture, the blend and opacityModifyRGB stay as they were set.
    if (!_texture) {
        return;
    }
    _opacityModifyRGB = false;
    // Only the premultiplied pair is adjusted. Additive and custom pairs are kept, with
    // opacityModifyRGB off.
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED) {
        if (_texture->hasPremultipliedAlpha()) {
            _opacityModifyRGB = true;
        } else {
            _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        }
    }
}

} // namespace engine
