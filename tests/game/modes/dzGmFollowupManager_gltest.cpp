/*
 * Tests the follow-up challenge, where players must repeat a growing sequence of four buttons,
 * through the challenge test harness. It covers configuration parsing and refusal, sequence
 * generation, the timed showing of each round's prefix while player one is caged, and the win and
 * loss on presses. configWithLengths builds the configuration text, the fixture logs sounds with
 * their parameters, and the helpers press buttons by calling pickupCollected directly with the
 * index the sequence expects, so no player movement is needed. Time is measured in frames, each
 * followed by a world step.
 */
#include "game/modes/dzGmFollowupManager.h"

#include "game/app/registry/dzAssetRegistration.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/nodes/dzCage.h"
#include "game/arena/pickups/dzFollowupButton.h"
#include "tests/game/modes/ChallengeTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

constexpr const char* kColourSound = "sound:event:/Campaign/SimonSays/buttonWon";

// The buttons stand on the floor (row 1) in columns 5, 10, 15 and 20.
std::string configWithLengths(int first, int length, int buttonFour = 50)
{
    // Cell 35 is row 1, column 5 with rows of 30 cells, and likewise 40, 45 and 50.
    return R"({"director_idx": 309, "player_spawn_position": [496, 248], "audience_fill": 37,
        "button_one_idx": 35, "button_two_idx": 40, "button_three_idx": 45, "button_four_idx": )"
        + std::to_string(buttonFour) + R"(, "firstSequenceLength": )" + std::to_string(first)
        + R"(, "sequenceLength": )" + std::to_string(length) + "}";
}

// The follow-up challenge in the test round, with the game's animations;
// sounds with parameters are logged with them ("sound:<path> arena=1").
class FollowupChallengeTest : public tvtest::ChallengeTest<dzGmFollowupManager, 4> {
protected:
    void SetUp() override
    {
        ChallengeTest::SetUp();
        registerGameAnimations();
        // Parameter values are cast to int, so an arena parameter of 1 logs as arena=1.
        dzArenaServices::get().playEventAt
            = [this](const std::string& path, const std::vector<dzAudioParameter>& parameters, float) {
                  std::string entry = "sound:" + path;
                  for (const dzAudioParameter& parameter : parameters) {
                      entry += " " + parameter.name + "=" + std::to_string(static_cast<int>(parameter.value));
                  }
                  log.push_back(entry);
                  return -1;
              };
    }

    // Frames (with a step each) until the cage opens; false when it stays shut.
    bool waitForRelease()
    {
        // Bounded at 900 frames, so a cage that never opens fails instead of looping.
        for (int i = 0; i < 900; ++i) {
            frame();
            step();
            // The first button becoming pressable is taken as the sign that the cage has opened.
            if (!manager->buttons.empty() && manager->buttons.front()->pressable) {
                return true;
            }
        }
        return false;
    }

    // Presses the button the sequence expects next, as a counted hold reports it.
    void pressExpected()
    {
        // The next expected index is the one at pressesMatchedThisRound in the sequence.
        const int32_t index = manager->sequence[manager->pressesMatchedThisRound];
        manager->pickupCollected(manager->buttons[index], player);
    }

    // The button the sequence does not expect next.
    dzFollowupButton* wrongButton() const
    {
        const int32_t index = manager->sequence[manager->pressesMatchedThisRound];
        // (index + 1) % 4 always differs from index, e.g. 3 gives 0.
        return manager->buttons[(index + 1) % 4];
    }

    size_t standingCages() const
    {
        size_t count = 0;
        for (dzSpriteEntity* cage : entityWorld->getCages()) {
            // Removed cages are not counted, only those still standing.
            count += cage->removed ? 0 : 1;
        }
        return count;
    }
};

TEST_F(FollowupChallengeTest, SetUpCountsThePressesOfEveryRound)
{
    struct Case {
        int first;
        int length;
        int total;
    };
    // The total is every round's length summed from first up to length: 3 to 5 gives 3 + 4 + 5 =
    // 12, 1 to 1 gives 1, and 2 to 6 gives 20.
    const Case cases[] = { { 3, 5, 12 }, { 1, 1, 1 }, { 2, 6, 20 } };
    for (const Case& c : cases) {
        // Each case sets the manager up again from its own configuration.
        ASSERT_TRUE(setUpManager(configWithLengths(c.first, c.length)));
        EXPECT_EQ(manager->totalPresses, c.total);
        EXPECT_EQ(manager->roundLength, static_cast<uint32_t>(c.first));
        ASSERT_NE(manager->objectiveCounter, nullptr);
        EXPECT_EQ(manager->objectiveCounter->text, "0/" + std::to_string(c.total));
    }
    EXPECT_TRUE(manager->objectiveCounter->getPosition().equals(Vec2(135, 594)));
    EXPECT_TRUE(manager->spawnPosition.equals(Vec2(496, 248)));
    EXPECT_TRUE(player->getPosition().equals(Vec2(496, 248)));
    EXPECT_EQ(manager->buttonCells, (std::array<int32_t, 4> { 35, 40, 45, 50 }));
}

