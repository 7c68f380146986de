#include "game/arena/traps/dzTrapsController.h"

#include "engine/foundation/Log.h"
#include "game/arena/traps/dzTrap.h"

dzTrapsController::~dzTrapsController()
{
    clear();
}

engine::Node* dzTrapsController::addTrapObject(engine::Node* node, int32_t z)
{
    if (!node) {
        return nullptr;
    }
    if (!layer) {
        engine::logMessage(
            "dzTrapsController::addTrapObject: not bound; node tagged %d not added", node->getTag());
        return nullptr;
    }
    if (auto* entity = dynamic_cast<dzSpriteEntity*>(node)) {
        entity->setWorld(world);
        entity->setEntityWorld(entityWorld);
    }
    layer->addChild(node, z);
    return node;
}

void dzTrapsController::trackTrapObject(engine::Node* node)
{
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
