/*
 * Implements the obstacle dropper, which holds at most one falling block in heldObject and rides
 * its rail towards a target it picks for itself. onEnter loads a block before the base carrier
 * enters. Each update carries the held block 60 points below the dropper. Each idle phase loads
 * the next block and picks a new target column at random.
 */
#include "game/traps/obstacles/dzTrapCarrierObstacleDropper.h"

#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/traps/obstacles/dzTrapPojectileObstacle.h"

dzTrapCarrierObstacleDropper* dzTrapCarrierObstacleDropper::create(const dzCarrierSpawnInfo* info)
{
    auto* carrier = new dzTrapCarrierObstacleDropper();
    if (!carrier->initWithSpawnInfo(info)) {
        delete carrier;
        return nullptr;
    }
    carrier->autorelease();
    return carrier;
}

bool dzTrapCarrierObstacleDropper::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier("TVL_obstacleDropper_body.png", info)) {
        return false;
    }
    width = 30.0f;
    speed = getParameter("carrierMoveSpeed");
    motion = kDzCarrierFollow;
    setAttackIntervalPhases();
    fixedTarget = true;
    return true;
}

void dzTrapCarrierObstacleDropper::onEnter()
{
    loadObstacle();
    dzTrapCarrier::onEnter();
}

void dzTrapCarrierObstacleDropper::loadObstacle()
{
    if (heldObject || !entityWorld) {
        return;
    }
    dzTrapPojectileObstacle* obstacle
        = dzTrapPojectileObstacle::create(getPosition(), engine::Vec2(0.0f, -1.0f), world);
    if (!obstacle) {
        return;
    }
    // The flag is set from the tag even if adding to the trap layer fails below.
    obstacleFlag = obstacle->getTag() == dzTrapPojectileObstacle::kObstacleTag;
    if (!entityWorld->trapsController.addTrapObject(obstacle, kObstacleZ)) {
        return;
    }
    heldObject = obstacle;
}

void dzTrapCarrierObstacleDropper::update(float dt)
{
    dzTrapCarrier::update(dt);
    if (heldObject) {
        // The offset points down on both rails, as there is no test of the rail.
        heldObject->setPosition(getPosition() - engine::Vec2(0.0f, kHoldDrop));
    }
}

void dzTrapCarrierObstacleDropper::onIdlePhase()
{
    loadObstacle();
    // A draw giving column 7 sets the target x to 32 * 7 = 224; y stays 0.
    const int32_t column = dzArenaServices::get().random() % kColumns;
    targetPosition = engine::Vec2(kColumnWidth * static_cast<float>(column), 0.0f);
}
