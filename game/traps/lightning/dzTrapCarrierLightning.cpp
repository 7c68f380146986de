/*
 * Runs the lightning carrier, which follows a target cell along its rail and strikes platform
 * cells. onEnter gathers the grid's platform cells, and chooseTarget picks from them. update
 * starts the charge when the carrier is idle at its target. onAttackPhase shows the beam segments
 * and tints the target. onRecoverPhase destroys the target and one neighbour, then chooses the
 * next target. struckCells is shared across these: chooseTarget avoids its cells, and onExit turns
 * every one of them back into a platform cell. overlaps tests players against the beam line, and
 * only during the attack.
 */
#include "game/traps/lightning/dzTrapCarrierLightning.h"

#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/ScaleTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/actions/TintTo.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/grid/dzGrid.h"
#include "game/arena/grid/dzGridCell.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kBodyFrame = "TVL_lightning_body.png";
constexpr float kWidth = 30.0f;
constexpr float kSegmentStep = 16.0f;
constexpr float kFlicker = 0.1f;
// Rows are converted into beam reach using this cell size.
constexpr int32_t kCellSize = 32;

// Only a dzGrid has tile sprites. For any other grid this returns null, and the tint and colour
// steps are skipped.
engine::Sprite* tileOf(gbxGrid* grid, int32_t cell)
{
    auto* platforms = dynamic_cast<dzGrid*>(grid);
    dzGridCell* tile = platforms ? platforms->getTile(cell) : nullptr;
    return tile ? tile->tile : nullptr;
}

// Stops the node's current actions first. If the animation is not an interval action, nothing is
// played.
void playForever(engine::Node* node, const char* animation)
{
    node->stopAllActions();
    if (auto* pass
        = dynamic_cast<engine::ActionInterval*>(dzArenaServices::get().animationAction(animation))) {
        node->runAction(engine::RepeatForever::create(pass));
    }
}

} // namespace

dzTrapCarrierLightning* dzTrapCarrierLightning::create(const dzCarrierSpawnInfo* info)
{
    auto* lightning = new dzTrapCarrierLightning();
    if (!lightning->initWithSpawnInfo(info)) {
        delete lightning;
        return nullptr;
    }
    lightning->autorelease();
    return lightning;
}

bool dzTrapCarrierLightning::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier(kBodyFrame, info)) {
        return false;
    }
    width = kWidth;
    speed = getParameter("carrierMoveSpeed");
    // idleDuration is -1 because this class's update starts the warning itself.
    motion = kDzCarrierFollow;
    warningDuration = 1.2f;
    recoverDuration = 0.5f;
    attackDuration = 1.0f;
    idleDuration = -1.0f;
    fixedTarget = true;
    targetCell = -1;
    farTarget = false;
    // Segments take tags 0 up to kSegments - 1; showBeam and onRecoverPhase find them among the
    // children by these tags. Each sits 16 further along local -y, stays hidden until an attack,
    // and flips in x every 0.1 s.
    for (int32_t i = 0; i < kSegments; ++i) {
        engine::Sprite* segment
            = createFrameSprite(i == 0 ? "TVL_lightning_start.png" : "TVL_Lightning_mid.png");
        segment->setTag(i);
        segment->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        segment->setPosition(8.0f, -kSegmentStep * static_cast<float>(i));
        segment->setVisible(false);
        segment->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.0f, -1.0f, 1.0f), engine::DelayTime::create(kFlicker),
            engine::ScaleTo::create(0.0f, 1.0f, 1.0f), engine::DelayTime::create(kFlicker), nullptr)));
        addChild(segment);
    }
    if (isBottom == 1) {
        setRotation(180.0f);
    }
    return true;
}

gbxGrid* dzTrapCarrierLightning::grid() const
{
    return world ? world->grid : nullptr;
}

void dzTrapCarrierLightning::onEnter()
{
    // The lookup is redone on each enter. When the grid has no platform cells, the pointer stays
    // null and chooseTarget aims at a random column.
    platformCells = nullptr;
    if (gbxGrid* cells = grid()) {
        const auto found = cells->valueCells.find(kPlatformValue);
        if (found != cells->valueCells.end() && !found->second.empty()) {
            platformCells = &found->second;
        }
    }
    chooseTarget();
    dzTrapCarrier::onEnter();
}

