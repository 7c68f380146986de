#pragma once

#include "game/modes/dzGmBaseManager.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

class dzHUDCounter;
struct dzGameSetup;

// Base of the six campaign challenge kinds, and the campaign's progress.
//
// A challenge is one round of arena a (0 to 2), number k (1 to 10), id
// n = a x 10 + k. Its kind's set-up reads the configuration file through
// setupChallenge; the scene shows the conversation of getConversationKey
// before it starts. The challenge ends once through finish: the sting plays
// and a win is recorded in "save.sav" ("challenge_completed_" + n; after the
// tenth challenge of an arena the next arena is unlocked with its shop cards)
// with the campaign achievements, then the file is saved once.
//
// Progress kept in "save.sav": "challenge_completed_" + n (bool) and the unlock
// states "Arena_Two", "Arena_Three" (int: 0 locked, 1 unlocked but not yet
// shown, 2 shown; arena 0 is always 2). Without "save.sav" nothing is recorded
// and every query answers not completed and locked. Main thread only.
class dzGmChallengeManager : public dzGmBaseManager {
public:
    static constexpr int32_t kChallengesPerArena = 10;

    // Ends the challenge once: the delegate hears it, then the sting plays;
    // a win is recorded (see the class comment) and "save.sav" saved once. A
    // failed save is logged and the win stays in memory for the next save.
    void finish(bool won) override;
    // Stores the three pointers, stands the start position on the centre of
    // "director_idx" and takes the challenge id from the game setup's
    // "challengeId". False (logged) without a world grid.
    virtual bool initWithConfig(gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* roundPlayers, const Json::Value& config);
    // "convo_campaign_" + the challenge id.
    virtual std::string getConversationKey();

    // Reads "TVL_challenges.dat" into challengeSetupTable; only the first
    // call does anything.
    static void loadChallenges();
    // The record of challenge arena x 10 + challengeNum, its "challengeNum"
    // set to challengeNum; null (logged) when the table has no such challenge.
    static dzGameSetup* getChallengeSetup(int arena, uint16_t challengeNum);
    static bool isChallengeCompleted(int n);
    // Marks challenge n won in "save.sav" without saving.
    static void markChallengeCompleted(int n);
    // 2 for arena 0; otherwise the stored state (0 when missing or without
    // "save.sav").
    static int getArenaState(int arena);
    // A locked arena (0) becomes 1 without saving; then, whatever its state,
    // the locked shop cards of the arena become available and the card states
    // go into "save.sav" (not saved).
    static void unlockArena(int arena);
    // "Arena_One", "Arena_Two", "Arena_Three"; "ERROR!" for any other index.
    static std::string arenaName(int arena);

    int32_t challengeId = 0;
    // Created and added to the scene by the kind's set-up; the scene owns it.
    dzHUDCounter* objectiveCounter = nullptr;

protected:
    dzGmChallengeManager() = default;

    // What every kind's set-up does first: reads the configuration file into
    // config, initWithConfig, stands the players on "player_spawn_position"
    // and fills the audience to "audience_fill". False, with a log line
    // naming the file, when it is missing or not a JSON object (config is
    // then empty) or initWithConfig fails.
    bool setupChallenge(gbxWorld* world, dzEntityWorld* entities, std::vector<gbxPlayer*>* roundPlayers,
        const std::string& configPath, Json::Value& config);
    // The arena audience's reaction, when the scene has one.
    void reactAudience(int32_t reaction) const;
    // The traps' next round: through "event_new_round" once the rails are
    // started, else this manager starts them with their current round.
    void startTrapRound() const;
    // objectiveCounter: the HUD counter with the icon left of the text, at the
    // position, scale 2, laid out with the spacing and label offset, added to
    // the scene at z 99 when the scene is a node. Stays null (logged) when
    // the counter cannot be built.
    void addObjectiveCounter(const std::string& iconFrame, const engine::Vec2& position,
        const std::string& text, float spacing, float labelOffsetY);
};
