/*
 * Checks that the game mode table gives each two-player round (versus buttons, versus bombs, co-op
 * balloons) the matching mode manager, that scripted rounds replay identically, and how versus
 * bombs and co-op rounds reach game over. Each test starts with the table reset by the fixture.
 * Live tests use play(), which builds the setup with twoPlayerSetup, starts the round and runs two
 * frames before any check. The replay test instead hands RoundRunner the same setup, seed 11 and
 * the input timeline from twoPlayerScript twice, and compares the two records. kill() clears
 * protection first so every death counts at once.
 */
#include "game/round/dzGameModeTable.h"

#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/pickups/dzButton.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/frontend/dzMenuCoopButtonsGameOver.h"
#include "game/frontend/dzMenuVersusButtonsGameOver.h"
#include "game/modes/dzGmCoopKofthManager.h"
#include "game/modes/dzGmVersusBombsManager.h"
#include "game/modes/dzGmVersusButtonsManager.h"
#include "tests/game/round/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using tvtest::SceneTest;

namespace {

// A round of the mode on the shipped versus or co-op configuration, to four
// buttons.
dzGameSetup twoPlayerSetup(kDzGameMode mode, kDzGameSubMode subMode)
{
    dzGameSetup setup;
    // Only co-op takes the co-op buttons config; both versus sub-modes share the versus config.
    const char* config = mode == kDzGameModeCoop ? "balancing/TVL_config_coop_buttons_2.dat"
                                                 : "balancing/TVL_config_versus_buttons_3.dat";
    setup.set(0, mode, subMode, "TEST_ROUND", "balancing/TVL_level_1.dat", "balancing/TVL_progression_69.dat",
        config);
    // Overrides the config's button count, so the versus buttons manager is expected to report a
    // target of 4 and a counter of "0/4".
    setup.params["NumberOfButtons"] = engine::Value(4);
    return setup;
}

bool played(const tvtest::RoundRecord& record, const std::string& path)
{
    // True if any recorded sound is a Play call with exactly this name; other kinds of audio call
    // with the same name do not count.
    return std::any_of(
        record.sounds.begin(), record.sounds.end(), [&path](const tvtest::RecordedSound& sound) {
            return sound.call.kind == dzAudioCall::Kind::Play && sound.call.name == path;
        });
}

// Both players step apart, then jump in turns; with walking, they keep
// running left and right (and may fall off).
std::vector<tvtest::ScriptedControl> twoPlayerScript(int64_t frames, bool walking)
{
    // Entries read as frame, control, press or release, player index: player 0 holds left and
    // player 1 holds right from frame 2 to frame 12, so they walk apart.
    std::vector<tvtest::ScriptedControl> script { { 2, kDzControlLeft, true, 0 },
        { 2, kDzControlRight, true, 1 }, { 12, kDzControlLeft, false, 0 },
        { 12, kDzControlRight, false, 1 } };
    // One 40-frame cycle per pass, kept only while its last event (frame + 30) falls before the
    // round's end. With 240 frames the cycles start at 20, 60, 100, 140 and 180; 220 stops because
    // 250 is not below 240. With 180 frames there are four cycles.
    for (int64_t frame = 20; frame + 30 < frames; frame += 40) {
        // Player 1 jumps at +20 to +24 and player 0 at +5 to +9, so within each cycle they jump in
        // turns.
        script.push_back({ frame + 20, kDzControlJump, true, 1 });
        script.push_back({ frame + 24, kDzControlJump, false, 1 });
        script.push_back({ frame + 5, kDzControlJump, true, 0 });
        script.push_back({ frame + 9, kDzControlJump, false, 0 });
        // Walking adds overlapping holds: player 0 runs left from +0 to +25 and player 1 runs
        // right from +10 to +30, across their jumps.
        if (walking) {
            script.push_back({ frame, kDzControlLeft, true, 0 });
            script.push_back({ frame + 25, kDzControlLeft, false, 0 });
            script.push_back({ frame + 10, kDzControlRight, true, 1 });
            script.push_back({ frame + 30, kDzControlRight, false, 1 });
        }
    }
    return script;
}

} // namespace

class TwoPlayerRoundTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Done after the base set-up so each test starts from the table's reset state rather than
        // whatever an earlier test left.
        dzGameModeTable::reset();
    }

    // The round on stage and playing with the game's own manager.
    dzGameScene* play(kDzGameMode mode, kDzGameSubMode subMode)
    {
        // startRound may give null; frames run only when a scene came up, and the caller asserts
        // on the null.
        dzGameScene* scene = startRound(twoPlayerSetup(mode, subMode), true);
        if (scene) {
            frames(2);
        }
        return scene;
    }

    // The player dies now, whatever protected him.
    static void kill(gbxPlayer* player)
    {
        // Protection is cleared first so the boulder kill is not skipped because of protection,
        // for example right after a respawn.
        player->isProtected = false;
        player->kill(kDzTrapTypeBoulder, nullptr);
    }
};

