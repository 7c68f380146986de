#pragma once

#include "game/app/dzGameSetup.h"

#include <optional>

// The co-op mode's sub-mode, which no challenge kind shares.
inline constexpr kDzGameSubMode kDzGameSubModeCoop = static_cast<kDzGameSubMode>(8);

// The set-up of an arcade, versus or co-op round in the arena (0 to 2): the
// round's name, the arena map, the trap progression and the mode
// configuration of the table for mode and arena, the player count, and for
// versus "NumberOfButtons" = number. Nothing for a campaign round, an arena
// outside 0 to 2 or a mode outside 0 to 3.
std::optional<dzGameSetup> dzHubGameSetup(int arena, kDzGameMode mode, kDzGameSubMode subMode, int number);

// Starts a round chosen on the hub in the arena: arcade, versus and co-op
// fill currentGameSetup (its parameters replaced whole) and fade into the
// round in 0.2 s; campaign challenge 1 fades over 2.0 s into the arena's
// cut-scene, which sets the challenge up itself; other challenges take their
// set-up from the challenge table. Every named loop stops first. An arena
// outside 0 to 2, a mode outside 0 to 3 or a missing challenge starts
// nothing: false, logged. Main thread only.
bool dzStartGame(int arena, kDzGameMode mode, kDzGameSubMode subMode, int number);

// Challenge 1 to 10 of the arena from the challenge table into
// currentGameSetup; every named loop stops and a 0.2 s fade leads into its round. False (logged) when the
// table has no such challenge.
bool dzStartChallenge(int arena, int number);
