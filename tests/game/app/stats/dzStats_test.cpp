/*
 * Exercises the dzStats singleton against a test storefront and a plain "save.sav". StatsTest's
 * SetUp turns on the director's event dispatcher and counts every "hey" custom event, and TearDown
 * removes the listener and restores the dispatcher. start() optionally seeds "save.sav", registers
 * it and rebuilds the singleton. The tests then drive stats->update() with a frame time: one
 * update pulls the storefront's values in and writes the local balance to "save.sav", and a later
 * one delivers the result of storing changed stats. The tests cover saturation at the int limits,
 * failed storefront calls, achievements and unwritable folders.
 */
#include "game/app/stats/dzStats.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "game/app/stats/dzRemoteStats_Steam.h"
#include "tests/game/app/settings/SettingsTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sstream>

namespace {

// Stats over a running storefront and a plain "save.sav" (so the test can read it).
class StatsTest : public tvtest::StorefrontTest {
protected:
    void SetUp() override
    {
        tvtest::StorefrontTest::SetUp();
        events = engine::Director::getInstance()->getEventDispatcher();
        // The dispatcher is global, so its prior enabled state is kept here and put back in
        // TearDown; the listener at fixed priority 1 counts "hey" events, one per stat change in
        // the tests below.
        wasEnabled = events->isEnabled();
        events->setEnabled(true);
        listener = engine::EventListenerCustom::create("hey", [this](engine::EventCustom*) { ++heys; });
        events->addEventListenerWithFixedPriority(listener, 1);
    }
    void TearDown() override
    {
        events->removeEventListener(listener);
        events->setEnabled(wasEnabled);
        // The stats singleton is reset with false before the base fixture's TearDown runs, and
        // after this fixture's listener and dispatcher state are undone.
        dzStats::resetInstance(false);
        tvtest::StorefrontTest::TearDown();
    }

    // With the default empty text no file is written, so "save.sav" starts absent; otherwise the
    // text is written first so that the singleton built by resetInstance(true) reads it, as 321
    // shows in the first test.
    dzStats* start(const std::string& saveText = "")
    {
        if (!saveText.empty()) {
            tvtest::writeBytes(stored("save.sav"), saveText);
        }
        save = add("save.sav", false);
        return dzStats::resetInstance(true);
    }
    steam::UserStats& storefront() { return steam::Storefront::get()->userStats(); }
    // Only for names in the table: findStat returns nullptr for unknown names, and this
    // dereferences it unchecked.
    int valueOf(const std::string& name) { return dzStats::getInstance()->findStat(name)->value.asInt(); }

    engine::EventDispatcher* events = nullptr;
    engine::EventListenerCustom* listener = nullptr;
    bool wasEnabled = true;
    int heys = 0;
    dzSettingsFile* save = nullptr;
};

} // namespace

// Only total_currency is kept locally and read from the save; a save without that key gives a
// balance of 0.
TEST_F(StatsTest, ThirteenIntegerStatsWithTheBalanceKeptLocally)
{
    dzStats* stats = start(R"({"total_currency":321})");
    ASSERT_EQ(stats->getTable().size(), 13u);
    for (const dzStatRecord& record : stats->getTable()) {
        EXPECT_EQ(record.value.getType(), engine::Value::Type::INTEGER) << record.name;
        EXPECT_EQ(
            record.storage, record.name == "total_currency" ? dzStatRecord::Local : dzStatRecord::Remote);
    }
    EXPECT_EQ(getTotalCurrency(), 321);
    EXPECT_EQ(stats->findStat("no_such_stat"), nullptr);

    dzSettingsManager::resetInstance();
    start(R"({"other":1})");
    EXPECT_EQ(getTotalCurrency(), 0);
}

TEST_F(StatsTest, RemoteStatsArriveOnThePumpAndChangesAreSavedOnTheNextUpdate)
{
    // The storefront already holds 40, but it shows up locally only after the first update.
    storefront().setStoredIntStat("total_number_of_deaths", 40);
    dzStats* stats = start();
    EXPECT_EQ(valueOf("total_number_of_deaths"), 0);
    stats->update(0.016f);
    EXPECT_EQ(valueOf("total_number_of_deaths"), 40);

    // Each add dispatches one "hey" and marks the stats dirty, but nothing is written until the
    // next update.
    stats->addToStat("total_number_of_deaths", engine::Value(1));
    stats->addToStat("total_number_of_deaths", engine::Value(2));
    EXPECT_EQ(heys, 2);
    EXPECT_TRUE(stats->isDirty());
    EXPECT_FALSE(std::filesystem::exists(stored("save.sav")));
    stats->update(0.016f);
    EXPECT_FALSE(stats->isDirty());
    // Only the Local stat goes into the save; deaths are remote, and the storefront gets 40 + 1 +
    // 2 = 43 one update later.
    EXPECT_EQ(tvtest::readBytes(stored("save.sav")), "{\"total_currency\":0}\n");
    stats->update(0.016f);
    EXPECT_EQ(storefront().storedIntStat("total_number_of_deaths"), 43);
}

