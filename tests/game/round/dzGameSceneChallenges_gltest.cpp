/*
 * Drives the first arena's balloons, bombs and cauldrons challenges through a win and a loss each,
 * then starts all thirty challenges of three arenas and checks where player one spawns and that
 * nothing happens without input. Each fixture's start helper hands its own typed manager pointer
 * to startChallengeFor. Its finders return the current thing to reach (a hovering balloon, an
 * active bomb, a falling bottle, the cauldron of a colour), and standAt moves player one onto it
 * until a condition holds. Wins are judged by the objective counter, the played sounds, a saved
 * progress key and storefront achievements. Losses are judged by the failed state and the missing
 * key.
 */
#include "game/round/dzGameScene.h"

#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/physics/gbxAABB.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/pickups/dzBalloon.h"
#include "game/arena/pickups/dzBombTwo.h"
#include "game/arena/pickups/dzCauldron.h"
#include "game/arena/pickups/dzFlacon.h"
#include "game/arena/pickups/dzFollowupButton.h"
#include "game/modes/dzGmBalloonManager.h"
#include "game/modes/dzGmBombsManager.h"
#include "game/modes/dzGmCauldronManager.h"
#include "tests/game/round/ChallengeRoundSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Only records of the Achievement kind match; a record of another kind with the same name gives
// false.
bool achieved(const std::vector<steam::UserStats::Record>& records, const std::string& name)
{
    for (const steam::UserStats::Record& record : records) {
        if (record.kind == steam::UserStats::Record::Kind::Achievement && record.name == name) {
            return true;
        }
    }
    return false;
}

// The eighth challenge of the first arena: balloons in rounds of 3 and 4,
// each target with 3.5 s.
class BalloonsChallengeRoundTest : public tvtest::ChallengeRoundTest {
protected:
    dzGameScene* startBalloons()
    {
        return startChallengeFor(0, 8, challenge);
    }

    // The hovering target, or null between rounds.
    const dzBalloon* target() const
    {
        // A negative balloonIndex wraps to a huge size_t under this cast, so it fails the bound
        // check and yields null, the same as between rounds.
        const auto index = static_cast<size_t>(challenge->balloonIndex);
        if (index >= challenge->balloons.size() || !challenge->balloons[index]->hovering) {
            return nullptr;
        }
        return challenge->balloons[index];
    }

    // Player one pops targets until count are popped; false when one is not.
    bool popUntil(int count)
    {
        while (challenge->balloonsPopped < count) {
            // next is fixed before standing, so the wait ends on exactly one more pop.
            const int next = challenge->balloonsPopped + 1;
            // The finder is passed rather than its result, so each call sees whichever balloon
            // hovers at that moment.
            if (!standAt([this] { return target(); }, [&] { return challenge->balloonsPopped == next; })) {
                ADD_FAILURE() << "balloon " << next << " not popped";
                return false;
            }
        }
        return true;
    }

    dzGmBalloonManager* challenge = nullptr;
};

TEST_F(BalloonsChallengeRoundTest, PoppingEveryBalloonInOrderWinsTheChallenge)
{
    dzGameScene* scene = startBalloons();
    ASSERT_NE(scene, nullptr);
    // 7 is the two rounds of 3 and 4 balloons.
    EXPECT_EQ(challenge->objectiveCounter->text, "0/7");
    ASSERT_TRUE(popUntil(7));
    EXPECT_EQ(challenge->objectiveCounter->text, "7/7");
    ASSERT_TRUE(reachesState(scene, kDzSceneStateChallengeWon, 30));
    runner->runFrames(30);
    EXPECT_TRUE(played("event:/Campaign/campaignWon"));
    EXPECT_TRUE(savedProgress()["challenge_completed_8"].asBool());
    EXPECT_TRUE(achieved(runner->record().storefront, "win_first_balloon_challenge"));
}

