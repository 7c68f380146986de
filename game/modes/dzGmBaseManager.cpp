/*
 * Shared machinery of the game-mode managers: lifecycle flags, one-shot timers, random choices and
 * grid geometry for spawning, the trap rails and the spawn beam. init only stores the scene's
 * world, entity world and player list. start and stop switch running on and off, and stop and the
 * destructor both clear every scheduler entry that targets the manager. update adds to elapsed
 * only while the scene reports the playing state, and finish passes the result to the delegate at
 * most once per start. The spawn helpers read the physics world's grid and draw from the arena
 * services' random source.
 */
#include "game/modes/dzGmBaseManager.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/ScaleTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzFrameSprite.h"
#include "game/modes/dzGameModeManagerDelegate.h"
#include "game/modes/dzRoundStateSource.h"
#include "game/modes/dzTrapRounds.h"

#include <cmath>

namespace {

// Draw order of the beam among the pickups layer's children, passed to addChild in makeBeam.
constexpr int32_t kBeamZ = 3;

} // namespace

dzGmBaseManager::~dzGmBaseManager()
{
    // Removes every timer whose target is this manager, so no callback set through scheduleOnce
    // fires after the manager is deleted; subclass lambdas capture this.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool dzGmBaseManager::init(gbxWorld* world, dzEntityWorld* entities, std::vector<gbxPlayer*>* roundPlayers)
{
    physicsWorld = world;
    entityWorld = entities;
    players = roundPlayers;
    // Always succeeds here; dzGmBombsManager overrides it to refuse.
    initialised = true;
    return true;
}

void dzGmBaseManager::start()
{
    // Clearing ended lets finish report again for the new run.
    ended = false;
    running = true;
}

void dzGmBaseManager::stop()
{
    running = false;
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void dzGmBaseManager::update(float dt)
{
    // Without a scene, or in any other scene state, elapsed stays as it is.
    if (scene && scene->getState() == kDzSceneStatePlaying) {
        elapsed += dt;
    }
}

void dzGmBaseManager::finish(bool won)
{
    // The guard lets repeated ends, such as a loss and a win in one step, reach the delegate only
    // once.
    if (ended) {
        return;
    }
    ended = true;
    if (delegate) {
        delegate->gameModeDidFinish(this, won);
    }
}

void dzGmBaseManager::scheduleOnce(
    const std::function<void(float)>& callback, float delay, const std::string& key)
{
    // Interval 0 with repeat 0 runs the callback a single time after delay, and paused false makes
    // it live at once; the key lets unscheduleOnce cancel it before then.
    engine::Director::getInstance()->getScheduler()->schedule(callback, this, 0.0f, 0, delay, false, key);
}

void dzGmBaseManager::unscheduleOnce(const std::string& key)
{
    engine::Director::getInstance()->getScheduler()->unschedule(key, this);
}

size_t dzGmBaseManager::randomBelow(size_t bound)
{
    return static_cast<size_t>(dzArenaServices::get().random()) % bound;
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
    // Example: a cell at column 3, row 2, with offset (1, 0) and 32 x 32 cells gives x = trunc(4 x
    // 32 + 16) = 144 and y = trunc(2 x 32 + 16) = 80, before the grid origin is added. The inner
    // trunc drops fractional offsets, so an offset.x of 0.7 adds no column.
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
    // Shuffling first spreads spawns over equally good cells; the caller's vector keeps the
    // shuffled order.
    shuffle(candidates);
    if (!physicsWorld || !physicsWorld->grid) {
        engine::logMessage("dzGmBaseManager: no grid to choose a spawn cell from");
        return -1;
    }
    const gbxGrid& grid = *physicsWorld->grid;
    // Holds the last solid cell seen, which is the answer when every candidate fails a distance
    // test.
    int fallback = -1;
    for (int cell : candidates) {
        if (!isSpawnCell(cell)) {
            continue;
        }
        fallback = cell;
        const engine::Vec2 centre = grid.getCellCenter(cell);
        // An empty avoid list also skips the occupied test.
        if (avoid.empty()) {
            return cell;
        }
        // Any failed test rules the candidate out, so the first one ends its checks.
        bool ok = true;
        for (const engine::Vec2& point : avoid) {
            // The point is also measured against the centre moved one arena width toward it. A
            // centre at x 950 and a point at x 10 are then 20 apart across the wrapped edge (950 -
            // 960 = -10), not 940.
            const float shift = centre.x > point.x ? -kArenaWidth : kArenaWidth;
            const engine::Vec2 wrapped(centre.x + shift, centre.y);
            if (centre.getDistance(point) < minDistance || wrapped.getDistance(point) < minDistance) {
                ok = false;
                break;
            }
        }
        if (ok && occupied) {
            // An occupied cell is refused itself, and any occupied cell within minDistance refuses
            // too, distance equal to minDistance included. Avoid points refuse only when strictly
            // closer.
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

std::vector<int> dzGmBaseManager::getInnerSolidCells() const
{
    std::vector<int> cells;
    const gbxGrid* grid = physicsWorld ? physicsWorld->grid : nullptr;
    if (!grid) {
        return cells;
    }
    // Example with 20 columns: cell 39 (column 19) and cell 40 (column 0) are dropped, and cell 21
    // (column 1) is kept.
    for (const auto& [run, runCells] : grid->solidRuns) {
        for (int cell : runCells) {
            const int column = cell % grid->cols;
            if (column != 0 && column != grid->cols - 1) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

bool dzGmBaseManager::startTrapRounds()
{
    // Missing rails, or rails already started, return false so the caller can take the new-round
    // route instead.
    if (!railManager || railManager->isStarted()) {
        return false;
    }
    railManager->markStarted();
    railManager->spawnCarriersForRound(railManager->getRound());
    return true;
}

void dzGmBaseManager::startNextTrapRound()
{
    if (!startTrapRounds()) {
        // Also reached when there is no rail manager at all; the request is static and uses none.
        dzTrapRounds::requestNewRound();
    }
}

engine::Sprite* dzGmBaseManager::makeBeam() const
{
    engine::Node* layer = entityWorld ? entityWorld->pickupsController.layer : nullptr;
    if (!layer) {
        return nullptr;
    }
    engine::Sprite* beam = dzFrameSprite("TVL_barrel_beam.png");
    beam->setScale(2.0f);
    beam->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    beam->setVisible(false);
    layer->addChild(beam, kBeamZ);
    return beam;
}

void dzGmBaseManager::flashBeam(engine::Sprite* beam, const engine::Vec2& point)
{
    if (!beam) {
        return;
    }
    // Starting from zero width, the zero-length eased scale snaps the beam to its full 2 x 2 size
    // on its first step. It then holds for 0.1 s and narrows back to zero width over 0.2 s, with
    // the height kept at 2.
    beam->setScaleX(0.0f);
    beam->runAction(
        engine::Sequence::create(engine::EaseSineIn::create(engine::ScaleTo::create(0.0f, 2.0f, 2.0f)),
            engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.2f, 0.0f, 2.0f), nullptr));
    beam->setPosition(point);
    beam->setVisible(true);
}

void dzGmBaseManager::forgetPickups(const dzPickupDelegate* pickupDelegate) const
{
    if (!entityWorld) {
        return;
    }
    dzPickupsController& controller = entityWorld->pickupsController;
    for (dzPickupsController::PendingSpawn& spawn : controller.pendingSpawns) {
        // Pending spawns are cleared first, so their onSpawn callbacks do not run for this
        // delegate when the pickup appears after forgetDelegate.
        if (spawn.pickup->delegate == pickupDelegate) {
            spawn.onSpawn = nullptr;
        }
    }
    controller.forgetDelegate(pickupDelegate);
}
