/*
 * Tests RoundRunner, which drives a TestRoundScene frame by frame from a script of control presses
 * and records per-step state hashes, sound calls and storefront records. playVersus plays the
 * versus setup with a chosen seed and the runAndJump script, so whole records from separate runs
 * can be compared. The other tests build a runner directly and call start before running frames.
 * They then check when control events arrive, the fixed step and pause handling, player placement
 * with runUntil limits, and storefront recording.
 */
#include "tests/support/RoundRunner.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/player/gbxPlayer.h"
#include "tests/support/TestRoundScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace {

using tvtest::RoundRecord;
using tvtest::RoundRunner;
using tvtest::ScriptedControl;
using tvtest::TestRoundScene;
using Kind = dzAudioCall::Kind;

engine::Scene* makeTestRound()
{
    return TestRoundScene::create();
}

dzGameSetup versusSetup()
{
    dzGameSetup setup;
    setup.set(0, kDzGameModeVersus, kDzGameSubModeVersusButtons, "versus_test", "", "", "");
    return setup;
}

// Both players run and jump about for four seconds.
std::vector<ScriptedControl> runAndJump()
{
    // The press of left at frame 90 has no matching release, so it stays held through the last of
    // the 240 frames.
    return {
        { 5, kDzControlRight, true, 0 },
        { 8, kDzControlLeft, true, 1 },
        { 20, kDzControlJump, true, 0 },
        { 24, kDzControlJump, false, 0 },
        { 60, kDzControlRight, false, 0 },
        { 61, kDzControlJump, true, 1 },
        { 70, kDzControlJump, false, 1 },
        { 90, kDzControlLeft, true, 0 },
        { 130, kDzControlJump, true, 0 },
        { 131, kDzControlJump, false, 0 },
        { 200, kDzControlLeft, false, 1 },
    };
}

// The default of 240 frames is four seconds at the 1/60 step checked in a later test.
RoundRecord playVersus(uint32_t seed, int64_t frames = 240)
{
    return RoundRunner::play(makeTestRound, versusSetup(), seed, runAndJump(), frames, TOVSHOLT_RESOURCES_DIR);
}

// Counts recorded sound calls of one kind, comparing only call.kind.
int countSounds(const RoundRecord& record, Kind kind)
{
    return static_cast<int>(std::count_if(record.sounds.begin(), record.sounds.end(),
        [kind](const tvtest::RecordedSound& sound) { return sound.call.kind == kind; }));
}

TEST(RoundRunnerTest, OneSeedAndScriptReplayExactlyAndAnotherSeedDoesNot)
{
    const RoundRecord first = playVersus(7);
    const RoundRecord second = playVersus(7);
    // Frame 1 (the scene enters) and then 240 frames of one step each.
    ASSERT_EQ(first.stepHashes.size(), 240u);
    // Equal counts of Play and Ended calls are expected over the run.
    EXPECT_EQ(countSounds(first, Kind::Play), 3);
    EXPECT_EQ(countSounds(first, Kind::Ended), 3);
    // Runs with the same seed and script must match in every recorded field.
    EXPECT_TRUE(first == second);

    // Seed 8 must change the step hashes but leave the sound list equal, so sounds here must not
    // depend on the seed.
    const RoundRecord other = playVersus(8);
    EXPECT_EQ(other.stepHashes.size(), first.stepHashes.size());
    EXPECT_NE(other.stepHashes, first.stepHashes);
    EXPECT_EQ(other.sounds, first.sounds);
}

