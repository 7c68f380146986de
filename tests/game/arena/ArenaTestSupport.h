#pragma once

#include "engine/scenegraph/Node.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/entities/dzSpriteEntity.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/arena/traps/dzTrap.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace tvtest {

constexpr float kArenaStep = 1.0f / 60.0f;

// Gives a new entity a body of width x height (gravity scale 0) and puts it at
// (x, y).
inline void giveBody(dzSpriteEntity* entity, gbxWorld* world, float x, float y, float width, float height)
{
    entity->setWorld(world);
    gbxMovableObject* body = world->acquireBody();
    body->reset(width, height, 0.0f);
    entity->setBody(body);
    entity->setPosition(x, y);
}

// A plain entity that counts its falls out of the arena.
class TestEntity : public dzSpriteEntity {
public:
    static TestEntity* create()
    {
        auto* entity = new TestEntity();
        entity->initWithFrameName("test_missing_frame.png", nullptr);
        entity->autorelease();
        return entity;
    }
    void fellOutOfArena() override
    {
        ++falls;
        dzSpriteEntity::fellOutOfArena();
    }
    int falls = 0;
};

// A trap object of a chosen kind and tag with the referee's hooks set by hand.
class TestTrap : public dzTrap {
public:
    static TestTrap* create(int32_t kind, int32_t tag)
    {
        auto* trap = new TestTrap();
        trap->initWithFrameName("test_missing_frame.png", nullptr);
        trap->kind = kind;
        trap->setTag(tag);
        trap->autorelease();
        return trap;
    }
    float getPushForce() const override { return pushForce; }
    float getSlowFactor() const override { return slowFactor; }
    gbxPlayer* getOwnerPlayer() const override { return owner; }
    float pushForce = 0.0f;
    float slowFactor = 1.0f;
    gbxPlayer* owner = nullptr;
};

class TestPickup : public dzPickup {
public:
    static TestPickup* create(int32_t pickupType)
    {
        auto* pickup = new TestPickup();
        pickup->initWithFrameName("test_missing_frame.png", nullptr);
        pickup->type = pickupType;
        pickup->autorelease();
        return pickup;
    }
};

// Records the delegate calls as "collected", "destroyed", "lost", "removed".
class RecordingDelegate : public dzPickupDelegate {
public:
    void pickupCollected(dzPickup*, dzSpriteEntity* by) override
    {
        calls.push_back("collected");
        collectors.push_back(by);
    }
    void pickupLost(dzPickup*) override { calls.push_back("lost"); }
    void pickupDestroyed(dzPickup*, dzSpriteEntity*) override { calls.push_back("destroyed"); }
    void pickupRemoved(dzPickup*) override { calls.push_back("removed"); }
    void pickupLeftCell(dzPickup*) override { calls.push_back("leftCell"); }
    std::vector<std::string> calls;
    std::vector<dzSpriteEntity*> collectors;
};

// A running scene with an arena layer, a physics world (no grid unless a test
// sets one) and an entity world bound to both, in the game mode chosen.
class ArenaTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        dzArenaServices::reset();
        layer = engine::Node::create();
        _scene->addChild(layer);
        // The scene enters on the first frame.
        frame();
        ASSERT_TRUE(layer->isRunning());
        entityWorld = std::make_unique<dzEntityWorld>();
        bindEntityWorld(0);
    }

    void TearDown() override
    {
        // The lists point into the layer: they go before the scene does.
        entityWorld.reset();
        DrawingTest::TearDown();
        dzArenaServices::reset();
    }

    void bindEntityWorld(int32_t gameMode)
    {
        dzArenaServices::get().gameMode = [gameMode] { return gameMode; };
        entityWorld->init(layer, &world, nullptr);
    }

    gbxPlayer* addPlayer(int32_t index, float x, float y)
    {
        gbxPlayer* player = gbxPlayer::create(&world, index, engine::Vec2(x, y));
        player->setEntityWorld(entityWorld.get());
        layer->addChild(player, 10);
        players.push_back(player);
        return player;
    }

    TestTrap* addTrap(int32_t kind, int32_t tag, float x, float y)
    {
        TestTrap* trap = TestTrap::create(kind, tag);
        giveBody(trap, &world, x, y, 10, 10);
        entityWorld->trapsController.addTrapObject(trap, 44);
        entityWorld->trapsController.trackTrapObject(trap);
        return trap;
    }

    TestPickup* addPickup(int32_t type, float x, float y)
    {
        TestPickup* pickup = TestPickup::create(type);
        giveBody(pickup, &world, x, y, 20, 20);
        pickup->delegate = &delegate;
        entityWorld->pickupsController.spawnAfterDelay(pickup, -1.0f, nullptr);
        return pickup;
    }

    void step() { entityWorld->update(players, kArenaStep); }

    engine::Node* layer = nullptr;
    gbxWorld world;
    std::unique_ptr<dzEntityWorld> entityWorld;
    std::vector<gbxPlayer*> players;
    RecordingDelegate delegate;
};

} // namespace tvtest
