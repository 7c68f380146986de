#pragma once

// The particle lists of the round: the rockets' smoke trail, the gibs'
// blood spray and the bubbles of the water filler.
inline constexpr const char* kDzRocketSmokeParticles = "particles/RocketSmoke.plist";
inline constexpr const char* kDzBloodSprayParticles = "particles/TVL_willy_blood_spatter.plist";
inline constexpr const char* kDzWaterBubblesParticles = "particles/TVL_waterfiller_bubbles.plist";

// Reads the round's particle lists and loads their textures, so that the
// first rocket, death or flood of a round reads no file inside its step. A list that
// cannot be read is logged; systems made from it stay empty as before.
void preloadArenaParticles();
