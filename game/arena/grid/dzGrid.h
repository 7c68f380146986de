#pragma once

#include "engine/foundation/Ref.h"
#include "game/arena/physics/gbxGrid.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class Node;
class Sprite;
} // namespace engine

class dzEntityWorld;
class dzGridCell;

// The collision grid dressed as platforms: one dzGridCell tile per platform
// cell (value 3 or 4) and one cloud sprite per cloud cell (value 2), added to
// layer. Every full set of cells rebuilds them; setCellValue keeps a tile in
// step with its cell. The grid retains its tiles and clouds (the layer shows
// them) and releases them on rebuild and destruction. From construction to
// destruction it hears "event_flash_grid_lights" at fixed priority -1 on the
// director's dispatcher, so a director must exist when it is made.
//
// The owner sets layer and entityWorld, then calls init and
// setCellsFromLevel. Main thread only.
class dzGrid : public gbxGrid, public engine::Ref {
public:
    // Receives the index of each cell the platform wave bumps, at the bump's
    // peak.
    using WaveCallback = std::function<void(int32_t cellIndex)>;

    dzGrid();
    ~dzGrid() override;

    void setCells(const int32_t* values) override;
    void setCellsFromString(const std::string& text) override;
    // An index outside the grid is logged and dropped. A tiled cell follows
    // the value; a cell already at 1 does not explode again.
    void setCellValue(int32_t value, int32_t index) override;

    // Level lists by cell value: the cells listed under 2, 3 and 4 take that
    // value, every other cell 0; other keys are ignored and an index outside
    // the grid is logged and dropped.
    void setCellsFromLevel(const std::map<int32_t, std::vector<int32_t>>& cellsByValue);
    // Drops every tile and cloud and builds them anew from the current values.
    void rebuildTiles();
    // Lights every tile whose cell is still a platform with its flash.
    void flashLights();
    // Shows the clouds, each popping up after (random % 10) / 20 s, or hides
    // them; nothing when unchanged.
    void setCloudsVisible(bool visible);
    // The comet's shockwave from the cell: a vertical screen shake, then a
    // bump of the cell's tile and, 0.04 s per column, of the platform tiles
    // on both sides up to the first non-platform cell. callback runs at each
    // bump's peak with that cell's index.
    void platformWave(int32_t cellIndex, const WaveCallback& callback);

    // The tile of a cell, or null (also for an index outside the grid).
    dzGridCell* getTile(int32_t index) const;
    // Whether the index lies inside the grid.
    bool isInside(int32_t index) const { return index >= 0 && index < cols * rows; }

    bool cloudsVisible = false;
    engine::Node* layer = nullptr;
    engine::EventListenerCustom* flashListener = nullptr;
    // Solid run key -> its tiles, in run order.
    std::map<int32_t, std::vector<dzGridCell*>> tilesByRun;
    // Tile of each cell index, null where there is none.
    std::vector<dzGridCell*> tiles;
    // Starts the scene's screen shakes; null until the round's scene binds it.
    dzEntityWorld* entityWorld = nullptr;
    std::vector<engine::Sprite*> clouds;

private:
    void clearTiles();
    void addTile(int32_t runKey, size_t position, int32_t index);
    int32_t tileTypeAt(int32_t index, size_t position) const;
    void bump(dzGridCell* tile, float delay, const WaveCallback& callback) const;
};
