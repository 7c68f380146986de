/*
 * Exercises the C-style RefArray of reference-counted objects: creation with a default capacity,
 * growth on append, lookup, and removal with or without release. Each RefProbe writes its name to
 * a shared log when it is deleted, so the log records destruction order. ThreeItems leaves the
 * array holding every item's only reference, so the array's releases show up directly in the log.
 */
#include "engine/foundation/RefArray.h"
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
    // Created at capacity 0, which gives seven slots.
    engine::RefArray* array = engine::refArrayNew(0);
    Item* a = new Item(&log, "A");
    Item* b = new Item(&log, "B");
    Item* c = new Item(&log, "C");

    ThreeItems()
    {
        // The array retains on append, and the release right after leaves it as the only owner,
        // with a count of 1.
        for (Item* item : { a, b, c }) {
            engine::refArrayEnsureExtraCapacity(array, 1);
            engine::refArrayAppendObject(array, item);
            item->release();
        }
    }
    // Freeing the array releases whatever is still inside, so those items are logged when the
    // fixture goes away.
    ~ThreeItems() { engine::refArrayFree(array); }
};

} // namespace

TEST(RefArray, CapacityZeroGivesSevenAndDoublesOnDemand)
{
    std::vector<std::string> log;
    engine::RefArray* array = engine::refArrayNew(0);
    ASSERT_NE(array, nullptr);
    // A requested capacity of 0 gives 7 slots.
    EXPECT_EQ(array->max, 7);
    EXPECT_EQ(array->num, 0);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(engine::refArrayEnsureExtraCapacity(array, 1));
        auto* item = new Item(&log, std::to_string(i));
        engine::refArrayAppendObject(array, item);
        EXPECT_EQ(item->getReferenceCount(), 2u);
        item->release();
    }
    // The eighth item does not fit in 7, so capacity doubles once: 7 × 2 = 14.
    EXPECT_EQ(array->max, 14);
    EXPECT_EQ(array->num, 8);
    engine::refArrayFree(array);
    // refArrayFree takes the pointer by reference and nulls the caller's copy.
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(log.size(), 8u);
}

TEST(RefArray, AppendWithoutRoomGrowsInsteadOfOverrunning)
{
    std::vector<std::string> log;
    engine::RefArray* array = engine::refArrayNew(1);
    for (int i = 0; i < 5; ++i) {
        auto* item = new Item(&log, std::to_string(i));
        engine::refArrayAppendObject(array, item);
        item->release();
    }
    EXPECT_EQ(array->num, 5);
    EXPECT_GE(array->max, 5);
    // Appending null is ignored, so the count stays at 5.
    engine::refArrayAppendObject(array, nullptr);
    EXPECT_EQ(array->num, 5);
    engine::refArrayFree(array);
    EXPECT_EQ(log.size(), 5u);
}

TEST(RefArray, IndexAndContains)
{
    ThreeItems items;
    EXPECT_EQ(engine::refArrayGetIndexOfObject(items.array, items.c), 2);
    EXPECT_TRUE(engine::refArrayContainsObject(items.array, items.b));
    std::vector<std::string> log;
    Item outsider(&log, "X");
    EXPECT_EQ(engine::refArrayGetIndexOfObject(items.array, &outsider), -1);
    EXPECT_FALSE(engine::refArrayContainsObject(items.array, &outsider));
}

TEST(RefArray, RemoveAtIndexKeepsOrderAndReleases)
{
    ThreeItems items;
    // The extra retain raises A to 2, so the releasing removal leaves A alive at 1.
    items.a->retain();
    engine::refArrayRemoveObjectAtIndex(items.array, 0, true);
    ASSERT_EQ(items.array->num, 2);
    EXPECT_EQ(items.array->arr[0], items.b);
    EXPECT_EQ(items.array->arr[1], items.c);
    EXPECT_EQ(items.a->getReferenceCount(), 1u);

    // Without the flag the caller keeps the array's reference.
    engine::refArrayRemoveObjectAtIndex(items.array, 1, false);
    EXPECT_EQ(items.array->num, 1);
    EXPECT_EQ(items.c->getReferenceCount(), 1u);
    items.c->release();

    // Indexes past the end and negative indexes are ignored, and nothing is released.
    engine::refArrayRemoveObjectAtIndex(items.array, 5, true);
    engine::refArrayRemoveObjectAtIndex(items.array, -1, true);
    EXPECT_EQ(items.array->num, 1);
    items.a->release();
    // C is deleted by the release at 618 and A by the one at 623. B stays in the array until the
    // fixture frees it.
    EXPECT_EQ(items.log, (std::vector<std::string> { "C", "A" }));
}

TEST(RefArray, RemoveAllReleasesLastFirstAndKeepsSlots)
{
    ThreeItems items;
    const int capacity = items.array->max;
    engine::refArrayRemoveAllObjects(items.array);
    // Removal runs from the last slot to the first, and the capacity does not shrink.
    EXPECT_EQ(items.log, (std::vector<std::string> { "C", "B", "A" }));
    EXPECT_EQ(items.array->num, 0);
    EXPECT_EQ(items.array->max, capacity);
}

TEST(RefArray, FreeOfNullDoesNothing)
{
    engine::RefArray* array = nullptr;
    engine::refArrayFree(array);
    EXPECT_EQ(array, nullptr);
}
