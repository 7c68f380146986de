/*
 * Builds the visuals for the base grid. Every bulk cell set throws away and rebuilds one retained
 * dzGridCell per solid cell of each solid run and one retained cloud sprite per cloud cell. tiles
 * maps a cell index to its tile, or null, while tilesByRun and clouds hold the references that
 * clearTiles and the destructor release. Single cell writes go to the matching tile, a flash event
 * lights the still-solid tiles, and platformWave bumps tiles outward from one cell.
 */
#include "game/arena/grid/dzGrid.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/ScaleTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/grid/dzGridCell.h"

namespace {

constexpr int32_t kTileZ = 10;
constexpr int32_t kCloudZ = 45;
constexpr float kTileScale = 2.0f;
// A tile that is step cells from the wave's origin starts step times this later. Cloud popups wait
// a random 0 to 9 steps of 0.05 s, so 0 to 0.45 s.
constexpr float kWaveStepSeconds = 0.04f;
constexpr float kWaveShakeSeconds = 0.6f;
constexpr int32_t kWaveShakeAmplitude = 20;
constexpr int32_t kCloudDelaySteps = 10;
constexpr float kCloudDelayStepSeconds = 1.0f / 20.0f;

} // namespace

dzGrid::dzGrid()
{
    // The lambda captures this, so the destructor has to remove the listener.
    flashListener = engine::EventListenerCustom::create("event_flash_grid_lights", [this](engine::EventCustom*) {
        flashLights();
    });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(flashListener, -1);
}

dzGrid::~dzGrid()
{
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(flashListener);
    // Each tile's grid pointer is cleared and the retain taken in addTile is released.
    for (const auto& [key, run] : tilesByRun) {
        for (dzGridCell* tile : run) {
            tile->grid = nullptr;
            tile->release();
        }
    }
    for (engine::Sprite* cloud : clouds) {
        cloud->release();
    }
}

void dzGrid::setCells(const int32_t* values)
{
    // The base parse runs first, so valueCells, solidRuns and cells are current when the tiles are
    // rebuilt.
    gbxGrid::setCells(values);
    rebuildTiles();
}

void dzGrid::setCellsFromString(const std::string& text)
{
    gbxGrid::setCellsFromString(text);
    rebuildTiles();
}

void dzGrid::setCellValue(int32_t value, int32_t index)
{
    // Checked before cells is read for the previous value, which the base write then overwrites.
    if (!isInside(index)) {
        engine::logMessage("dzGrid::setCellValue: index %d outside the %d x %d grid, value %d dropped", index, cols,
            rows, value);
        return;
    }
    const int32_t previous = cells[static_cast<size_t>(index)];
    gbxGrid::setCellValue(value, index);
    dzGridCell* tile = getTile(index);
    // Writing 1 over 1 is not forwarded; every other write, even of an unchanged value, reaches
    // the tile.
    if (tile && !(value == 1 && previous == 1)) {
        tile->onValueChanged(value);
    }
}

void dzGrid::setCellsFromLevel(const std::map<int32_t, std::vector<int32_t>>& cellsByValue)
{
    // Unlisted cells stay 0. Values are applied cloud, then solid, then 4, so a cell listed under
    // several values keeps the last one.
    std::vector<int32_t> values(static_cast<size_t>(cols > 0 && rows > 0 ? cols * rows : 0), 0);
    for (int32_t value : { kGbxCellCloud, kGbxCellSolid, 4 }) {
        const auto found = cellsByValue.find(value);
        if (found == cellsByValue.end()) {
            continue;
        }
        for (int32_t index : found->second) {
            if (!isInside(index)) {
                engine::logMessage("dzGrid::setCellsFromLevel: cell %d of value %d lies outside the %d x %d grid",
                    index, value, cols, rows);
                continue;
            }
            values[static_cast<size_t>(index)] = value;
        }
    }
    setCells(values.data());
}

void dzGrid::rebuildTiles()
{
    clearTiles();
    // Every entry starts null, so getTile returns null for any cell that gets no tile below.
    tiles.assign(static_cast<size_t>(cols * rows), nullptr);

    const auto cloudCells = valueCells.find(kGbxCellCloud);
    if (cloudCells != valueCells.end()) {
        for (int32_t index : cloudCells->second) {
            engine::Sprite* cloud = engine::Sprite::createWithSpriteFrameName("TVL_platform_clouds_popup_01.png");
            if (!cloud) {
                continue;
            }
            cloud->setPosition(getCellCenter(index));
            // A rebuild while the clouds card runs shows them at once.
            cloud->setVisible(cloudsVisible);
            if (cloud->getTexture()) {
                cloud->getTexture()->setAliasTexParameters();
            }
            cloud->setScale(kTileScale);
            if (layer) {
                layer->addChild(cloud, kCloudZ);
            }
            cloud->retain();
            clouds.push_back(cloud);
        }
    }

    for (const auto& [key, run] : solidRuns) {
        for (size_t position = 0; position < run.size(); ++position) {
            const int32_t index = run[position];
            // Run members that are outside the grid or no longer solid get no tile.
            if (isInside(index) && cells[static_cast<size_t>(index)] >= kGbxCellSolid) {
                addTile(key, position, index);
            }
        }
    }
}

