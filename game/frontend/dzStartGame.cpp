/*
 * Routes a hub choice into a round. Arcade, versus and co-op take their file names from a per-mode
 * table indexed by arena. Campaign either plays the arena's cut-scene or loads a numbered
 * challenge. Each path stops audio loops before its scene change, and both round paths end in
 * fadeIntoRound, which builds the game scene and fades through black.
 */
#include "game/frontend/dzStartGame.h"

#include "engine/foundation/Log.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/frontend/dzCutScene.h"
#include "game/frontend/dzSceneChange.h"
#include "game/modes/dzGmChallengeManager.h"
#include "game/round/dzGameScene.h"

#include <array>

namespace {

constexpr float kRoundFadeSeconds = 0.2f;
constexpr float kActFadeSeconds = 2.0f;

// Three entries per field, one per arena; the same index selects the round identifier, the
// progression and the config.
struct ModeFiles {
    std::array<const char*, 3> identifiers;
    std::array<const char*, 3> progressions;
    std::array<const char*, 3> configs;
};

// The arena maps are the same for every mode.
constexpr std::array<const char*, 3> kArenaMaps { "TVL_level_1.dat", "TVL_level_24.dat", "TVL_level_8.dat" };

// Returns null for a mode with no table, which dzHubGameSetup turns into an empty result.
const ModeFiles* filesOf(kDzGameMode mode)
{
    static const ModeFiles kArcade { { "ARCADE_ARENA_ONE", "ARCADE_ARENA_TWO", "ARCADE_ARENA_THREE" },
        { "TVL_progression_69.dat", "TVL_progression_71.dat", "TVL_progression_72.dat" },
        { "TVL_config_coin_6.dat", "TVL_config_coin_7.dat", "TVL_config_coin_8.dat" } };
    static const ModeFiles kVersus { { "VERSUS_ARENA_ONE", "VERSUS_ARENA_TWO", "VERSUS_ARENA_THREE" },
        { "TVL_progression_68.dat", "TVL_progression_68.dat", "TVL_progression_68.dat" },
        { "TVL_config_versus_buttons_3.dat", "TVL_config_versus_buttons_3.dat",
            "TVL_config_versus_buttons_3.dat" } };
    static const ModeFiles kCoop { { "COOP_ARENA_ONE", "COOP_ARENA_TWO", "COOP_ARENA_THREE" },
        { "TVL_progression_59.dat", "TVL_progression_59.dat", "TVL_progression_59.dat" },
        { "TVL_config_coop_buttons_2.dat", "TVL_config_coop_buttons_2.dat",
            "TVL_config_coop_buttons_2.dat" } };
    switch (mode) {
    case kDzGameModeArcade:
        return &kArcade;
    case kDzGameModeVersus:
        return &kVersus;
    case kDzGameModeCoop:
        return &kCoop;
    default:
        return nullptr;
    }
}

bool fadeIntoRound()
{
    return dzShowScene(
        dzGameScene::createScene(false), dzSceneTransition::Fade, kRoundFadeSeconds, "the round");
}

void stopLoops()
{
    if (dzAudioManager* audio = dzAudioManager::getInstance()) {
        audio->stopAllLoops();
    }
}

} // namespace

std::optional<dzGameSetup> dzHubGameSetup(int arena, kDzGameMode mode, kDzGameSubMode subMode, int number)
{
    const ModeFiles* files = filesOf(mode);
    // The arena is checked before it is used as an index. For example, arena 1 in arcade yields
    // ARCADE_ARENA_TWO, TVL_level_24.dat, TVL_progression_71.dat and TVL_config_coin_7.dat.
    if (!files || arena < 0 || arena > 2) {
        return std::nullopt;
    }
    const auto index = static_cast<size_t>(arena);
    dzGameSetup setup;
    // Only versus carries number, as its button count; the other modes do not use it here.
    if (mode == kDzGameModeVersus) {
        setup.params["NumberOfButtons"] = engine::Value(number);
    }
    setup.set(arena, mode, subMode, files->identifiers[index], kArenaMaps[index], files->progressions[index],
        files->configs[index]);
    return setup;
}

bool dzStartGame(int arena, kDzGameMode mode, kDzGameSubMode subMode, int number)
{
    if (arena < 0 || arena > 2 || mode < kDzGameModeArcade || mode > kDzGameModeCoop) {
        engine::logMessage("startGame: no round for arena %d and mode %d", arena, static_cast<int>(mode));
        return false;
    }
    if (mode != kDzGameModeCampaign) {
        const std::optional<dzGameSetup> setup = dzHubGameSetup(arena, mode, subMode, number);
        currentGameSetup = *setup;
        const std::string identifier = currentGameSetup.params["identifier"].asString();
        if (mode == kDzGameModeVersus) {
            engine::logMessage("startGame: %s with %d buttons", identifier.c_str(), number);
        } else {
            engine::logMessage("startGame: %s", identifier.c_str());
        }
        // Loops stop only after currentGameSetup is filled, just before the fade is requested.
        stopLoops();
        return fadeIntoRound();
    }
    // Campaign challenge 1 opens with the arena's cut-scene over the longer 2 s fade; any other
    // number goes to the challenge table.
    if (number == 1) {
        stopLoops();
        return dzChangeScene(
            dzCutScene::create(arena), dzSceneTransition::Fade, kActFadeSeconds, "the cut-scene");
    }
    return dzStartChallenge(arena, number);
}

bool dzStartChallenge(int arena, int number)
{
    dzGmChallengeManager::loadChallenges();
    // The range test runs first, so a negative or oversized number is never narrowed to uint16_t
    // and wrapped onto another entry; for example, -1 would otherwise become 65535.
    const dzGameSetup* challenge = arena >= 0 && arena <= 2 && number >= 1 && number <= 10
        ? dzGmChallengeManager::getChallengeSetup(arena, static_cast<uint16_t>(number))
        : nullptr;
    if (!challenge) {
        engine::logMessage("startGame: arena %d has no challenge %d", arena, number);
        return false;
    }
    // Loops stop only once the challenge is known to exist, so a failed lookup leaves the audio
    // playing.
    stopLoops();
    const dzGameSetup copy = *challenge;
    copy.makeCurrent();
    engine::logMessage("startGame: challenge %d of arena %d", number, arena);
    return fadeIntoRound();
}
