/*
 * Checks reference counting, ids, setRetained, and autorelease pools. Each RefProbe writes its
 * name to the log when deleted, so the log records exactly which release was the last. pool()
 * reads the PoolManager's current pool each time, so nested pools created in a test show up as
 * current while they exist. AutoreleasingProbe autoreleases another object from its destructor,
 * which lets tests add to a pool while that pool is being cleared.
 */
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Ref.h"

#include "tests/support/RefProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Probe = tvtest::RefProbe;

// Autoreleases another object from its destructor, as a node tearing down children might.
class AutoreleasingProbe : public engine::Ref {
public:
    explicit AutoreleasingProbe(engine::Ref* other)
        : _other(other)
    {
    }
    // Runs while the pool is releasing this object, so the other object is added to the current
    // pool during a clear.
    ~AutoreleasingProbe() override { _other->autorelease(); }

private:
    engine::Ref* _other;
};

// Looked up on each call, because the current pool changes while a nested pool is alive.
engine::AutoreleasePool* pool()
{
    return engine::PoolManager::getInstance()->getCurrentPool();
}

} // namespace

TEST(Ref, IdsIncreaseAndCountStartsAtOne)
{
    std::vector<std::string> log;
    auto* a = new Probe(&log);
    auto* b = new Probe(&log);
    // Two objects made one after the other on one thread get consecutive ids.
    EXPECT_EQ(b->_ID, a->_ID + 1);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->retain();
    EXPECT_EQ(a->getReferenceCount(), 2u);
    a->release();
    // The second release brings the count from 1 to 0 and deletes the object.
    a->release();
    b->release();
    EXPECT_EQ(log.size(), 2u);
}

// A second thread makes and drops objects while this one does (the texture
// cache's loader builds images beside the main thread): every id is its own.
TEST(Ref, ObjectsMadeOnTwoThreadsAtOnceGetDistinctIds)
{
    // Each thread makes 100000 objects, so the two ranges of ids overlap in time.
    constexpr int kEach = 100000;
    std::atomic<int> ready { 0 };
    auto make = [&ready](std::vector<unsigned int>& ids) {
        ids.reserve(kEach);
        ++ready;
        // Busy-waits until both threads have arrived, so that their allocation loops really run at
        // the same time.
        while (ready.load() < 2) {
        }
        for (int i = 0; i < kEach; ++i) {
            auto* probe = new Probe(nullptr);
            ids.push_back(probe->_ID);
            probe->release();
        }
    };
    std::vector<unsigned int> mine;
    std::vector<unsigned int> theirs;
    std::thread other(make, std::ref(theirs));
    make(mine);
    other.join();

    // Within one thread, ids only go up.
    EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
    EXPECT_TRUE(std::is_sorted(theirs.begin(), theirs.end()));
    std::vector<unsigned int> all = mine;
    all.insert(all.end(), theirs.begin(), theirs.end());
    std::sort(all.begin(), all.end());
    // After sorting both lists together, any id handed out twice would sit next to its duplicate.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an id given twice";
}

TEST(Ref, SetRetainedSwapsReferencesAndSurvivesSelfAssignment)
{
    std::vector<std::string> log;
    Probe* slot = nullptr;
    auto* a = new Probe(&log, "a");
    // setRetained retains the new value and stores it in the slot, leaving a at 2 until the
    // release below.
    engine::setRetained(slot, a);
    a->release();
    EXPECT_EQ(a->getReferenceCount(), 1u);

    // The slot holds the only reference: the retain must come before the release.
    engine::setRetained(slot, a);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a->getReferenceCount(), 1u);

    auto* b = new Probe(&log, "b");
    engine::setRetained(slot, b);
    // Storing b releases a's only reference, so a is deleted, while b holds the slot's reference
    // plus its own.
    EXPECT_EQ(log, std::vector<std::string> { "a" });
    EXPECT_EQ(b->getReferenceCount(), 2u);
    b->release();

    // Storing null releases b's last reference and leaves the slot empty.
    engine::setRetained(slot, nullptr);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(log, (std::vector<std::string> { "a", "b" }));
}

TEST(AutoreleasePool, ClearDeletesUnretainedAndKeepsRetained)
{
    std::vector<std::string> log;
    // Emptying the pool first means the size checked below counts only this test's entries.
    pool()->clear();
    auto* loose = new Probe(&log, "loose");
    auto* kept = new Probe(&log, "kept");
    loose->autorelease();
    kept->autorelease();
    kept->retain();
    EXPECT_EQ(pool()->getName(), "engine autorelease pool");
    EXPECT_EQ(pool()->size(), 2u);

    pool()->clear();
    // Each pool entry is released once: loose goes from 1 to 0 and is deleted, while kept goes
    // from 2 to 1.
    EXPECT_EQ(log, std::vector<std::string>{"loose"});
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(pool()->size(), 0u);
    kept->release();
}

TEST(AutoreleasePool, ReleasesOncePerAutoreleaseFirstAddedFirst)
{
    std::vector<std::string> log;
    pool()->clear();
    auto* a = new Probe(&log, "a");
    auto* b = new Probe(&log, "b");
    a->retain();
    // Two autoreleases add two entries. With the extra retain a is at 2, so the two releases bring
    // it to 0.
    a->autorelease();
    a->autorelease();
    b->autorelease();
    pool()->clear();
    // Entries are released in the order they were added, so a is deleted before b.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(AutoreleasePool, ObjectAutoreleasedDuringClearWaitsForNextClear)
{
    std::vector<std::string> log;
    pool()->clear();
    auto* late = new Probe(&log, "late");
    (new AutoreleasingProbe(late))->autorelease();
    // Releasing the autoreleasing probe puts late into the pool during the clear, and the test
    // expects that entry to be left for the next clear.
    pool()->clear();
    EXPECT_TRUE(log.empty());
    // The one entry left is late, added while the clear was running.
    EXPECT_EQ(pool()->size(), 1u);
    pool()->clear();
    EXPECT_EQ(log, std::vector<std::string>{"late"});
}

TEST(PoolManager, NestedPoolBecomesCurrentUntilDestroyed)
{
    std::vector<std::string> log;
    auto* outer = pool();
    {
        // Constructing a pool makes it the manager's current pool.
        engine::AutoreleasePool inner("inner");
        EXPECT_EQ(pool(), &inner);
        (new Probe(&log, "x"))->autorelease();
    }
    // Destroying the inner pool released x, and the outer pool became current again.
    EXPECT_EQ(log, std::vector<std::string>{"x"});
    EXPECT_EQ(pool(), outer);
}

TEST(PoolManager, ObjectAutoreleasedDuringADyingPoolsClearIsReleased)
{
    std::vector<std::string> log;
    auto* outer = pool();
    {
        engine::AutoreleasePool inner("inner");
        auto* late = new Probe(&log, "late");
        (new AutoreleasingProbe(late))->autorelease();
    }
    // While the inner pool is dying, late lands in that same pool and is released there too, not
    // passed to the outer pool.
    EXPECT_EQ(log, std::vector<std::string>{"late"});
    EXPECT_EQ(pool(), outer);
    // Nothing leaked into the outer pool.
    EXPECT_EQ(outer->size(), 0u);
}
