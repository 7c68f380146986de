/*
 * Runs the shredder carrier. chooseTarget deals target x values from the rail's shredder cells
 * without repeats, loadBlade makes a blade and holds it, and update keeps a held blade at the
 * muzzle after the carrier moves. Entering and each idle both load a blade and choose a target.
 * The attack hook switches frame, plays the launch animation and releases the blade.
 */
#include "game/traps/shredder/dzTrapCarrierShredder.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/traps/shredder/dzTrapPojectileShredder.h"

namespace {

constexpr const char* kRestFrame = "TVL_shredder_body_shoot_04.png";
constexpr const char* kShootFrame = "TVL_shredder_body_shoot_01.png";
// Every target sits at this y; only its x comes from the rail.
constexpr float kArenaCentreY = 320.0f;

} // namespace

dzTrapCarrierShredder* dzTrapCarrierShredder::create(const dzCarrierSpawnInfo* info)
{
    auto* carrier = new dzTrapCarrierShredder();
    if (!carrier->initWithSpawnInfo(info)) {
        delete carrier;
        return nullptr;
    }
    carrier->autorelease();
    return carrier;
}

bool dzTrapCarrierShredder::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier(kRestFrame, info)) {
        return false;
    }
    width = 30.0f;
    speed = getParameter("carrierMoveSpeed");
    motion = kDzCarrierFollow;
    setAttackIntervalPhases();
    fixedTarget = true;
    if (isBottom == 1) {
        setRotation(180.0f);
    }
    return true;
}

const std::vector<int32_t>* dzTrapCarrierShredder::railPositions() const
{
    if (!entityWorld) {
        return nullptr;
    }
    return isBottom == 1 ? entityWorld->shredderCellsBottom : entityWorld->shredderCellsTop;
}

void dzTrapCarrierShredder::chooseTarget()
{
    // A spent list is refilled from the rail, so every position is used once before any repeats.
    if (remainingPositions.empty()) {
        if (const std::vector<int32_t>* positions = railPositions()) {
            remainingPositions = *positions;
        }
    }
    const gbxGrid* grid = world ? world->grid : nullptr;
    if (remainingPositions.empty() || !grid) {
        // This is logged once per carrier, and the carrier then attacks where it stands.
        if (!reportedNoPositions) {
            engine::logMessage("dzTrapCarrierShredder: no shredder position on the %s rail; firing in place",
                isBottom == 1 ? "bottom" : "top");
            reportedNoPositions = true;
        }
        targetX = getPositionX();
        targetPosition = engine::Vec2(targetX, kArenaCentreY);
        return;
    }
    // Example: positions {5, 9, 14} and a draw of 7 pick index 1, which gives cell 9's centre x,
    // leaving {5, 14}.
    const auto draw = static_cast<unsigned>(dzArenaServices::get().random());
    const size_t pick = draw % remainingPositions.size();
    targetX = grid->getCellCenter(remainingPositions[pick]).x;
    remainingPositions.erase(remainingPositions.begin() + static_cast<std::ptrdiff_t>(pick));
    targetPosition = engine::Vec2(targetX, kArenaCentreY);
}

void dzTrapCarrierShredder::loadBlade()
{
    // A blade already held is kept; without an entity world there is no layer to add one to.
    if (heldObject || !entityWorld) {
        return;
    }
    // Blades fly down from the top rail and up from the bottom one.
    const engine::Vec2 direction(0.0f, isBottom == 1 ? 1.0f : -1.0f);
    dzTrapPojectileShredder* blade = dzTrapPojectileShredder::create(getPosition(), direction, world,
        getParameter("objectInitializeDuration"), getParameter("objectShootSpeed"),
        getParameter("objectRotationSpeed"));
    // If create or add fails, nothing is held, and the next idle tries again.
    if (!blade || !entityWorld->trapsController.addTrapObject(blade, kBladeZ)) {
        return;
    }
    heldObject = blade;
}

void dzTrapCarrierShredder::onEnter()
{
    // The target and blade are ready before the carrier's own enter runs.
    chooseTarget();
    loadBlade();
    dzTrapCarrier::onEnter();
}

void dzTrapCarrierShredder::update(float dt)
{
    // The base step moves the carrier first, so the blade follows this frame's position, 60 points
    // towards the arena.
    dzTrapCarrier::update(dt);
    if (heldObject) {
        heldObject->setPosition(
            getPosition() + engine::Vec2(0.0f, isBottom == 1 ? kMuzzleReach : -kMuzzleReach));
    }
}

void dzTrapCarrierShredder::onWarningPhase()
{
    dzArenaServices::get().playEvent("event:/Traps/shredder/charge");
}

void dzTrapCarrierShredder::onIdlePhase()
{
    loadBlade();
    chooseTarget();
}

void dzTrapCarrierShredder::onAttackPhase()
{
    if (engine::SpriteFrame* frame = findFrame(kShootFrame)) {
        setSpriteFrame(frame);
    }
    if (engine::FiniteTimeAction* launch = dzArenaServices::get().animationAction("TVL_shredder_launch")) {
        // The launch animation starts 0.1 s later, but the blade is released at once.
        runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(kLaunchDelay), launch));
    }
    releaseHeldObject();
}
