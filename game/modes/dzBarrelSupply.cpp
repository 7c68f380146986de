/*
 * Keeps barrels on the owner's platforms. setUpBarrels takes the owner's inner solid cells and
 * hooks the barrel manipulator's reposition and hide events. spawnBarrel picks a free cell away
 * from the first player and places a barrel at once or after a delay, and freeBarrelCell releases
 * a cell when the owner hears a barrel was removed. occupiedCells is the shared state: it gains a
 * cell when a barrel is placed or scheduled and loses it on removal or reposition, so
 * chooseSpawnCell can skip taken cells.
 */
#include "game/modes/dzBarrelSupply.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/ScaleTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/pickups/dzBarrel.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzFrameSprite.h"
#include "game/modes/dzGmBaseManager.h"

namespace {

constexpr int32_t kBarrelZ = 2;
// Tag handed to playAnimation for the dissolve cloud's animation.
constexpr int kOneShotTag = 1;

engine::EventDispatcher* dispatcher()
{
    return engine::Director::getInstance()->getEventDispatcher();
}

} // namespace

dzBarrelSupply::dzBarrelSupply(dzGmBaseManager* owner, dzPickupDelegate* delegate)
    : _owner(owner)
    , _delegate(delegate)
{
}

dzBarrelSupply::~dzBarrelSupply()
{
    removeListeners();
    // Pickups can outlive the round's manager: they must not report to it,
    // nor call back into it when a waiting one appears.
    _owner->forgetPickups(_delegate);
}

void dzBarrelSupply::removeListeners()
{
    // Iterates over pointers to the members so each can be nulled after removal, which makes a
    // second call do nothing.
    for (engine::EventListenerCustom** listener : { &repositionListener, &hideListener }) {
        if (*listener) {
            dispatcher()->removeEventListener(*listener);
            *listener = nullptr;
        }
    }
}

// May run again for a new round: it drops the beam pointer and earlier listeners before adding
// fresh ones. occupiedCells is not cleared here.
void dzBarrelSupply::setUpBarrels()
{
    // Barrels never stand in the edge columns, where the arena wraps.
    candidateCells = _owner->getInnerSolidCells();
    beam = nullptr;
    removeListeners();
    // Both lambdas capture this, which is why the destructor must remove the listeners.
    repositionListener = engine::EventListenerCustom::create("event_cart_barrelmanipulator_reposition_barrel",
        [this](engine::EventCustom*) { onBarrelReposition(); });
    dispatcher()->addEventListenerWithFixedPriority(repositionListener, -1);
    hideListener = engine::EventListenerCustom::create(
        "event_cart_barrelmanipulator_hide_barrel", [this](engine::EventCustom*) { onBarrelHide(); });
    dispatcher()->addEventListenerWithFixedPriority(hideListener, -1);
}

void dzBarrelSupply::freeBarrelCell(const dzPickup* pickup)
{
    // Only barrels carry a cell; erasing a cell the set lacks does nothing.
    if (pickup && pickup->type == kDzPickupBarrel) {
        occupiedCells.erase(static_cast<const dzBarrel*>(pickup)->cell);
    }
}

int dzBarrelSupply::chooseBarrelCell()
{
    const std::vector<gbxPlayer*>* players = _owner->players;
    std::vector<engine::Vec2> avoid;
    // Only the first player is avoided; no players, or a null first player, leaves the list empty.
    if (players && !players->empty() && players->front()) {
        avoid.push_back(players->front()->getPosition());
    }
    // barrelMinDistance and barrelsGolden are virtual, so the arcade widens the distance while its
    // barrels card is worn.
    return _owner->chooseSpawnCell(avoid, candidateCells, &occupiedCells, barrelMinDistance());
}