TEST_F(BalloonsChallengeRoundTest, ATargetLeftAloneUntilItsClockRunsOutLosesTheChallenge)
{
    dzGameScene* scene = startBalloons();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(popUntil(1));
    // The second balloon's 3.5 s pass without a touch.
    runner->placePlayer(0, engine::Vec2(480.0f, 300.0f));
    // At 60 frames a second the 3.5 s clock is 210 frames. The failure must not come within the
    // first 200 frames and must come within the next 30.
    EXPECT_FALSE(reachesState(scene, kDzSceneStateChallengeFailed, 200));
    ASSERT_TRUE(reachesState(scene, kDzSceneStateChallengeFailed, 30));
    runner->runFrames(30);
    EXPECT_EQ(challenge->objectiveCounter->text, "1/7");
    EXPECT_TRUE(played("event:/Campaign/campaignLost"));
    EXPECT_FALSE(savedProgress().isMember("challenge_completed_8"));
}

// The third challenge of the first arena: bombs in rounds of 2, 3 and 4
// within 20, 24 and 28 s.
class BombsChallengeRoundTest : public tvtest::ChallengeRoundTest {
protected:
    dzGameScene* startBombs()
    {
        return startChallengeFor(0, 3, challenge);
    }

    // An active bomb on stage, or null.
    const dzBombTwo* activeBomb() const
    {
        for (const dzBombTwo* bomb : challenge->liveBombs) {
            // A bomb in liveBombs counts only while it is both active and has a parent on stage.
            if (bomb->active && bomb->getParent()) {
                return bomb;
            }
        }
        return nullptr;
    }

    dzGmBombsManager* challenge = nullptr;
};

TEST_F(BombsChallengeRoundTest, DefusingEveryRoundsBombsInTimeWinsTheChallenge)
{
    dzGameScene* scene = startBombs();
    ASSERT_NE(scene, nullptr);
    // 9 is the three rounds of 2, 3 and 4 bombs.
    EXPECT_EQ(challenge->objectiveCounter->text, "0/9");
    while (challenge->bombsDefused < 9) {
        const int next = challenge->bombsDefused + 1;
        // Each bomb gets up to 300 frames, 5 s at 60 frames a second.
        ASSERT_TRUE(
            standAt([this] { return activeBomb(); }, [&] { return challenge->bombsDefused == next; }, 300))
            << "bomb " << next << " not defused";
    }
    EXPECT_EQ(challenge->objectiveCounter->text, "9/9");
    ASSERT_TRUE(reachesState(scene, kDzSceneStateChallengeWon, 30));
    runner->runFrames(30);
    EXPECT_TRUE(played("event:/Campaign/campaignWon"));
    // No bomb may explode anywhere along the winning run.
    EXPECT_FALSE(played("event:/Other/Bombs/BombExplode"));
    EXPECT_TRUE(savedProgress()["challenge_completed_3"].asBool());
}

TEST_F(BombsChallengeRoundTest, ARoundWhoseTimeRunsOutExplodesAndLosesTheChallenge)
{
    dzGameScene* scene = startBombs();
    ASSERT_NE(scene, nullptr);
    // 2 s until the bombs, then the first round's 20 s.
    EXPECT_FALSE(reachesState(scene, kDzSceneStateChallengeFailed, 1300));
    ASSERT_TRUE(reachesState(scene, kDzSceneStateChallengeFailed, 30));
    runner->runFrames(30);
    EXPECT_TRUE(played("event:/Other/Bombs/BombExplode"));
    EXPECT_TRUE(played("event:/Campaign/campaignLost"));
    EXPECT_EQ(challenge->objectiveCounter->text, "0/9");
    EXPECT_FALSE(savedProgress().isMember("challenge_completed_3"));
}