TEST_F(StatsTest, CountsAndCoinSumsHoldAtTheIntLimitInsteadOfWrapping)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // A count already at INT_MAX stays there after +1, both locally and once stored.
    storefront().setStoredIntStat("total_number_of_deaths", kMax);
    dzStats* stats = start();
    stats->update(0.016f);
    stats->addToStat("total_number_of_deaths", engine::Value(1));
    EXPECT_EQ(valueOf("total_number_of_deaths"), kMax);
    stats->update(0.016f);
    stats->update(0.016f);
    EXPECT_EQ(storefront().storedIntStat("total_number_of_deaths"), kMax);

    const struct {
        int a;
        int b;
        int sum;
    } sums[] = { { 2147483646, 2, kMax }, { kMax, kMax, kMax }, { kMin, -1, kMin }, { 5, -7, -2 } };
    for (const auto& sum : sums) {
        EXPECT_EQ(addSaturating(sum.a, sum.b), sum.sum) << sum.a << " + " << sum.b;
    }
}

TEST_F(StatsTest, NothingIsStoredBeforeTheStorefrontsValuesArrive)
{
    storefront().setStoredIntStat("total_number_of_deaths", 40);
    // With a delay of 3, two updates are not enough: the arena_one add is not stored and the
    // stored 40 is not overwritten with a local 0; by the fourth update 40 has arrived.
    storefront().setDelay(3);
    dzStats* stats = start();
    stats->addToStat("total_number_of_deaths_arena_one", engine::Value(1));
    stats->update(0.016f);
    stats->update(0.016f);
    EXPECT_EQ(storefront().storedIntStat("total_number_of_deaths"), 40);
    EXPECT_EQ(storefront().storedIntStat("total_number_of_deaths_arena_one"), 0);
    stats->update(0.016f);
    stats->update(0.016f);
    EXPECT_EQ(valueOf("total_number_of_deaths"), 40);
}

TEST_F(StatsTest, AFailedRequestIsAskedAgainBeforeAnythingIsStored)
{
    storefront().setStoredIntStat("total_number_of_deaths", 40);
    // The first request fails, so values stay 0; a dirty update must not store those zeros over
    // 40, and the request is made again, bringing 40 on the third update.
    storefront().injectOutcome(steam::UserStats::Call::RequestStats, { false, false, steam::kResultFail });
    dzStats* stats = start();
    stats->update(0.016f);
    EXPECT_EQ(valueOf("total_number_of_deaths"), 0);
    stats->markDirty();
    stats->update(0.016f);
    EXPECT_EQ(storefront().storedIntStat("total_number_of_deaths"), 40);
    stats->update(0.016f);
    EXPECT_EQ(valueOf("total_number_of_deaths"), 40);
}

TEST_F(StatsTest, RejectedStoreReadsTheStorefrontsValuesAgain)
{
    storefront().setStoredIntStat("high_score_arcade_arena_one", 900);
    dzStats* stats = start();
    stats->update(0.016f);
    // Set directly, bypassing addToStat; the store is then rejected with an invalid-parameter
    // result, and the two updates read 900 back from the storefront instead of keeping 5.
    stats->findStat("high_score_arcade_arena_one")->value = 5;
    storefront().injectOutcome(
        steam::UserStats::Call::StoreStats, { false, false, steam::kResultInvalidParam });
    stats->markDirty();
    stats->update(0.016f);
    stats->update(0.016f);
    EXPECT_EQ(valueOf("high_score_arcade_arena_one"), 900);
    EXPECT_EQ(storefront().storedIntStat("high_score_arcade_arena_one"), 900);
}

TEST_F(StatsTest, AchievementsUnlockOnceAndReachTheStorefrontWithTheNextStore)
{
    dzStats* stats = start();
    stats->update(0.016f);
    // Index 23 maps to "win_dk"; it reaches the storefront after the store and its result (two
    // updates), and unlocking it again does not mark the stats dirty.
    unlockAchievement(23);
    EXPECT_TRUE(stats->isDirty());
    stats->update(0.016f);
    stats->update(0.016f);
    EXPECT_TRUE(storefront().storedAchievement("win_dk"));
    unlockAchievement(23);
    EXPECT_FALSE(stats->isDirty());

    tvtest::LogCapture log;
    // Indices 24 and -1 are both out of range and each logs once; achievementName(24) is nullptr,
    // so the valid indices end at 23.
    unlockAchievement(24);
    unlockAchievement(-1);
    EXPECT_EQ(log.count("no achievement of index"), 2);
    EXPECT_STREQ(achievementName(0), "died_times_5");
    EXPECT_EQ(achievementName(24), nullptr);
}

TEST_F(StatsTest, UnknownStatNamesAreIgnoredWithALogLine)
{
    dzStats* stats = start();
    tvtest::LogCapture log;
    // An unknown name changes nothing: not dirty, no event, one log line.
    stats->addToStat("total_number_of_hugs", engine::Value(1));
    EXPECT_FALSE(stats->isDirty());
    EXPECT_EQ(heys, 0);
    EXPECT_EQ(log.count("no stat 'total_number_of_hugs'"), 1);
}