void dzTrapCarrierLightning::onExit()
{
    if (gbxGrid* cells = grid()) {
        // This covers both targets and the neighbours destroyed alongside them, since both are
        // recorded in struckCells.
        for (int32_t cell : struckCells) {
            cells->setCellValue(kPlatformValue, cell);
        }
    }
    dzTrapCarrier::onExit();
}

void dzTrapCarrierLightning::chooseTarget()
{
    gbxGrid* cells = grid();
    if (!cells || cells->cols <= 0) {
        return;
    }
    dzArenaServices& services = dzArenaServices::get();
    // Without platform cells, targetCell is a column index from 0 to cols - 1, which is a cell in
    // row 0. The target is far, so nothing is destroyed.
    if (!platformCells) {
        farTarget = true;
        targetCell = services.random() % cells->cols;
    } else if (struckCells.size() >= platformCells->size()) {
        farTarget = true;
        targetCell = (*platformCells)[static_cast<size_t>(services.random()) % platformCells->size()];
    } else {
        int32_t pick = -1;
        // Draws again until the cell is not in struckCells.
        do {
            pick = (*platformCells)[static_cast<size_t>(services.random()) % platformCells->size()];
        } while (std::find(struckCells.begin(), struckCells.end(), pick) != struckCells.end());
        const engine::Vec2 at = cells->getCellCoordinates(pick);
        const int32_t col = static_cast<int32_t>(at.x);
        const int32_t row = static_cast<int32_t>(at.y);
        // Towards the rail: the last platform cell met is the nearest to it.
        const int32_t towards = isBottom == 1 ? -1 : 1;
        // Example on the top rail, stepping by +1: a pick in row 5 with platform cells in rows 7
        // and 9 of its column becomes row 9.
        for (int32_t r = row + towards; r >= 0 && r < cells->rows; r += towards) {
            if (cells->getCellValue(col, r) == kPlatformValue) {
                pick = col + r * cells->cols;
            }
        }
        // The adjusted cell is recorded, so it is never drawn again and onExit restores it.
        struckCells.push_back(pick);
        targetCell = pick;
    }
    targetPosition = cells->getCellCenter(targetCell);
}

void dzTrapCarrierLightning::update(float dt)
{
    dzTrapCarrier::update(dt);
    // The idle clock also runs on the way in, where every step is idle; a
    // leaving carrier charges no more.
    if (phase != kDzCarrierIdle || moveState == kDzCarrierLeaving || moveState == kDzCarrierGone) {
        return;
    }
    // With an attack interval of 3, the charge starts after 1.8 s idle at the target. A carrier
    // that reaches its target late charges at once, because the clock kept running.
    if (idleClock > getParameter("carrierAttackInterval") - warningDuration && atTarget) {
        idleClock = 0.0f;
        phase = kDzCarrierWarning;
        playForever(this, "TVL_lightning_charge");
        dzArenaServices::get().playEvent("event:/Traps/lightning/charge");
    } else {
        idleClock += dt;
    }
}

int32_t dzTrapCarrierLightning::neighbourOf(int32_t cell) const
{
    gbxGrid* cells = grid();
    if (!cells || cell < 0) {
        return -1;
    }
    const engine::Vec2 at = cells->getCellCoordinates(cell);
    const int32_t col = static_cast<int32_t>(at.x);
    const int32_t row = static_cast<int32_t>(at.y);
    // The right neighbour is taken if it is a platform cell; otherwise the left one is. At most
    // one cell is returned.
    for (int32_t c : { col + 1, col - 1 }) {
        if (c >= 0 && c < cells->cols && cells->getCellValue(c, row) == kPlatformValue) {
            return c + row * cells->cols;
        }
    }
    return -1;
}

void dzTrapCarrierLightning::onAttackPhase()
{
    playForever(this, "TVL_lightning_active");
    gbxGrid* cells = grid();
    // A far target uses row 32 on the bottom rail and -2 on the top. A near target uses its own
    // row. Reach is (row - 1) * 32, so row 6 gives 160.
    float row = isBottom == 1 ? static_cast<float>(kCellSize) : -2.0f;
    if (!farTarget && cells && targetCell >= 0) {
        row = cells->getCellCoordinates(targetCell).y;
    }
    showBeam(static_cast<int32_t>((row - 1.0f) * kCellSize));
    if (cells && targetCell >= 0) {
        // The neighbour and the target turn red over 1 s before they are destroyed. destroyCell
        // resets them to white.
        for (int32_t cell : { neighbourOf(targetCell), targetCell }) {
            if (engine::Sprite* tile = cell >= 0 ? tileOf(cells, cell) : nullptr) {
                tile->runAction(engine::TintTo::create(1.0f, 255, 100, 100));
            }
        }
    }
    dzArenaServices::get().playEvent("event:/Traps/lightning/shoot");
}

