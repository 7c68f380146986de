#pragma once

// Replaces challengeSetupTable (dzGameSetup.h) with the challenges of the
// text: one campaign record per member "challenge_" + n, with its arena
// ("one", "two", "three"), sub-mode ("challenge_balloons" ... "challenge_bombs"),
// "identifier", the map, progression and configuration files
// ("levelFileName", "progressionFileName", "configFileName"),
// "numberOfPlayers" 1 and "challengeId" n. A member with another name, an
// unknown arena or an unknown sub-mode is skipped with a log line. False, with
// a log line naming the source and the member, when the text is not a JSON
// object or a member has the wrong kind; the table is then unchanged.
bool parseChallengesData(const char* text, const char* source = "TVL_challenges.dat");
