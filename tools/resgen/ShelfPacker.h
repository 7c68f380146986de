#pragma once

#include <vector>

namespace resgen {

// One rectangle to place; x and y are set by pack.
struct PackItem {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

// Places rectangles on shelves (rows filled left to right, tallest first) inside the smallest
// power-of-two atlas up to maxSide by maxSide. The order is fixed by size and then by the items'
// order, so the same input always gives the same placement.
class ShelfPacker {
public:
    explicit ShelfPacker(int maxSide)
        : _maxSide(maxSide)
    {
    }

    // False when an item is larger than maxSide or they do not fit together; items keep their
    // places from the best width tried.
    bool pack(std::vector<PackItem>& items, int& atlasWidth, int& atlasHeight) const;

private:
    // Height the shelves need at this width, or -1 when an item is wider.
    int shelve(std::vector<PackItem>& items, const std::vector<std::size_t>& order, int width) const;

    int _maxSide;
};

int nextPowerOfTwo(int value);

} // namespace resgen