void dzGrid::addTile(int32_t runKey, size_t position, int32_t index)
{
    dzGridCell* tile = dzGridCell::create(static_cast<kDzTileType>(tileTypeAt(index, position)));
    if (!tile) {
        engine::logMessage("dzGrid::rebuildTiles: no tile for cell %d", index);
        return;
    }
    tile->setPosition(getCellCenter(index));
    tile->setScale(kTileScale);
    tile->index = index;
    tile->grid = this;
    // The retain is owned through tilesByRun; tiles[index] is only a lookup.
    tile->retain();
    tiles[static_cast<size_t>(index)] = tile;
    if (layer) {
        layer->addChild(tile, kTileZ);
    }
    tilesByRun[runKey].push_back(tile);
    tile->onValueChanged(cells[static_cast<size_t>(index)]);
}

int32_t dzGrid::tileTypeAt(int32_t index, size_t position) const
{
    const int32_t col = index % cols;
    const int32_t row = index / cols;
    // The right side is tested first, so a lone solid cell is a right end. Middle pieces alternate
    // by position in the run: odd positions get MiddleA and even positions get MiddleB.
    if (col + 1 >= cols || getCellValue(col + 1, row) < kGbxCellSolid) {
        return kDzTileRightEnd;
    }
    if (col == 0 || getCellValue(col - 1, row) < kGbxCellSolid) {
        return kDzTileLeftEnd;
    }
    return position % 2 == 1 ? kDzTileMiddleA : kDzTileMiddleB;
}

void dzGrid::clearTiles()
{
    // tiles is left as it is here; rebuildTiles reassigns it right after.
    for (const auto& [key, run] : tilesByRun) {
        for (dzGridCell* tile : run) {
            tile->removeFromParent();
            tile->grid = nullptr;
            tile->release();
        }
    }
    tilesByRun.clear();
    for (engine::Sprite* cloud : clouds) {
        cloud->removeFromParent();
        cloud->release();
    }
    clouds.clear();
}

dzGridCell* dzGrid::getTile(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= tiles.size()) {
        return nullptr;
    }
    return tiles[static_cast<size_t>(index)];
}

void dzGrid::flashLights()
{
    for (const auto& [key, run] : tilesByRun) {
        for (dzGridCell* tile : run) {
            // Tiles whose cell has since dropped below solid are left unchanged.
            if (isInside(tile->index) && cells[static_cast<size_t>(tile->index)] >= kGbxCellSolid) {
                tile->turnOn(true);
            }
        }
    }
}

void dzGrid::setCloudsVisible(bool visible)
{
    // Repeating the current state does nothing, so popups already under way are not restarted.
    if (visible == cloudsVisible) {
        return;
    }
    cloudsVisible = visible;
    for (engine::Sprite* cloud : clouds) {
        // This cancels any popup still pending from an earlier show, whose callback holds the raw
        // cloud pointer.
        cloud->stopAllActions();
        cloud->setVisible(visible);
        if (!visible) {
            continue;
        }
        cloud->setSpriteFrame("TVL_emptyPixel.png");
        const float delay
            = static_cast<float>(dzArenaServices::get().random() % kCloudDelaySteps) * kCloudDelayStepSeconds;
        cloud->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
            engine::CallFunc::create([cloud] {
                dzArenaServices::get().playAnimation(
                    cloud, "TVL_platform_clouds_popup", false, engine::Action::INVALID_TAG, false, 0.0f);
            }),
            nullptr));
    }
}

void dzGrid::platformWave(int32_t cellIndex, const WaveCallback& callback)
{
    // The shake runs even when cellIndex is then rejected as outside the grid.
    if (entityWorld && entityWorld->startVerticalShake) {
        entityWorld->startVerticalShake(kWaveShakeSeconds, kWaveShakeAmplitude);
    }
    if (!isInside(cellIndex)) {
        engine::logMessage("dzGrid::platformWave: cell %d outside the %d x %d grid", cellIndex, cols, rows);
        return;
    }
    const int32_t col = cellIndex % cols;
    const int32_t row = cellIndex / cols;
    if (dzGridCell* tile = getTile(cellIndex)) {
        bump(tile, 0.0f, callback);
    }
    // Each direction stops at the first non-solid cell or the edge. From column 5 with solid
    // columns 3 to 8, columns 4 and 6 start at 0.04 s, 3 and 7 at 0.08 s, and 8 at 0.12 s.
    for (int32_t direction : { -1, 1 }) {
        int32_t step = 1;
        for (int32_t c = col + direction; c >= 0 && c < cols; c += direction, ++step) {
            if (getCellValue(c, row) < kGbxCellSolid) {
                break;
            }
            if (dzGridCell* tile = getTile(row * cols + c)) {
                bump(tile, static_cast<float>(step) * kWaveStepSeconds, callback);
            }
        }
    }
}

void dzGrid::bump(dzGridCell* tile, float delay, const WaveCallback& callback) const
{
    // Stopping and resetting the scale lets a new wave restart a bump that is already running.
    tile->stopAllActions();
    tile->setScale(kTileScale);
    const int32_t index = tile->index;
    engine::Vector<engine::FiniteTimeAction*> steps;
    if (delay > 0.0f) {
        steps.pushBack(engine::DelayTime::create(delay));
    }
    steps.pushBack(engine::ScaleTo::create(0.01f, 1.8f));
    steps.pushBack(engine::ScaleTo::create(0.04f, 3.5f));
    // Runs at the peak, between growing to 3.5 and settling at 2.0. callback is copied into the
    // lambda, so it outlives the caller's reference, and it receives the cell index.
    steps.pushBack(engine::CallFunc::create([callback, index] {
        if (callback) {
            callback(index);
        }
    }));
    steps.pushBack(engine::ScaleTo::create(0.04f, 2.0f));
    tile->runAction(engine::Sequence::create(steps));
}
