#pragma once

#include "engine/foundation/Value.h"
#include "engine/scenegraph/particles/ParticleSystem.h"

#include <string>
#include <vector>

namespace tvtest {

// Folder of the plistlib-written particle lists.
inline std::string particleFixture(const char* name)
{
    return std::string(TV_PARTICLE_FIXTURES) + name;
}

// A gravity-mode definition with every key present and zero, apart from
// the pool, the life span and an endless duration; tests change what they use.
inline engine::ValueMap particleDefinition(int maxParticles = 10, float life = 2.0f)
{
    engine::ValueMap map;
    for (const char* key : { "angle", "angleVariance", "startColorRed", "startColorGreen", "startColorBlue",
             "startColorAlpha", "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue",
             "startColorVarianceAlpha", "finishColorRed", "finishColorGreen", "finishColorBlue",
             "finishColorAlpha", "finishColorVarianceRed", "finishColorVarianceGreen", "finishColorVarianceBlue",
             "finishColorVarianceAlpha", "startParticleSize", "startParticleSizeVariance",
             "finishParticleSize", "finishParticleSizeVariance", "sourcePositionx", "sourcePositiony",
             "sourcePositionVariancex", "sourcePositionVariancey", "rotationStart", "rotationStartVariance",
             "rotationEnd", "rotationEndVariance", "gravityx", "gravityy", "speed", "speedVariance",
             "radialAcceleration", "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance",
             "particleLifespanVariance" }) {
        map[key] = 0.0;
    }
    map["maxParticles"] = maxParticles;
    map["particleLifespan"] = static_cast<double>(life);
    map["duration"] = -1.0;
    map["emitterType"] = 0;
    return map;
}

// Random values handed out in turn (0 gives -1, 32767 gives +1 after scaling),
// repeating from the start; counts the draws.
struct ScriptedRandom {
    std::vector<int> values { 32767 };
    std::size_t draws = 0;

    engine::ParticleSystem::RandomFunction function()
    {
        return [this] { return values[draws++ % values.size()]; };
    }
};

constexpr int kPlus = 32767;
constexpr int kMinus = 0;

} // namespace tvtest