void dzBarrelSupply::spawnBarrel(float delay)
{
    const int cell = chooseBarrelCell();
    if (cell < 0) {
        engine::logMessage("barrels: no cell for a barrel among %zu candidates", candidateCells.size());
        return;
    }
    dzBarrel* barrel
        = dzBarrel::create(_owner->physicsWorld, _owner->getCellPosition(cell, engine::Vec2(0.0f, 1.0f)));
    if (!barrel) {
        engine::logMessage("barrels: the barrel for cell %d cannot be made", cell);
        return;
    }
    barrel->cell = cell;
    // Reports go to the delegate given at construction; the arcade passes itself as both owner and
    // delegate.
    barrel->delegate = _delegate;
    if (barrelsGolden()) {
        barrel->setGolden(true);
    }
    dzEntityWorld* entityWorld = _owner->entityWorld;
    // The beam is made lazily once per set-up, since setUpBarrels resets it.
    if (!beam) {
        beam = _owner->makeBeam();
    }
    // Immediate case: the cell is marked only when addPickupNow succeeds. On failure nothing is
    // placed and the cell stays free.
    if (delay == 0.0f) {
        if (_owner->addPickupNow(barrel, kBarrelZ)) {
            occupiedCells.insert(cell);
            showBarrelAppear(barrel);
        }
        return;
    }
    // Delayed case: the cell is reserved at once so another spawn during the delay cannot choose
    // it. Without an entity world nothing is scheduled.
    if (entityWorld) {
        occupiedCells.insert(cell);
        entityWorld->pickupsController.spawnAfterDelay(
            barrel, delay, [this](engine::Node* node) { showBarrelAppear(static_cast<dzBarrel*>(node)); });
    }
}

void dzBarrelSupply::showBarrelAppear(dzBarrel* barrel)
{
    dzArenaServices::get().playEvent("event:/Other/barrel/spawn");
    if (barrel) {
        dzGmBaseManager::flashBeam(beam, barrel->getPosition());
    }
}

// Each barrel chooses its new cell while its old cell is still marked, so it moves to a different
// cell. When no cell qualifies, that barrel stays where it is.
void dzBarrelSupply::onBarrelReposition()
{
    dzEntityWorld* entityWorld = _owner->entityWorld;
    if (!entityWorld) {
        return;
    }
    for (dzPickup* pickup : entityWorld->pickupsController.getBarrels()) {
        auto* barrel = static_cast<dzBarrel*>(pickup);
        const int cell = chooseBarrelCell();
        if (cell < 0) {
            continue;
        }
        occupiedCells.erase(barrel->cell);
        occupiedCells.insert(cell);
        barrel->setPosition(_owner->getCellPosition(cell, engine::Vec2(0.0f, 1.0f)));
        barrel->cell = cell;
        // Stops running actions, such as those of a hide, and shows the barrel again.
        barrel->stopAllActions();
        barrel->setVisible(true);
    }
}

// Barrels stay live and keep their cells; only visibility changes, with a cloud over each spot.
void dzBarrelSupply::onBarrelHide()
{
    dzEntityWorld* entityWorld = _owner->entityWorld;
    if (!entityWorld) {
        return;
    }
    for (dzPickup* barrel : entityWorld->pickupsController.getBarrels()) {
        barrel->stopAllActions();
        barrel->setVisible(false);
        showDissolveCloud(barrel->getPosition());
    }
}

void dzBarrelSupply::showDissolveCloud(const engine::Vec2& position)
{
    dzEntityWorld* entityWorld = _owner->entityWorld;
    // Without an entity world or a pickups layer no cloud is drawn.
    engine::Node* layer = entityWorld ? entityWorld->pickupsController.layer : nullptr;
    if (!layer) {
        return;
    }
    // dzFrameSprite falls back to an empty sprite when the frame is missing, so the calls below
    // still get a node.
    engine::Sprite* cloud = dzFrameSprite("TVL_barrelmanipulator_dissolvecloud_01.png");
    cloud->setScale(2.0f);
    cloud->setPosition(position);
    layer->addChild(cloud);
    dzArenaServices::get().playAnimation(
        cloud, "TVL_barrelmanipulator_dissolvecloud", false, kOneShotTag, true, 0.0f);
}
