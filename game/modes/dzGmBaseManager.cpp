#include "game/modes/dzGmBaseManager.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzGameModeManagerDelegate.h"
#include "game/modes/dzRoundStateSource.h"

#include <cmath>
#include <functional>
#include <utility>

dzGmBaseManager::~dzGmBaseManager()
{
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool dzGmBaseManager::init(gbxWorld* world, dzEntityWorld* entities, std::vector<gbxPlayer*>* roundPlayers)
{
    physicsWorld = world;
    entityWorld = entities;
    players = roundPlayers;
    initialised = true;
    return true;
}

void dzGmBaseManager::start()
{
    ended = false;
    running = true;
}

void dzGmBaseManager::stop()
{
    running = false;
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void dzGmBaseManager::scheduleOnce(const std::string& key, float delay, std::function<void()> callback)
{
    engine::Director::getInstance()->getScheduler()->schedule(
        [callback = std::move(callback)](float) { callback(); }, this, 0.0f, 0, delay, false, key);
}

void dzGmBaseManager::update(float dt)
{
    if (scene && scene->getState() == kDzSceneStatePlaying) {
        elapsed += dt;
    }
}

void dzGmBaseManager::finish(bool won)
{
    if (ended) {
        return;
    }
    ended = true;
    if (delegate) {
        delegate->gameModeDidFinish(this, won);
    }
}

gbxPlayer* dzGmBaseManager::findPlayer(int playerIndex) const
{
    if (!players) {
        return nullptr;
    }
    for (gbxPlayer* player : *players) {
        if (player && player->playerIndex == playerIndex) {
            return player;
        }
    }
    return nullptr;
}

engine::Vec2 dzGmBaseManager::getCellPosition(int cellIndex, const engine::Vec2& offset) const
{
    const gbxGrid* grid = physicsWorld ? physicsWorld->grid : nullptr;
    if (!grid) {
        engine::logMessage("dzGmBaseManager: no grid for the position of cell %d", cellIndex);
        return engine::Vec2::ZERO;
    }
    const engine::Vec2 cell = grid->getCellCoordinates(cellIndex);
    const auto width = static_cast<float>(grid->cellWidth);
    const auto height = static_cast<float>(grid->cellHeight);
    const float x = std::trunc(std::trunc(cell.x + offset.x) * width + width / 2.0f);
    const float y = std::trunc(std::trunc(cell.y + offset.y) * height + height / 2.0f);
    return { x + static_cast<float>(grid->originX), y + static_cast<float>(grid->originY) };
}

bool dzGmBaseManager::isSpawnCell(int cell) const
{
    const gbxGrid& grid = *physicsWorld->grid;
    return cell >= 0 && cell < grid.cols * grid.rows && grid.cells[cell] >= kGbxCellSolid;
}

int dzGmBaseManager::chooseSpawnCell(const std::vector<engine::Vec2>& avoid, std::vector<int>& candidates,
    const std::set<int>* occupied, float minDistance) const
{
    const std::function<int()>& random = dzArenaServices::get().random;
    for (size_t i = 1; i < candidates.size(); ++i) {
        const auto j = static_cast<size_t>(random()) % (i + 1);
        std::swap(candidates[i], candidates[j]);
    }
    if (!physicsWorld || !physicsWorld->grid) {
        engine::logMessage("dzGmBaseManager: no grid to choose a spawn cell from");
        return -1;
    }
    const gbxGrid& grid = *physicsWorld->grid;
    int fallback = -1;
    for (int cell : candidates) {
        if (!isSpawnCell(cell)) {
            continue;
        }
        fallback = cell;
        const engine::Vec2 centre = grid.getCellCenter(cell);
        if (avoid.empty()) {
            return cell;
        }
        // Any failed test rules the candidate out, so the first one ends its checks.
        bool ok = true;
        for (const engine::Vec2& point : avoid) {
            const float shift = centre.x > point.x ? -kArenaWidth : kArenaWidth;
            const engine::Vec2 wrapped(centre.x + shift, centre.y);
            if (centre.getDistance(point) < minDistance || wrapped.getDistance(point) < minDistance) {
                ok = false;
                break;
            }
        }
        if (ok && occupied) {
            ok = occupied->count(cell) == 0;
            for (auto other = occupied->begin(); ok && other != occupied->end(); ++other) {
                ok = centre.getDistance(grid.getCellCenter(*other)) > minDistance;
            }
        }
        if (ok) {
            return cell;
        }
    }
    if (fallback < 0) {
        engine::logMessage(
            "dzGmBaseManager: none of %zu candidate cells is a solid cell in the grid", candidates.size());
    }
    return fallback;
}
