#pragma once

#include "engine/scenegraph/Node.h"

#include <cstdint>

namespace engine {
class Sprite;
}

class dzGrid;

// Which platform piece a tile shows.
enum kDzTileType : int32_t {
    kDzTileLeftEnd = 0,
    kDzTileMiddleA = 1,
    kDzTileMiddleB = 2,
    kDzTileRightEnd = 3,
};

// The tile node of one platform cell: the platform piece with its two burned
// edges (hidden until the cell explodes beside a remaining platform). The
// grid places it, stores index and grid and keeps it in step with the cell's
// value through onValueChanged. The grid pointer is borrowed; the grid clears
// it when it goes first. A missing frame is logged and leaves that sprite
// empty.
class dzGridCell : public engine::Node {
public:
    // New, init, autoreleased; null when init fails.
    static dzGridCell* create(kDzTileType type);

    using engine::Node::init;
    bool init(kDzTileType type);

    // 0 shows the end of an explosion, 1 explodes, 3 and 4 light the tile;
    // other values change nothing.
    void onValueChanged(int32_t value);
    // Sends "event_grid_cell_destroyed" with this cell, shows burned edges
    // toward platform neighbours in the same row, clears the neighbours'
    // facing edges and plays the explosion once (its last frame stays).
    void explode();
    // White, unscaled to 2, edges hidden; the flash animation once with
    // flash, else the lit frame.
    void turnOn(bool flash);
    // The last explosion frame, without an event.
    void showExploded();

    // Frame and animation names of the tile types.
    static const char* litFrame(int32_t type);
    static const char* flashAnimation(int32_t type);

    dzGrid* grid = nullptr;
    engine::Sprite* tile = nullptr;
    engine::Sprite* burnedLeft = nullptr;
    engine::Sprite* burnedRight = nullptr;
    int32_t tileType = kDzTileLeftEnd;
    // Cell index, -1 until the grid places the tile.
    int32_t index = -1;
    // A gib's blood puddle lies on this cell.
    bool hasPuddle = false;

private:
    // Value of the cell in this row at column offset delta (-1 or +1); 0 past
    // the row's ends or without a grid.
    int32_t neighbourValue(int32_t delta) const;
    // The tile at column offset delta in this row, or null.
    dzGridCell* neighbourTile(int32_t delta) const;
};
