/*
 * Tests engine::Vector holding reference-counted pointers, where each stored element owns one
 * reference. Copies add a reference per element, moves hand them over, and every removal path
 * (erase, popBack, eraseObject, replace, clear, destruction) releases one. Items builds objects
 * whose only reference is the vector's, so each removal deletes the object and appends its name to
 * the shared log. The expectations then read the log as the order of deletions, and reference
 * counts show retains without deletions.
 */
#include "engine/foundation/Vector.h"

#include "tests/support/RefProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Item = tvtest::RefProbe;

// Makes items whose only reference is held by the vector they are pushed into.
struct Items {
    std::vector<std::string> log;

    // The new item starts at one reference, pushBack raises it to two, and release drops it back
    // to one. The returned pointer stays valid only while the vector keeps the element.
    Item* pushNew(engine::Vector<Item*>& vector, const std::string& name)
    {
        auto* item = new Item(&log, name);
        vector.pushBack(item);
        item->release();
        return item;
    }
};

} // namespace

TEST(Vector, HoldsOneReferencePerElement)
{
    Items items;
    // The test holds this first reference itself, so the vector's references show up as counts
    // above one.
    auto* a = new Item(&items.log, "A");
    {
        engine::Vector<Item*> vector;
        vector.pushBack(a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        engine::Vector<Item*> copy(vector);
        EXPECT_EQ(a->getReferenceCount(), 3u);
        // A move hands over the references without retaining, so the count stays at 3 and the
        // source ends up empty.
        engine::Vector<Item*> moved(std::move(copy));
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_TRUE(copy.empty());
        // Copy assignment retains each element once more, taking the count from 3 to 4.
        copy = moved;
        EXPECT_EQ(a->getReferenceCount(), 4u);
        // Self-assignment leaves every reference as it was.
        const auto& self = copy;
        copy = self;
        EXPECT_EQ(a->getReferenceCount(), 4u);
    }
    // Leaving the scope destroys the three vectors, and each releases one reference: 4 goes to 1.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    // Only one "A" entry appears, so the item was deleted exactly once, by the test's own release.
    EXPECT_EQ(items.log, std::vector<std::string> { "A" });
}

TEST(Vector, EraseAndPopBackReleaseAndKeepOrder)
{
    Items items;
    engine::Vector<Item*> vector;
    Item* a = items.pushNew(vector, "A");
    Item* b = items.pushNew(vector, "B");
    Item* c = items.pushNew(vector, "C");
    Item* d = items.pushNew(vector, "D");

    // B's only reference was the vector's, so erasing it deletes B at once. C and D shift down one
    // index.
    vector.erase(1);
    EXPECT_EQ(items.log, std::vector<std::string> { "B" });
    ASSERT_EQ(vector.size(), 3u);
    EXPECT_EQ(vector.at(0), a);
    EXPECT_EQ(vector.at(1), c);
    EXPECT_EQ(vector.getIndex(d), 2);
    // A pointer that is no longer stored reports index -1.
    EXPECT_EQ(vector.getIndex(b), -1);

    vector.popBack();
    EXPECT_EQ(items.log, (std::vector<std::string> { "B", "D" }));
    vector.eraseObject(a);
    EXPECT_EQ(items.log, (std::vector<std::string> { "B", "D", "A" }));
    ASSERT_EQ(vector.size(), 1u);
    EXPECT_EQ(vector.front(), c);

    // Out of range and empty cases are refused without touching anything.
    EXPECT_EQ(vector.at(7), nullptr);
    // Index 7 and insert position 9 are both past the size of 1, and a null pointer is not stored,
    // so none of these three calls changes the size.
    vector.erase(7);
    vector.insert(9, c);
    vector.pushBack(nullptr);
    EXPECT_EQ(vector.size(), 1u);
    vector.popBack();
    // The second popBack runs on an empty vector and must do nothing.
    vector.popBack();
    EXPECT_TRUE(vector.empty());
    EXPECT_EQ(vector.back(), nullptr);
}

TEST(Vector, InsertAndEraseAllOccurrences)
{
    Items items;
    engine::Vector<Item*> vector;
    Item* a = items.pushNew(vector, "A");
    Item* b = items.pushNew(vector, "B");
    // Each insert retains b, so b holds three references after the second one. Position 3 equals
    // the size, so that insert appends, giving B, A, B, B.
    vector.insert(0, b);
    vector.insert(3, b);
    EXPECT_EQ(b->getReferenceCount(), 3u);
    EXPECT_EQ(vector.getIndex(a), 1);
    // With true, every occurrence is removed. The three releases delete B exactly once.
    vector.eraseObject(b, true);
    EXPECT_EQ(items.log, std::vector<std::string> { "B" });
    ASSERT_EQ(vector.size(), 1u);
    EXPECT_EQ(vector.at(0), a);
}

TEST(Vector, ReplaceReleasesOldAndSurvivesReplacingWithItself)
{
    Items items;
    engine::Vector<Item*> vector;
    Item* a = items.pushNew(vector, "A");
    items.pushNew(vector, "B");

    // A's only reference is the vector's: releasing before retaining would delete it.
    vector.replace(0, a);
    EXPECT_TRUE(items.log.empty());
    EXPECT_EQ(a->getReferenceCount(), 1u);

    auto* c = new Item(&items.log, "C");
    // C goes from one reference to two, and B's only reference is released, which deletes it.
    // After c->release the vector holds C's single reference.
    vector.replace(1, c);
    c->release();
    EXPECT_EQ(items.log, std::vector<std::string> { "B" });
    EXPECT_EQ(vector.at(1), c);
}

TEST(Vector, ClearReleasesFirstToLastAndKeepsStorage)
{
    Items items;
    engine::Vector<Item*> vector;
    items.pushNew(vector, "A");
    items.pushNew(vector, "B");
    items.pushNew(vector, "C");
    const std::size_t capacity = vector.capacity();
    // The expected log is in index order, and capacity stays the same, so clear releases the
    // elements but keeps the buffer.
    vector.clear();
    EXPECT_EQ(items.log, (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_TRUE(vector.empty());
    EXPECT_EQ(vector.capacity(), capacity);
}

TEST(Vector, DestructorsRunningDuringRemovalSeeNoDanglingElement)
{
    Items items;
    engine::Vector<Item*> vector;
    Item* a = items.pushNew(vector, "A");
    Item* b = items.pushNew(vector, "B");
    std::vector<std::size_t> seenSizes;
    // Walking the vector from a destructor would touch freed memory if the
    // deleted element were still in it.
    auto walk = [&] {
        seenSizes.push_back(vector.size());
        for (Item* item : vector) {
            item->getReferenceCount();
        }
    };
    // Each onDelete hook records the size seen during deletion: 1 while A is erased (only B is
    // left) and 0 while clear deletes B. The element must leave the vector before its release.
    a->onDelete = walk;
    b->onDelete = walk;
    vector.erase(0);
    vector.clear();
    EXPECT_EQ(seenSizes, (std::vector<std::size_t> { 1, 0 }));
}