TEST_F(StatsTest, BalanceChangesOnlyWhenItDiffers)
{
    dzStats* stats = start(R"({"total_currency":10})");
    // Setting the balance to its current value neither dirties the stats nor dispatches an event;
    // 10 to 25 does both.
    setTotalCurrency(10);
    EXPECT_FALSE(stats->isDirty());
    EXPECT_EQ(heys, 0);
    setTotalCurrency(25);
    EXPECT_TRUE(stats->isDirty());
    EXPECT_EQ(heys, 1);
    EXPECT_EQ(getTotalCurrency(), 25);
}

TEST_F(StatsTest, ChangesOfTheLastFrameAreSavedAtShutdown)
{
    dzStats* stats = start();
    setTotalCurrency(75);
    // flush writes the save at once, without an update, and clears the dirty flag.
    stats->flush();
    EXPECT_EQ(tvtest::readBytes(stored("save.sav")), "{\"total_currency\":75}\n");
    EXPECT_FALSE(stats->isDirty());
}

TEST_F(StatsTest, WithoutAStorefrontStatsStayLocal)
{
    // The storefront is shut down before the stats are built; adds and unlocks still change local
    // values, and an update leaves the stats clean.
    steam::Storefront::shutdown();
    save = add("save.sav", false);
    dzStats* stats = dzStats::resetInstance(true);
    stats->addToStat("total_number_of_deaths", engine::Value(1));
    unlockAchievement(0);
    stats->update(0.016f);
    EXPECT_EQ(valueOf("total_number_of_deaths"), 1);
    EXPECT_FALSE(stats->isDirty());
}

// A data folder that cannot be written (a file stands in its place): the
// storefront says once at start that progress will not be kept, and each
// file's failed write is logged once, not at every later save, until a write
// of it succeeds again.
TEST_F(StatsTest, AnUnwritableFolderLogsEachFilesWriteFailureOnce)
{
    // A regular file at the data folder's path makes the folder unusable.
    const std::filesystem::path unusable = folder.path() / "data";
    tvtest::writeBytes(unusable, "a file where the folder would be");
    steam::Storefront::shutdown();
    // Stderr is captured before init so that the one startup warning is counted.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(steam::Storefront::init(unusable.string()));
    tvtest::LogCapture log;
    dzStats* stats = start();
    // Each call makes two rounds of one death and one coin, so the balance grows by 2 per call: 4
    // after two calls and 6 after the third.
    auto saveTwice = [stats] {
        for (int save = 0; save < 2; ++save) {
            stats->addToStat("total_number_of_deaths", engine::Value(1));
            setTotalCurrency(getTotalCurrency() + 1);
            // The first update writes "save.sav" and stores the stats; the next one hears the store's result.
            stats->update(0.016f);
            stats->update(0.016f);
        }
    };
    saveTwice();
    saveTwice();
    std::string errors = testing::internal::GetCapturedStderr();
    // Counts lines that contain the text, not the number of occurrences.
    auto linesOf = [](const std::string& text, const std::string& part) {
        std::istringstream lines(text);
        int found = 0;
        for (std::string line; std::getline(lines, line);) {
            found += line.find(part) != std::string::npos ? 1 : 0;
        }
        return found;
    };
    // Across four failing rounds, each file's failure reaches stderr only once.
    EXPECT_EQ(linesOf(errors, "progress will not be kept"), 1) << errors;
    EXPECT_EQ(linesOf(errors, "save.sav"), 1) << errors;
    EXPECT_EQ(linesOf(errors, "storefront_stats.json"), 1) << errors;
    EXPECT_EQ(log.count("cannot write 'save.sav'"), 1);
    EXPECT_EQ(log.count("did not store the stats"), 1);
    EXPECT_EQ(getTotalCurrency(), 4) << "play goes on with the values of this run";

    // The folder becomes usable: the saves are written. Unusable again: each failure is logged once more.
    std::filesystem::remove(unusable);
    std::filesystem::create_directory(unusable);
    saveTwice();
    EXPECT_EQ(tvtest::readBytes(unusable / "save.sav"), "{\"total_currency\":6}\n");
    EXPECT_TRUE(std::filesystem::exists(unusable / "storefront_stats.json"));
    std::filesystem::remove_all(unusable);
    // After a successful write, each file's failure is reported once more, so each log count
    // reaches 2.
    tvtest::writeBytes(unusable, "a file again");
    testing::internal::CaptureStderr();
    saveTwice();
    errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesOf(errors, "save.sav"), 1) << errors;
    EXPECT_EQ(linesOf(errors, "storefront_stats.json"), 1) << errors;
    EXPECT_EQ(log.count("cannot write 'save.sav'"), 2);
    EXPECT_EQ(log.count("did not store the stats"), 2);
}