// The fifth challenge of the first arena: a blue, a red and a yellow cauldron
// of 4 bottles each, 2 more of each colour that may be lost.
class CauldronsChallengeRoundTest : public tvtest::ChallengeRoundTest {
protected:
    dzGameScene* startCauldrons()
    {
        dzGameScene* scene = startChallengeFor(0, 5, challenge);
        // player stays null when the scene does not start; the caller's assert on the returned
        // scene catches that.
        player = scene ? scene->players.front() : nullptr;
        if (player) {
            // The round's gattler shoots at the player the script moves about;
            // this test is about the bottles.
            player->isProtected = true;
        }
        return scene;
    }

    // A bottle on its way down that nobody has caught, or null.
    const dzFlacon* fallingBottle(dzGameScene* scene) const
    {
        for (dzPickup* pickup : scene->entityWorld.pickupsController.pickups) {
            const auto* bottle = dynamic_cast<const dzFlacon*>(pickup);
            // A bottle qualifies only while nobody carries it, it is neither broken nor removed,
            // and its y is under 560; the first such pickup in the list is returned.
            if (bottle && !bottle->carried && !bottle->broken && !bottle->removed
                && bottle->getPositionY() < 560.0f) {
                return bottle;
            }
        }
        return nullptr;
    }

    const dzCauldron* cauldronOf(int32_t colour) const
    {
        // Returns the first cauldron of that colour, or null when none matches.
        for (const dzCauldron* cauldron : challenge->cauldrons) {
            if (cauldron->colour == colour) {
                return cauldron;
            }
        }
        return nullptr;
    }

    dzGmCauldronManager* challenge = nullptr;
    gbxPlayer* player = nullptr;
};

TEST_F(CauldronsChallengeRoundTest, CatchingEveryBottleAndPouringItIntoItsCauldronWinsTheChallenge)
{
    dzGameScene* scene = startCauldrons();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(challenge->cauldrons.size(), 3u);
    // Each pass waits up to 240 frames for a bottle, stands at it until caught, then stands at the
    // matching cauldron until the hands are empty. It then moves player one back to (480, 300) for
    // a frame. The loop ends when the round leaves the playing state.
    while (scene->getState() == kDzSceneStatePlaying) {
        ASSERT_TRUE(runner->runUntil([&] { return fallingBottle(scene) != nullptr; }, 240))
            << "no bottle comes";
        ASSERT_TRUE(standAt(
            [&] { return fallingBottle(scene); }, [this] { return player->carriedPickup != nullptr; }))
            << "the bottle is not caught";
        // The carried bottle's colour picks the cauldron to pour into.
        const dzCauldron* cauldron = cauldronOf(player->carriedPickup->colour);
        ASSERT_NE(cauldron, nullptr);
        ASSERT_TRUE(
            standAt([cauldron] { return cauldron; }, [this] { return player->carriedPickup == nullptr; }))
            << "the bottle is not poured";
        runner->placePlayer(0, engine::Vec2(480.0f, 300.0f));
        runner->runFrames(1);
    }
    EXPECT_EQ(scene->getState(), kDzSceneStateChallengeWon);
    for (const dzCauldron* cauldron : challenge->cauldrons) {
        // Four in each of the three cauldrons means all twelve bottles were poured, and
        // bottlesLost confirms that none broke.
        EXPECT_EQ(cauldron->count, 4);
    }
    EXPECT_EQ(challenge->bottlesLost, 0);
    runner->runFrames(30);
    EXPECT_TRUE(played("event:/Campaign/campaignWon"));
    EXPECT_TRUE(played("event:/Campaign/Couldrons/CouldronFill"));
    EXPECT_TRUE(savedProgress()["challenge_completed_5"].asBool());
    EXPECT_TRUE(achieved(runner->record().storefront, "win_first_cauldrons"));
}

