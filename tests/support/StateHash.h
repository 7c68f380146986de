#pragma once

#include <cstdint>
#include <vector>

class dzEntityWorld;

namespace tvtest {

// The round's state after a fixed step as canonical bytes: the game random
// source's state; every active physics body in list order (position,
// velocity, force, correction, contact flags); the players (children of the
// arena layer, in child order), the extra entities, the waiting and live
// pickups and the live and pending trap objects, each with kind, tag,
// sprite position, body offset and its flags. Floats are written by their
// bits, integers little-endian, lists in order behind their length, so two
// states are equal exactly when their bytes are.
std::vector<uint8_t> encodeRoundState(const dzEntityWorld& world);

// xxHash64 (seed 0) of encodeRoundState.
uint64_t hashRoundState(const dzEntityWorld& world);

} // namespace tvtest