TEST_F(TwoPlayerRoundTest, TheGameRunsEachTwoPlayerRoundWithItsManager)
{
    // The versus mode has no balloons entry, so the lookup gives null.
    EXPECT_EQ(dzGameModeTable::find(kDzGameModeVersus, kDzGameSubModeBalloons), nullptr)
        << "versus has buttons and bombs only";

    dzGameScene* scene = play(kDzGameModeVersus, kDzGameSubModeVersusButtons);
    ASSERT_NE(scene, nullptr);
    // The cast fails, and the test stops, if the round got any other kind of manager.
    auto* buttons = dynamic_cast<dzGmVersusButtonsManager*>(scene->modeManager);
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->running);
    EXPECT_EQ(buttons->target, 4) << "the game setup's number of buttons";
    EXPECT_EQ(buttons->counterOne->text, "0/4");
    EXPECT_EQ(buttons->counterOne->getParent(), scene);
    EXPECT_FLOAT_EQ(buttons->buttonFillDuration, 2.5f);

    scene = play(kDzGameModeVersus, kDzGameSubModeVersusBombs);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(dynamic_cast<dzGmVersusBombsManager*>(scene->modeManager), nullptr);
    // Every player starts with bombs and three lives; the bombs game-over test relies on exactly
    // three deaths.
    for (const gbxPlayer* player : scene->players) {
        EXPECT_TRUE(player->dropsBombs);
        EXPECT_FLOAT_EQ(player->livesLeft, 3.0f);
    }

    scene = play(kDzGameModeCoop, kDzGameSubModeBalloons);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(dynamic_cast<dzGmCoopKofthManager*>(scene->modeManager), nullptr);
    std::vector<int32_t> types;
    for (const dzPickup* pickup : scene->entityWorld.pickupsController.pickups) {
        // The cast assumes every pickup in this round is a button. The sorted types {0, 1} mean
        // exactly two buttons, one of each type, although the setup asks for four.
        types.push_back(static_cast<const dzButton*>(pickup)->buttonType);
    }
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int32_t> { 0, 1 }));
}

TEST_F(TwoPlayerRoundTest, ScriptedTwoPlayerRoundsReplayExactly)
{
    struct Case {
        kDzGameMode mode;
        kDzGameSubMode subMode;
        int64_t frames;
        bool walking;
        // A sound that shows the round got going.
        const char* sound;
    };
    // Bombs burst into rockets seven seconds in; the bombers stay where they
    // dropped them.
    const Case rounds[] = {
        { kDzGameModeVersus, kDzGameSubModeVersusButtons, 240, true,
            "event:/Other/MultiPlayer/mp_countDown" },
        { kDzGameModeVersus, kDzGameSubModeVersusBombs, 450, false, "event:/Traps/rocketheat/travel" },
        { kDzGameModeCoop, kDzGameSubModeBalloons, 180, true, "event:/Other/barrel/spawn" },
    };
    for (const Case& round : rounds) {
        SCOPED_TRACE(round.sound);
        // Each run builds a fresh scene from the same setup, seed 11 and script, so any difference
        // between runs shows as unequal records.
        const auto playOnce = [&round] {
            return tvtest::RoundRunner::play([] { return dzGameScene::createScene(true); },
                twoPlayerSetup(round.mode, round.subMode), 11, twoPlayerScript(round.frames, round.walking),
                round.frames, TOVSHOLT_RESOURCES_DIR);
        };
        const tvtest::RoundRecord first = playOnce();
        // One hash per step after the first frame: 240 frames give 239 hashes.
        ASSERT_EQ(first.stepHashes.size(), static_cast<size_t>(round.frames - 1));
        EXPECT_TRUE(played(first, round.sound));
        // Compares the whole record, hashes and sounds alike, against a second run.
        EXPECT_TRUE(first == playOnce());
    }
}

TEST_F(TwoPlayerRoundTest, VersusBombsEndsWithTheLastPlayerStandingAndShowsTheVersusBoard)
{
    dzGameScene* scene = play(kDzGameModeVersus, kDzGameSubModeVersusBombs);
    ASSERT_NE(scene, nullptr);
    gbxPlayer* loser = scene->players[1];
    // A short respawn delay lets the 12 frames after a kill cover the respawn before the next
    // kill.
    loser->respawnDelay = 0.1f;
    // Deaths one and two leave the loser in play; only the third removes him and ends the round.
    for (int death = 1; death <= 3; ++death) {
        kill(loser);
        frames(12);
        EXPECT_EQ(loser->removed, death == 3) << "death " << death;
        EXPECT_EQ(scene->getState(), death == 3 ? kDzSceneStateGameOver : kDzSceneStatePlaying)
            << "death " << death;
    }
    // The bombs round records its win in the buttons manager's shared map: player 0 has one win.
    EXPECT_EQ(dzGmVersusButtonsManager::playerWins, (std::map<int32_t, int32_t> { { 0, 1 } }));
    // The game-over menu is expected alone on the menu stack 20 frames later.
    frames(20);
    ASSERT_EQ(scene->menuController.count(), 1u);
    EXPECT_NE(dynamic_cast<dzMenuVersusButtonsGameOver*>(scene->menuController.top()), nullptr);
}

TEST_F(TwoPlayerRoundTest, CoopEndsOnlyWhenBothPlayersAreDownAtOnce)
{
    dzGameScene* scene = play(kDzGameModeCoop, kDzGameSubModeBalloons);
    ASSERT_NE(scene, nullptr);
    kill(scene->players[0]);
    // With one player down and 30 frames gone, the round still plays while the other stands.
    frames(30);
    EXPECT_EQ(scene->getState(), kDzSceneStatePlaying) << "one player waits to respawn";
    // The second kill, while the first player is still down, ends the round within two frames.
    kill(scene->players[1]);
    frames(2);
    EXPECT_EQ(scene->getState(), kDzSceneStateGameOver);
    frames(20);
    ASSERT_EQ(scene->menuController.count(), 1u);
    EXPECT_NE(dynamic_cast<dzMenuCoopButtonsGameOver*>(scene->menuController.top()), nullptr);
    EXPECT_EQ(dzGmCoopKofthManager::score, 0);
}