TEST_F(CauldronsChallengeRoundTest, BottlesLeftToBreakLoseTheChallengeOnAColoursThirdLoss)
{
    dzGameScene* scene = startCauldrons();
    ASSERT_NE(scene, nullptr);
    // Nobody moves for up to 4000 frames, about 67 s, so bottles break until the round fails.
    ASSERT_TRUE(reachesState(scene, kDzSceneStateChallengeFailed, 4000));
    int exhausted = 0;
    for (const auto& [colour, counter] : challenge->counterPerColour) {
        // A counter showing "-" marks a colour that ran out of spare bottles.
        exhausted += counter->text == "-" ? 1 : 0;
        // No colour's slack may go below -1 by the time the round fails.
        EXPECT_GE(challenge->slackPerColour.at(colour), -1) << "colour " << colour;
    }
    // Exactly one colour may run out.
    EXPECT_EQ(exhausted, 1) << "one colour lost one bottle too many";
    runner->runFrames(30);
    EXPECT_TRUE(played("event:/Campaign/campaignLost"));
    EXPECT_FALSE(savedProgress().isMember("challenge_completed_5"));
}

// Every challenge of the shipped table left alone from its start: player one
// stands where the configuration spawns him, on the platform below, clear of
// everything the challenge lays out before he first moves (the first bombs or
// balloons, the cauldrons, the buttons), and the challenge is still running,
// nothing counted, 2 s after he is first free (the cage open, the round
// playing, he on his feet).
class ChallengeSpawnsRoundTest : public tvtest::ChallengeRoundTest {
protected:
    // The first bomb, balloon, cauldron or button whose body touches player
    // one's, as "the bomb at cell 393 (112, 432)"; empty when none does. A
    // defused bomb still counts: it was touched.
    static std::string pieceOnPlayer(dzGameScene* scene, const gbxPlayer* player)
    {
        const gbxGrid& grid = *scene->world.grid;
        for (dzPickup* pickup : scene->entityWorld.pickupsController.pickups) {
            // Pickups without a body, removed ones and ones whose box misses player one's box are
            // skipped.
            if (!pickup->body || pickup->removed
                || !gbxAABB::overlaps(pickup->body->box, player->body->box)) {
                continue;
            }
            // Follow-up buttons are named before the type lookup, so they are never reported as a
            // plain "button".
            if (const auto* button = dynamic_cast<const dzFollowupButton*>(pickup)) {
                return "the " + button->colourName + " button of cell " + std::to_string(button->cell);
            }
            const char* kind = pickup->type == kDzPickupBombTwo ? "bomb"
                : pickup->type == kDzPickupBalloon              ? "balloon"
                : pickup->type == kDzPickupCauldron             ? "cauldron"
                : pickup->type == kDzPickupButton               ? "button"
                                                                : nullptr;
            // Any pickup type other than the four listed is passed over.
            if (!kind) {
                continue;
            }
            const int x = static_cast<int>(pickup->getPositionX());
            const int y = static_cast<int>(pickup->getPositionY());
            const int cell
                = (y - grid.originY) / grid.cellHeight * grid.cols + (x - grid.originX) / grid.cellWidth;
            return std::string("the ") + kind + " at cell " + std::to_string(cell) + " (" + std::to_string(x)
                + ", " + std::to_string(y) + ")";
        }
        return {};
    }
};