void dzTrapCarrierLightning::showBeam(int32_t reach)
{
    // On the top rail, a reach of 160 gives (544 - 160 - 64) / 32 = 10. A far top target, with
    // reach -96, gives 18. Tags above n are hidden.
    const int32_t n = ((isBottom == 1 ? reach : 544 - reach) - 64) / kCellSize;
    for (engine::Node* child : getChildren()) {
        auto* segment = dynamic_cast<engine::Sprite*>(child);
        const int32_t t = child->getTag();
        if (!segment || t < 0 || t >= kSegments) {
            continue;
        }
        // The start piece shows even when the target is too near the rail for a beam.
        segment->setVisible(t == 0 || t <= n);
        // Segments below n get the middle frame and segment n gets the end piece. If n is at least
        // kSegments, no end piece is shown.
        if (t >= 1 && t < n) {
            segment->setSpriteFrame(findFrame("TVL_Lightning_mid.png"));
        } else if (t >= 1 && t == n) {
            segment->setSpriteFrame(findFrame("TVL_lightning_end.png"));
        }
    }
}

// Callers check grid() before calling, because cells is used here without a null test.
void dzTrapCarrierLightning::destroyCell(int32_t cell)
{
    gbxGrid* cells = grid();
    cells->setCellValue(kDestroyedValue, cell);
    if (engine::Sprite* tile = tileOf(cells, cell)) {
        tile->setColor(engine::Color3B(255, 255, 255));
    }
}

void dzTrapCarrierLightning::onRecoverPhase()
{
    stopAllActions();
    if (engine::SpriteFrame* frame = findFrame(kBodyFrame)) {
        setSpriteFrame(frame);
    }
    // Only a near target is destroyed; a far target just ends the beam.
    if (!farTarget && targetCell >= 0 && grid()) {
        if (entityWorld && entityWorld->startShake) {
            entityWorld->startShake(0.8f, 20);
        }
        if (entityWorld && entityWorld->flashScreen) {
            entityWorld->flashScreen(0.001f, engine::Color3B(255, 255, 255));
        }
        dzArenaServices::get().playEvent("event:/Traps/lightning/destroy");
        const int32_t neighbour = neighbourOf(targetCell);
        if (neighbour >= 0) {
            destroyCell(neighbour);
            // The target was recorded when it was chosen; the neighbour is recorded here so onExit
            // restores it too.
            struckCells.push_back(neighbour);
        }
        destroyCell(targetCell);
    }
    for (engine::Node* child : getChildren()) {
        if (child->getTag() >= 0 && child->getTag() < kSegments) {
            child->setVisible(false);
        }
    }
    // Every recover ends with a new target already chosen.
    chooseTarget();
}

bool dzTrapCarrierLightning::overlaps(dzSpriteEntity* other)
{
    if (phase != kDzCarrierAttack || !other || !other->body) {
        return false;
    }
    const engine::Vec2 start = getPosition();
    engine::Vec2 end = targetPosition;
    if (farTarget) {
        // A far beam runs straight to the screen edge, y 640 on the bottom rail or 0 on the top,
        // at the target's x.
        end = engine::Vec2(targetPosition.x, isBottom == 1 ? 640.0f : 0.0f);
    }
    const engine::Vec2 along = end - start;
    const float length = start.getDistance(end);
    // For a zero length the direction is zero, and only the start point is tested.
    const engine::Vec2 direction = length > 0.0f ? along * (1.0f / length) : engine::Vec2();
    const gbxAABB& box = other->body->box;
    // Points are sampled along the beam every kHitStep from the carrier. A hit is any sample
    // inside the player's box.
    for (float d = 0.0f; d <= length; d += kHitStep) {
        const engine::Vec2 point = start + direction * d;
        if (std::fabs(point.x - box.centre.x) <= box.halfSize.x
            && std::fabs(point.y - box.centre.y) <= box.halfSize.y) {
            return true;
        }
    }
    return false;
}
