/*
 * Hands each of the three round particle lists to the engine's preloader, in the order listed.
 */
#include "game/arena/effects/dzArenaParticles.h"

#include "engine/scenegraph/particles/ParticleSystem.h"

void preloadArenaParticles()
{
    for (const char* list : { kDzRocketSmokeParticles, kDzBloodSprayParticles, kDzWaterBubblesParticles }) {
        engine::ParticleSystem::preloadFile(list);
    }
}
