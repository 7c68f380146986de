/*
 * Packs rectangles into a power-of-two atlas by trying every power-of-two width and keeping the
 * smallest result. pack sorts the item indices once, tallest first and then widest, and
 * stable_sort keeps input order on ties. For each width from 16 up to _maxSide it calls shelve,
 * which writes each item's x and y in rows, and rounds the height used up to a power of two. Each
 * shelve call overwrites the items' places, so the winning width is shelved again at the end.
 */
#include "tools/resgen/ShelfPacker.h"

#include <algorithm>
#include <numeric>

namespace resgen {

int nextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

int ShelfPacker::shelve(std::vector<PackItem>& items, const std::vector<std::size_t>& order, int width) const
{
    int x = 0;
    int y = 0;
    int shelfHeight = 0;
    for (std::size_t index : order) {
        PackItem& item = items[index];
        if (item.width > width) {
            return -1;
        }
        // The item would overrun the row, so a new shelf starts below the tallest item of the
        // current one.
        if (x + item.width > width) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        item.x = x;
        item.y = y;
        x += item.width;
        shelfHeight = std::max(shelfHeight, item.height);
    }
    return y + shelfHeight;
}

bool ShelfPacker::pack(std::vector<PackItem>& items, int& atlasWidth, int& atlasHeight) const
{
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (items[a].height != items[b].height) {
            return items[a].height > items[b].height;
        }
        return items[a].width > items[b].width;
    });

    int bestWidth = 0;
    int bestHeight = 0;
    for (int width = 16; width <= _maxSide; width *= 2) {
        const int used = shelve(items, order, width);
        if (used < 0) {
            continue;
        }
        const int height = nextPowerOfTwo(std::max(1, used));
        if (height > _maxSide) {
            continue;
        }
        const long area = static_cast<long>(width) * height;
        const long bestArea = static_cast<long>(bestWidth) * bestHeight;
        // Equal areas go to the squarer atlas: 32 x 128 and 64 x 64 both cover 4096 pixels, and 64
        // x 64 wins.
        if (bestWidth == 0 || area < bestArea || (area == bestArea && std::max(width, height) < std::max(bestWidth, bestHeight))) {
            bestWidth = width;
            bestHeight = height;
        }
    }
    if (bestWidth == 0) {
        return false;
    }
    shelve(items, order, bestWidth);
    atlasWidth = bestWidth;
    atlasHeight = bestHeight;
    return true;
}

} // namespace resgen
