/*
 * Exercises the C-style ccArray of reference-counted objects: creation with a default capacity,
 * growth on append, lookup, and removal with or without release. Each RefProbe writes its name to
 * a shared log when it is deleted, so the order of the log is the order of destruction. The
 * ThreeItems fixture leaves the array holding the only reference to each item, so any release done
 * by the array shows up directly in the log.
 */
#include "engine/foundation/CCArray.h"
#include "engine/foundation/Ref.h"

#include "tests/support/RefProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Item = tvtest::RefProbe;

// Three items whose only reference is the array's.
struct ThreeItems {
    std::vector<std::string> log;
    // Created at capacity 0, which the first test shows gives room for seven.
    engine::ccArray* array = engine::ccArrayNew(0);
    Item* a = new Item(&log, "A");
    Item* b = new Item(&log, "B");
    Item* c = new Item(&log, "C");

    ThreeItems()
    {
        // The array retains on append, and the release right after drops the creator's reference,
        // so each item ends at a count of 1 owned by the array.
        for (Item* item : { a, b, c }) {
            engine::ccArrayEnsureExtraCapacity(array, 1);
            engine::ccArrayAppendObject(array, item);
            item->release();
        }
    }
    // Freeing the array releases the items that are still inside, which is how items left in the
    // array get logged at the end of a test.
    ~ThreeItems() { engine::ccArrayFree(array); }
};

} // namespace

TEST(CCArray, CapacityZeroGivesSevenAndDoublesOnDemand)
{
    std::vector<std::string> log;
    engine::ccArray* array = engine::ccArrayNew(0);
    ASSERT_NE(array, nullptr);
    // Asking for capacity 0 gives a default of 7 slots.
    EXPECT_EQ(array->max, 7);
    EXPECT_EQ(array->num, 0);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(engine::ccArrayEnsureExtraCapacity(array, 1));
        auto* item = new Item(&log, std::to_string(i));
        engine::ccArrayAppendObject(array, item);
        EXPECT_EQ(item->getReferenceCount(), 2u);
        item->release();
    }
    // The eighth append needs more than 7 slots, so capacity doubles once: 7 × 2 = 14.
    EXPECT_EQ(array->max, 14);
    EXPECT_EQ(array->num, 8);
    engine::ccArrayFree(array);
    // ccArrayFree takes the pointer by reference and sets the caller's variable to null.
    EXPECT_EQ(array, nullptr);
    // Freeing released the array's reference to each of the 8 items, so each was deleted and
    // logged once.
    EXPECT_EQ(log.size(), 8u);
}

TEST(CCArray, AppendWithoutRoomGrowsInsteadOfOverrunning)
{
    std::vector<std::string> log;
    engine::ccArray* array = engine::ccArrayNew(1);
    for (int i = 0; i < 5; ++i) {
        auto* item = new Item(&log, std::to_string(i));
        engine::ccArrayAppendObject(array, item);
        item->release();
    }
    EXPECT_EQ(array->num, 5);
    EXPECT_GE(array->max, 5);
    // Appending null is ignored, so the count stays at 5.
    engine::ccArrayAppendObject(array, nullptr);
    EXPECT_EQ(array->num, 5);
    engine::ccArrayFree(array);
    EXPECT_EQ(log.size(), 5u);
}

TEST(CCArray, IndexAndContains)
{
    ThreeItems items;
    EXPECT_EQ(engine::ccArrayGetIndexOfObject(items.array, items.c), 2);
    EXPECT_TRUE(engine::ccArrayContainsObject(items.array, items.b));
    std::vector<std::string> log;
    Item outsider(&log, "X");
    EXPECT_EQ(engine::ccArrayGetIndexOfObject(items.array, &outsider), -1);
    EXPECT_FALSE(engine::ccArrayContainsObject(items.array, &outsider));
}

TEST(CCArray, RemoveAtIndexKeepsOrderAndReleases)
{
    ThreeItems items;
    // The extra retain brings A's count to 2, so removing it with release drops it to 1 and A
    // survives the removal.
    items.a->retain();
    // Removal shifts the later items down, so B and C keep their order in slots 0 and 1.
    engine::ccArrayRemoveObjectAtIndex(items.array, 0, true);
    ASSERT_EQ(items.array->num, 2);
    EXPECT_EQ(items.array->arr[0], items.b);
    EXPECT_EQ(items.array->arr[1], items.c);
    EXPECT_EQ(items.a->getReferenceCount(), 1u);

    // Without the flag the caller keeps the array's reference.
    engine::ccArrayRemoveObjectAtIndex(items.array, 1, false);
    EXPECT_EQ(items.array->num, 1);
    EXPECT_EQ(items.c->getReferenceCount(), 1u);
    items.c->release();

    // Indexes past the end and negative indexes are both ignored, so the count stays at 1.
    engine::ccArrayRemoveObjectAtIndex(items.array, 5, true);
    engine::ccArrayRemoveObjectAtIndex(items.array, -1, true);
    EXPECT_EQ(items.array->num, 1);
    items.a->release();
    // C is deleted by the release at 138 and A by the one at 143. B is still in the array until
    // the fixture frees it.
    EXPECT_EQ(items.log, (std::vector<std::string> { "C", "A" }));
}

TEST(CCArray, RemoveAllReleasesLastFirstAndKeepsSlots)
{
    ThreeItems items;
    const int capacity = items.array->max;
    engine::ccArrayRemoveAllObjects(items.array);
    // Removing everything releases from the last slot to the first, and the capacity stays as it
    // was.
    EXPECT_EQ(items.log, (std::vector<std::string> { "C", "B", "A" }));
    EXPECT_EQ(items.array->num, 0);
    EXPECT_EQ(items.array->max, capacity);
}

TEST(CCArray, FreeOfNullDoesNothing)
{
    engine::ccArray* array = nullptr;
    engine::ccArrayFree(array);
    EXPECT_EQ(array, nullptr);
}
