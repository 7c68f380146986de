/*
 * Checks the ownership rules of Data: copy duplicates bytes, a move hands the buffer over and
 * empties the source, fastSet adopts a heap buffer, and clear releases it. Any size of zero or
 * less leaves the object null.
 */
#include "engine/foundation/Data.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include <gtest/gtest.h>

using engine::Data;

namespace {

// Gives a heap buffer with no terminating zero, for fastSet to adopt.
unsigned char* mallocBytes(const char* text)
{
    const std::size_t n = std::strlen(text);
    auto* p = static_cast<unsigned char*>(std::malloc(n));
    std::memcpy(p, text, n);
    return p;
}

// Builds a Data that owns its own copy of the text, without the terminator.
Data dataOf(const char* text)
{
    Data d;
    d.copy(reinterpret_cast<const unsigned char*>(text), static_cast<std::int32_t>(std::strlen(text)));
    return d;
}

} // namespace

TEST(Data, EmptyAndNullStates)
{
    Data empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(empty.getBytes(), nullptr);
    EXPECT_TRUE(Data::Null.isNull());

    const unsigned char bytes[] = {1, 2, 3};
    Data zero;
    // A zero size copies nothing and leaves no buffer.
    zero.copy(bytes, 0);
    EXPECT_TRUE(zero.isNull());
    EXPECT_EQ(zero.getBytes(), nullptr);
    // A negative size is treated like zero.
    zero.copy(bytes, -4);
    EXPECT_TRUE(zero.isNull());

    // Bytes with size 0 count as null.
    Data owned;
    // The adopted buffer is still owned by the object, even though its size makes it count as
    // null.
    owned.fastSet(mallocBytes("x"), 0);
    EXPECT_TRUE(owned.isNull());
}

TEST(Data, CopyDuplicatesBytes)
{
    const Data a = dataOf("hello");
    Data b(a);
    ASSERT_EQ(b.getSize(), 5);
    // The copy constructor allocates its own buffer, so the two pointers differ.
    EXPECT_NE(b.getBytes(), a.getBytes());
    EXPECT_EQ(std::memcmp(b.getBytes(), "hello", 5), 0);

    // Copying from our own buffer must not read freed memory.
    b.copy(b.getBytes() + 1, 3);
    ASSERT_EQ(b.getSize(), 3);
    EXPECT_EQ(std::memcmp(b.getBytes(), "ell", 3), 0);
}

TEST(Data, MoveLeavesSourceEmpty)
{
    Data a = dataOf("abc");
    unsigned char* bytes = a.getBytes();
    // The moved-to object takes the same buffer pointer, and the source is left with a null
    // pointer and size 0.
    Data b(std::move(a));
    EXPECT_EQ(b.getBytes(), bytes);
    EXPECT_EQ(b.getSize(), 3);
    EXPECT_EQ(a.getBytes(), nullptr);
    EXPECT_EQ(a.getSize(), 0);
}

// The target's old bytes are freed (LeakSanitizer reports the leak otherwise).
TEST(Data, MoveAssignmentAndFastSetReleaseOldBytes)
{
    // After the move assignment below, "old contents" has to be freed by the assignment itself.
    Data target = dataOf("old contents");
    Data source = dataOf("new");
    target = std::move(source);
    EXPECT_EQ(target.getSize(), 3);
    EXPECT_EQ(std::memcmp(target.getBytes(), "new", 3), 0);
    EXPECT_TRUE(source.isNull());

    Data& alias = target;
    // Moving an object into itself keeps its three bytes.
    target = std::move(alias);
    EXPECT_EQ(target.getSize(), 3);

    // fastSet adopts the new buffer and frees the one the object held before.
    target.fastSet(mallocBytes("fresh!"), 6);
    EXPECT_EQ(target.getSize(), 6);
    EXPECT_EQ(std::memcmp(target.getBytes(), "fresh!", 6), 0);

    // clear frees the buffer and leaves a null pointer.
    target.clear();
    EXPECT_TRUE(target.isNull());
    EXPECT_EQ(target.getBytes(), nullptr);
}
