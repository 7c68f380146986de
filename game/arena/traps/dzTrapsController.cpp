/*
 * Holds the trap objects of a round. addTrapObject puts nodes on the bound layer and, for sprite
 * entities, links them to the controller's world and entity world. Carriers from the static
 * factory and nodes passed to trackTrapObject join pendingObjects. dismissAll sends carriers away
 * and removes the other listed traps, except lasers. clear unbinds the controller and removes
 * every listed trap from its parent.
 */
#include "game/arena/traps/dzTrapsController.h"

#include "engine/foundation/Log.h"
#include "game/arena/traps/dzTrap.h"

// Static hooks, empty until assigned; spawnCarrier returns null while the factory is empty.
dzTrapsController::CarrierFactory dzTrapsController::carrierFactory;
dzTrapsController::RocketLauncher dzTrapsController::rocketLauncher;
dzTrapsController::LaserMaker dzTrapsController::laserMaker;

dzTrapsController::~dzTrapsController()
{
    clear();
}

engine::Node* dzTrapsController::addTrapObject(engine::Node* node, int32_t z)
{
    if (!node) {
        return nullptr;
    }
    // When unbound, the node is logged and left unadded, and null is returned.
    if (!layer) {
        engine::logMessage(
            "dzTrapsController::addTrapObject: not bound; node tagged %d not added", node->getTag());
        return nullptr;
    }
    // Only sprite entities get world links; any other node is just added to the layer.
    if (auto* entity = dynamic_cast<dzSpriteEntity*>(node)) {
        entity->setWorld(world);
        entity->setEntityWorld(entityWorld);
    }
    layer->addChild(node, z);
    return node;
}

dzTrap* dzTrapsController::spawnCarrier(const dzCarrierSpawnInfo* info)
{
    if (!info || !carrierFactory) {
        return nullptr;
    }
    if (!layer) {
        engine::logMessage("dzTrapsController::spawnCarrier: not bound; no carrier spawned");
        return nullptr;
    }
    dzTrap* carrier = carrierFactory(*info);
    if (!carrier) {
        return nullptr;
    }
    // The carrier joins pendingObjects, not liveObjects.
    addTrapObject(carrier, kCarrierZ);
    pendingObjects.push_back(carrier);
    return carrier;
}

void dzTrapsController::dismissAll()
{
    for (const std::vector<dzTrap*>* list : { &liveObjects, &pendingObjects }) {
        for (dzTrap* trap : *list) {
            // Non-carriers tagged as lasers stay, so a cyclops laser outlives a dismissal.
            if (trap->kind == kDzEntityKindTrapCarrier) {
                trap->startLeaving();
            } else if (trap->getTag() != kDzTrapTypeLaser) {
                trap->setRemoved(true);
            }
        }
    }
}

void dzTrapsController::trackTrapObject(engine::Node* node)
{
    // A node without a parent is ignored without any log line.
    if (!node || !node->getParent()) {
        return;
    }
    auto* trap = dynamic_cast<dzTrap*>(node);
    if (!trap) {
        engine::logMessage(
            "dzTrapsController::trackTrapObject: node tagged %d is no trap; not tracked", node->getTag());
        return;
    }
    pendingObjects.push_back(trap);
}

void dzTrapsController::clear()
{
    // layer and world are cleared first, so a later addTrapObject or spawnCarrier logs and refuses
    // until the controller is bound again.
    bound = false;
    layer = nullptr;
    world = nullptr;
    for (dzTrap* trap : liveObjects) {
        trap->removeFromParentAndCleanup(true);
    }
    for (dzTrap* trap : pendingObjects) {
        trap->removeFromParentAndCleanup(true);
    }
    liveObjects.clear();
    pendingObjects.clear();
}