TEST(RoundRunnerTest, APressScriptedForAFrameArrivesInThatFrame)
{
    RoundRunner runner(makeTestRound);
    // Two entries share frame 12, a release and a press, and both must reach listeners within that
    // frame.
    runner.script = { { 10, kDzControlJump, true, 0 }, { 12, kDzControlJump, false, 0 },
        { 12, kDzControlRight, true, -1 } };
    ASSERT_TRUE(runner.start());
    std::vector<int64_t> heard;
    // Added after start, the listener stores the runner's frame number for each control event,
    // releases included.
    auto* listener = engine::EventListenerCustom::create(
        kDzControlEventName, [&](engine::EventCustom*) { heard.push_back(runner.frame()); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 5);
    runner.runFrames(15);
    EXPECT_EQ(heard, (std::vector<int64_t> { 10, 12, 12 }));
    // The scene played the jump sound in the frame of the press.
    ASSERT_FALSE(runner.record().sounds.empty());
    EXPECT_EQ(runner.record().sounds.front().frame, 10);
    EXPECT_EQ(runner.record().sounds.front().call.name, "event:/Other/coin/pickup");
}

TEST(RoundRunnerTest, EveryFrameIsExactlyOneFixedStepAndAResumeSkipsAFrameWhole)
{
    RoundRunner runner(makeTestRound);
    ASSERT_TRUE(runner.start());
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(runner.record().stepHashes.size(), 0u);
    runner.runFrames(3);
    // Comparing bit patterns requires the delta to be the very same float as kStep, down to the
    // last bit.
    EXPECT_EQ(std::bit_cast<uint32_t>(director->getDeltaTime()), std::bit_cast<uint32_t>(TestRoundScene::kStep));
    EXPECT_EQ(std::bit_cast<uint32_t>(TestRoundScene::kStep), std::bit_cast<uint32_t>(1.0f / 60.0f));
    EXPECT_EQ(runner.record().stepHashes.size(), 3u);

    // Neither paused frame adds a step hash.
    director->pause();
    runner.runFrames(2);
    director->resume();
    // The first frame after resume reports a delta of 0 and adds no hash, so only the next two
    // frames take the count from 3 to 5.
    runner.runFrames(1);
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    EXPECT_EQ(runner.record().stepHashes.size(), 3u);
    runner.runFrames(2);
    EXPECT_EQ(runner.record().stepHashes.size(), 5u);
}

TEST(RoundRunnerTest, APlacedPlayerFallsToTheFloorWithinAFrameLimit)
{
    RoundRunner runner(makeTestRound);
    ASSERT_TRUE(runner.start());
    runner.runFrames(1);
    // After one frame the scene holds one player, so index 1 is out of range and placePlayer
    // returns false.
    ASSERT_EQ(runner.players().size(), 1u);
    ASSERT_TRUE(runner.placePlayer(0, engine::Vec2(420.0f, 400.0f)));
    EXPECT_FALSE(runner.placePlayer(1, engine::Vec2(100.0f, 100.0f)));
    gbxPlayer* player = runner.players().front();
    EXPECT_FALSE(player->body->onGround);
    // runUntil returns true once the predicate holds within the frame limit, and false when the
    // limit runs out, as the last check shows.
    EXPECT_TRUE(runner.runUntil([player] { return player->body->onGround; }, 120));
    // The player falls straight down, so x stays within 0.01 of where it was placed.
    EXPECT_NEAR(player->getPositionX(), 420.0f, 0.01f);
    EXPECT_LT(player->getPositionY(), 100.0f);
    EXPECT_FALSE(runner.runUntil([] { return false; }, 3));
}

} // namespace

namespace {

TEST(RoundRunnerTest, TheStorefrontRecordsWhatTheRoundToldIt)
{
    RoundRunner runner(makeTestRound);
    ASSERT_TRUE(runner.start());
    // These calls are made outside the scripted round, and two frames later both must appear in
    // the storefront records.
    unlockAchievement(20);
    dzStats::getInstance()->addToStat("total_number_of_deaths", engine::Value(1));
    runner.runFrames(2);
    const auto& records = runner.record().storefront;
    using Record = steam::UserStats::Record;
    // A Record matches on its kind, name and value together.
    EXPECT_NE(std::find(records.begin(), records.end(),
                  Record { Record::Kind::Achievement, "death_by_icicle_direct_hit", 1.0 }),
        records.end());
    EXPECT_NE(std::find(records.begin(), records.end(), Record { Record::Kind::Stat, "total_number_of_deaths", 1.0 }),
        records.end());
}

} // namespace
