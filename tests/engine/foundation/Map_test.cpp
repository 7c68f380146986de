/*
 * Checks that engine::Map retains each value it stores and releases it when the value is replaced,
 * erased, cleared or destroyed. Each RefProbe writes its name to the log when it is deleted, so
 * the log shows which releases were the last reference.
 */
#include "engine/foundation/Map.h"

#include "tests/support/RefProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Item = tvtest::RefProbe;

} // namespace

TEST(Map, RetainsWhatItHoldsAndReleasesWhatLeaves)
{
    std::vector<std::string> log;
    auto* a = new Item(&log, "A");
    auto* b = new Item(&log, "B");
    {
        engine::Map<std::string, Item*> map;
        map.insert("a", a);
        map.insert("b", b);
        // After these releases the map holds the only reference to A and to B.
        a->release();
        b->release();
        EXPECT_EQ(map.size(), 2u);
        EXPECT_EQ(map.at("a"), a);
        // at on a missing key returns nullptr and does not add the key.
        EXPECT_EQ(map.at("missing"), nullptr);
        // The keys come back in no set order, so they are sorted before the compare.
        auto keys = map.keys();
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string> { "a", "b" }));

        // The copy retains each value again, so A goes from 1 to 2 references.
        engine::Map<std::string, Item*> copy(map);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        // Self-assignment leaves every reference as it was.
        const auto& self = copy;
        copy = self;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        // Clearing the copy releases only the copy's references, so A is back to 1 and still
        // alive.
        copy.clear();
        EXPECT_EQ(a->getReferenceCount(), 1u);

        // erase returns how many entries it removed, 1 and then 0. The first erase drops B's only
        // reference, so B is deleted.
        EXPECT_EQ(map.erase("b"), 1u);
        EXPECT_EQ(map.erase("b"), 0u);
        EXPECT_EQ(log, std::vector<std::string> { "B" });
    }
    // Destroying the map releases A's last reference.
    EXPECT_EQ(log, (std::vector<std::string> { "B", "A" }));
}

TEST(Map, InsertReplacesAndSurvivesReinsertingTheSameObject)
{
    std::vector<std::string> log;
    engine::Map<std::string, Item*> map;
    auto* a = new Item(&log, "A");
    map.insert("k", a);
    a->release();

    // The map holds A's only reference.
    map.insert("k", a);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a->getReferenceCount(), 1u);

    auto* b = new Item(&log, "B");
    // Replacing the value under "k" releases A, which held only the map's reference, so A is
    // deleted.
    map.insert("k", b);
    b->release();
    EXPECT_EQ(log, std::vector<std::string> { "A" });
    EXPECT_EQ(map.at("k"), b);
    EXPECT_EQ(map.size(), 1u);

    // A null value is not stored, so the key never appears.
    map.insert("null", nullptr);
    EXPECT_FALSE(map.contains("null"));
}