TEST_F(FollowupChallengeTest, AConfigurationThatReadsPastTheSequenceOrOffTheGridIsRefused)
{
    struct Case {
        const char* what;
        std::string config;
        const char* logged;
    };
    // Refused: a first length of 0 or above the sequence length of 5, no lengths at all, and a
    // button cell of 600 or -1 off the grid.
    const Case cases[] = {
        { "first length 0", configWithLengths(0, 5), "firstSequenceLength" },
        { "first length beyond the sequence", configWithLengths(6, 5), "firstSequenceLength" },
        { "no lengths", R"({"director_idx": 309, "button_one_idx": 35})", "firstSequenceLength" },
        { "a cell above the grid", configWithLengths(3, 5, 600), "button_four_idx" },
        { "a negative cell", configWithLengths(3, 5, -1), "button_four_idx" },
    };
    for (const Case& c : cases) {
        tvtest::LogCapture log;
        EXPECT_FALSE(setUpManager(c.config)) << c.what;
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << c.what << ": " << log.text();
        // Each refusal must name the configuration file in its log.
        EXPECT_NE(log.text().find("challenge_test.dat"), std::string::npos) << c.what;
    }
}

TEST_F(FollowupChallengeTest, ARepeatedIndexBecomesTheNextOne)
{
    ASSERT_TRUE(setUpManager(configWithLengths(3, 5)));
    // The expected sequence follows from taking each draw modulo 4 and moving a repeat of the
    // previous index on by one. 3 gives 3, the second 3 becomes 0, 1 stays, 5 is 1 and becomes 2,
    // 0 stays, 4 is 0 and becomes 1, 2 stays, and 6 is 2 and becomes 3.
    const int draws[] = { 3, 3, 1, 5, 0, 4, 2, 6 };
    size_t next = 0;
    dzArenaServices::get().random = [&] { return draws[next++]; };
    manager->generateSequence(8);
    EXPECT_EQ(manager->sequence, (std::vector<int32_t> { 3, 0, 1, 2, 0, 1, 2, 3 }));

    // The game's own random source never gives two equal neighbours.
    dzArenaServices::reset();
    manager->sequence.clear();
    manager->generateSequence(500);
    for (size_t i = 1; i < manager->sequence.size(); ++i) {
        ASSERT_NE(manager->sequence[i], manager->sequence[i - 1]) << i;
        ASSERT_LT(manager->sequence[i], 4);
    }
}

TEST_F(FollowupChallengeTest, StartPlacesTheButtonsAndCagesPlayerOneWhileTheSequenceShows)
{
    ASSERT_TRUE(setUpManager(configWithLengths(3, 5)));
    manager->start();
    ASSERT_EQ(manager->buttons.size(), 4u);
    // The expected colour of each of the four buttons in order.
    const int32_t colours[] = { 2, 3, 0, 1 };
    for (size_t i = 0; i < 4; ++i) {
        dzFollowupButton* button = manager->buttons[i];
        EXPECT_EQ(button->colour, colours[i]) << i;
        EXPECT_EQ(button->cell, manager->buttonCells[i]) << i;
        // With rows of 30 cells, cell + 30 is the cell one row above the button's.
        EXPECT_TRUE(button->getPosition().equals(grid.getCellCenter(button->cell + 30)))
            << "on top of its cell";
        EXPECT_FALSE(button->pressable) << i;
        EXPECT_EQ(button->holdTime, 0.5f);
        EXPECT_EQ(button->getClock()->duration, 0.5f);
        EXPECT_EQ(button->delegate, manager);
        EXPECT_EQ(button->getParent(), entityWorld->layer);
    }
    EXPECT_EQ(logged("sound:event:/Other/barrel/spawn").size(), 4u);
    EXPECT_EQ(manager->sequence.size(), 5u);
    EXPECT_EQ(standingCages(), 1u);
    EXPECT_TRUE(entityWorld->getCages().front()->getPosition().equals(Vec2(496, 248)));
    // Caging again must reuse the existing cage.
    manager->cagePlayer();
    EXPECT_EQ(standingCages(), 1u) << "a second cage is never made";
    // A new timer first fires on the frame after the one that sees it.
    frame();
    frame();
    EXPECT_EQ(logged("event:event_dimiss_all_cards").size(), 1u) << "carriers left over go at once";
    EXPECT_FALSE(rails.isStarted()) << "the traps wait for the cage to open";
}

