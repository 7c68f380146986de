#include "engine/scenegraph/NodeHeap.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/Node.h"
#include "tests/support/Sanitized.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace engine;

// A subclass made with new, as the game's own nodes are.
class PlainNode : public Node {
public:
    PlainNode() = default;
};

class BiggerNode : public Node {
public:
    BiggerNode() = default;
    char payload[300] = {};
};

bool lineAligned(const void* block)
{
    return reinterpret_cast<uintptr_t>(block) % nodeheap::BLOCK_ALIGNMENT == 0;
}

} // namespace

// Pooled and ordinary blocks alike are aligned, writable over their whole
// size and counted; a size that rounds to another's class shares its blocks.
TEST(NodeHeap, BlocksAreAlignedWritableAndCounted)
{
    for (std::size_t size :
        { std::size_t { 0 }, std::size_t { 1 }, std::size_t { 64 }, std::size_t { 65 }, std::size_t { 1408 },
            nodeheap::MAX_POOLED_SIZE, nodeheap::MAX_POOLED_SIZE + 1, std::size_t { 100000 } }) {
        const uint64_t before = nodeheap::blocksHandedOut();
        void* block = nodeheap::allocate(size);
        ASSERT_NE(block, nullptr) << size;
        EXPECT_TRUE(lineAligned(block)) << size;
        std::memset(block, 0xAB, size);
        EXPECT_EQ(nodeheap::blocksHandedOut(), before + 1) << size;
        nodeheap::release(block, size);
    }
    nodeheap::release(nullptr, 64);
}

// Under a sanitizer the heap hands every block to malloc, so there is no pool
// to test.
#if !TV_TEST_SANITIZED
// A freed block is the next one handed out for its size class, and blocks
// taken one after another from a region lie side by side.
TEST(NodeHeap, FreedBlocksServeTheirClassAndNewOnesLieSideBySide)
{
    // A size class no node of the tests uses, so that no freed block waits.
    constexpr std::size_t size = nodeheap::MAX_POOLED_SIZE - 100;
    void* first = nodeheap::allocate(size);
    void* second = nodeheap::allocate(size);
    const auto rounded = static_cast<std::ptrdiff_t>((size + 63) / 64 * 64);
    EXPECT_EQ(static_cast<char*>(second) - static_cast<char*>(first), rounded);
    nodeheap::release(first, size);
    EXPECT_EQ(nodeheap::allocate(size - 10), first);
    nodeheap::release(first, size - 10);
    nodeheap::release(second, size);
}
#endif

// Nodes of every kind come from the node heap, through create() and through
// new (std::nothrow) alike, and go back to it when released.
TEST(NodeHeap, NodesLiveInTheNodeHeap)
{
    const uint64_t before = nodeheap::blocksHandedOut();
    Node* node = Node::create();
    auto* bigger = new BiggerNode();
    auto* plain = new (std::nothrow) PlainNode();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(nodeheap::blocksHandedOut(), before + 3);
    EXPECT_TRUE(lineAligned(node));
    EXPECT_TRUE(lineAligned(bigger));
    EXPECT_TRUE(lineAligned(plain));
    plain->release();
    bigger->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}