TEST_F(ChallengeSpawnsRoundTest, EveryChallengeSpawnsOnAPlatformClearOfItsPiecesAndRunsWithoutInput)
{
    // Each challenge gets up to 8 s at 60 frames a second to free its player.
    constexpr int64_t kFreeLimit = 60 * 8;
    constexpr int kStillRunningFrames = 120;
    for (int arena = 0; arena < 3; ++arena) {
        for (uint16_t number = 1; number <= 10; ++number) {
            // Challenges are numbered 1 to 30 across the arenas; for example, arena 2 with number
            // 4 is "challenge 24".
            const std::string name = "challenge " + std::to_string(arena * 10 + number);
            dzGameScene* scene = startChallenge(arena, number);
            ASSERT_NE(scene, nullptr) << name;
            // Nothing of the round needs its picture.
            scene->setVisible(false);
            gbxPlayer* player = scene->players.front();
            const engine::Vec2 spawn = player->getPosition();
            std::string onPlayer;
            const auto watch = [&] {
                if (onPlayer.empty()) {
                    // Only the first overlap seen is kept, so a later touch does not replace it.
                    onPlayer = pieceOnPlayer(scene, player);
                }
            };
            const bool free = runner->runUntil(
                [&] {
                    watch();
                    // Free means playing, with no cages left and player one standing on ground.
                    // watch runs on every frame, including those before he is free.
                    return scene->getState() == kDzSceneStatePlaying && scene->entityWorld.getCages().empty()
                        && player->body->onGround;
                },
                kFreeLimit);
            ASSERT_TRUE(free) << name << " never frees its player onto a floor";

            // He has only settled onto the platform top under the spawn.
            EXPECT_FLOAT_EQ(player->getPositionX(), spawn.x) << name;
            const gbxGrid& grid = *scene->world.grid;
            const float feet = player->body->box.centre.y - player->body->box.halfSize.y;
            // The drop from the spawn must be less than one cell height.
            EXPECT_LT(spawn.y - player->getPositionY(), static_cast<float>(grid.cellHeight)) << name;
            const int column = static_cast<int>(player->body->box.centre.x) / grid.cellWidth;
            // Row is taken one point below the feet, so it is the cell the feet rest on. For
            // example, feet at 96 with 32-point cells give row 2.
            const int row = static_cast<int>(feet - 1.0f) / grid.cellHeight;
            // Any cell value at or above kGbxCellSolid counts as a platform.
            EXPECT_GE(grid.getCellValue(column, row), kGbxCellSolid) << name << ": no platform under the spawn";

            // 120 frames is the 2 s the challenge must keep running, watched frame by frame.
            for (int i = 0; i < kStillRunningFrames; ++i) {
                runner->runFrames(1);
                watch();
            }
            // The first bombs come 2 s after the round starts, 0.2 s apart:
            // the look goes on until the last of them is out.
            if (const auto* bombs = dynamic_cast<const dzGmBombsManager*>(scene->modeManager)) {
                ASSERT_FALSE(bombs->rounds.empty()) << name;
                const bool allOut = runner->runUntil(
                    [&] {
                        watch();
                        // All out means liveBombs holds as many bombs as the first round's indices
                        // and each of them has a parent on stage.
                        return bombs->liveBombs.size() == bombs->rounds.front().idxs.size()
                            && std::ranges::all_of(bombs->liveBombs,
                                [](const dzBombTwo* bomb) { return bomb->getParent() != nullptr; });
                    },
                    kStillRunningFrames);
                EXPECT_TRUE(allOut) << name << ": the first bombs are not all out";
            }
            EXPECT_TRUE(onPlayer.empty()) << name << ": spawned on " << onPlayer;
            EXPECT_EQ(scene->getState(), kDzSceneStatePlaying) << name << " ends without a key pressed";
            const auto* challenge = dynamic_cast<const dzGmChallengeManager*>(scene->modeManager);
            ASSERT_NE(challenge, nullptr) << name;
            if (challenge->objectiveCounter) {
                // The counter is optional, but when present it must still start with "0/".
                EXPECT_TRUE(challenge->objectiveCounter->text.starts_with("0/"))
                    << name << " counts " << challenge->objectiveCounter->text << " without a key pressed";
            }
            if (const auto* cauldrons = dynamic_cast<const dzGmCauldronManager*>(challenge)) {
                for (const dzCauldron* cauldron : cauldrons->cauldrons) {
                    // Cauldron challenges must also leave every cauldron empty.
                    EXPECT_EQ(cauldron->count, 0) << name << " fills a cauldron without a key pressed";
                }
            }
        }
    }
}

} // namespace