TEST_F(FollowupChallengeTest, EachRoundShowsItsPrefixOnTheTimeline)
{
    ASSERT_TRUE(setUpManager(configWithLengths(3, 5)));
    manager->start();
    // Frames at which each colour sound plays, and the frame the cage opens.
    auto watch = [this](int limit, std::vector<int>& lights, int& release) {
        lights.clear();
        release = -1;
        for (int f = 1; f <= limit && release < 0; ++f) {
            const size_t before = logged(kColourSound).size();
            frame();
            step();
            for (size_t i = before; i < logged(kColourSound).size(); ++i) {
                lights.push_back(f);
            }
            if (manager->buttons.front()->pressable) {
                release = f;
            }
        }
    };
    std::vector<int> lights;
    int release = 0;
    watch(400, lights, release);
    ASSERT_EQ(lights.size(), 3u);
    // The prefix lights are expected 90 frames apart, with the cage opening one 90-frame slot
    // after the last.
    EXPECT_NEAR(lights[0], 1, 1);
    EXPECT_NEAR(lights[1], 91, 1);
    EXPECT_NEAR(lights[2], 181, 1);
    EXPECT_NEAR(release, 270, 2);
    EXPECT_TRUE(rails.isStarted());
    // One more step removes the opened cage.
    step();
    EXPECT_EQ(standingCages(), 0u);
    const std::string first = logged(kColourSound).front();
    EXPECT_EQ(first,
        "sound:" + dzFollowupButton::colourSound(manager->buttons[manager->sequence[0]]->colour)
            + " arena=1");

    for (int press = 0; press < 3; ++press) {
        pressExpected();
    }
    EXPECT_EQ(standingCages(), 1u) << "caged again at the round's end";
    // Each press lights its button and the round's end the whole prefix, at
    // once; one second later round two shows its four presses, each a quarter
    // second later than in round one.
    watch(1000, lights, release);
    // Three press lights and three prefix lights come at once in the first two frames; then round
    // two's four lights are 90 frames apart from frame 76, and the cage opens 90 frames after the
    // last.
    ASSERT_EQ(lights.size(), 3u + 3u + 4u);
    EXPECT_LE(lights[5], 2);
    EXPECT_NEAR(lights[6], 60 + 15 + 1, 2);
    EXPECT_NEAR(lights[9], 60 + 15 + 270 + 1, 2);
    EXPECT_NEAR(release, 60 + 15 + 360, 2);
    EXPECT_EQ(logged("event:event_new_round").size(), 1u) << "the second round's traps";
}

TEST_F(FollowupChallengeTest, RepeatingEveryPrefixWinsOnTheLastPress)
{
    ASSERT_TRUE(setUpManager(configWithLengths(3, 5)));
    manager->start();
    std::vector<std::string> counts;
    // Rounds grow from the first length of 3 up to the sequence length of 5.
    for (uint32_t round = 3; round <= 5; ++round) {
        ASSERT_TRUE(waitForRelease()) << round;
        ASSERT_EQ(manager->roundLength, round);
        for (uint32_t press = 0; press < round; ++press) {
            // The log is cleared per press, so the flash counted after the loop belongs to the
            // round's last press.
            log.clear();
            pressExpected();
            counts.push_back(manager->objectiveCounter->text);
        }
        EXPECT_EQ(logged("event:event_flash_grid_lights").size(), 1u) << round;
        for (dzFollowupButton* button : manager->buttons) {
            EXPECT_FALSE(button->pressable) << round;
        }
    }
    EXPECT_EQ(counts.front(), "1/12");
    EXPECT_EQ(counts.back(), "12/12");
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true });
    EXPECT_TRUE(logged("event:event_dimiss_all_cards").empty()) << "the win sends no carriers away itself";
    EXPECT_EQ(standingCages(), 0u) << "no cage after the win";
    // Three rounds were played, but the count is expected at 2 after the winning press.
    EXPECT_EQ(manager->roundsCompleted, 2);
}

TEST_F(FollowupChallengeTest, AWrongPressTintsTheButtonsAndLosesAtOnce)
{
    // A wrong press is tried both first and after two right ones.
    for (int rightPresses : { 0, 2 }) {
        ASSERT_TRUE(setUpManager(configWithLengths(3, 5)));
        modeDelegate.finishes.clear();
        manager->start();
        ASSERT_TRUE(waitForRelease());
        for (int i = 0; i < rightPresses; ++i) {
            pressExpected();
        }
        dzFollowupButton* wrong = wrongButton();
        manager->pickupCollected(wrong, player);
        EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { false }) << rightPresses;
        for (dzFollowupButton* button : manager->buttons) {
            EXPECT_FALSE(button->pressable);
            // The wrong button red, the others white.
            const engine::Color3B& tint = button->getColor();
            // The wrong button is tinted (255, 0, 0) and the rest (255, 255, 255).
            const int others = button == wrong ? 0 : 255;
            EXPECT_EQ(
                (std::array<int, 3> { tint.r, tint.g, tint.b }), (std::array<int, 3> { 255, others, others }))
                << rightPresses;
        }
        // The counter keeps only the right presses made before the wrong one.
        EXPECT_EQ(manager->objectiveCounter->text, std::to_string(rightPresses) + "/12");
    }
}

} // namespace
