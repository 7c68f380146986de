#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/foundation/io/FileUtils.h"
#include "game/app/dzGameSetup.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/dzFixedStepObserver.h"
#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/arena/pickups/dzPickupsController.h"
#include "game/arena/scene/dzGameModeTable.h"
#include "game/arena/scene/dzGameScene.h"
#include "game/modes/dzGmBaseManager.h"
#include "platform/steam/Storefront.h"
#include "tests/game/arena/ArenaResourceTest.h"
#include "tests/support/TempDir.h"

#include <string>

namespace tvtest {

// What the scene did to the test managers, kept across scenes of one test.
struct ManagerRecord {
    int made = 0;
    int starts = 0;
    int updates = 0;
    int finishes = 0;
    bool setupResult = true;
    // A pickup still had the manager as its delegate when it was deleted.
    bool deletedWhilePickupsHeldIt = false;
};

// A game-mode manager that counts what the scene asks of it.
class TestManager : public dzGmBaseManager, public dzPickupDelegate {
public:
    explicit TestManager(ManagerRecord* log)
        : record(log)
    {
        ++record->made;
    }
    ~TestManager() override
    {
        if (!entityWorld) {
            return;
        }
        const dzPickupsController& pickups = entityWorld->pickupsController;
        auto holds = [this](dzPickup* pickup) { return pickup->delegate == this; };
        for (const auto& pending : pickups.pendingSpawns) {
            record->deletedWhilePickupsHeldIt |= holds(pending.pickup);
        }
        for (dzPickup* pickup : pickups.pickups) {
            record->deletedWhilePickupsHeldIt |= holds(pickup);
        }
    }
    void start() override
    {
        ++record->starts;
        dzGmBaseManager::start();
    }
    void update(float dt) override
    {
        ++record->updates;
        dzGmBaseManager::update(dt);
    }
    void finish(bool won) override
    {
        ++record->finishes;
        dzGmBaseManager::finish(won);
    }

    ManagerRecord* record;
};

// A running director on the generated resources, a storefront in a fresh
// folder, the test managers for every mode and a fixed round seed. start()
// makes a round of the given set-up the running scene.
class SceneTest : public ArenaResourceTest {
protected:
    void SetUp() override
    {
        ArenaResourceTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({ std::string(TOVSHOLT_RESOURCES_DIR) + "/",
            std::string(TOVSHOLT_RESOURCES_DIR) + "/balancing/" });
        ASSERT_TRUE(steam::Storefront::init(folder.str()));
        dzSettingsManager::resetInstance();
        dzStats::resetInstance(false);
        dzArenaServices::reset();
        dzGameScene::seedSource = [] { return 7u; };
        installTestManagers();
    }

    // Every mode gets a test manager, set up through the base init.
    void installTestManagers()
    {
        std::vector<dzGameModeTable::Entry> entries;
        for (int32_t mode = kDzGameModeArcade; mode <= kDzGameModeCoop; ++mode) {
            entries.push_back({ mode, dzGameModeTable::kAnySubMode, [this] { return new TestManager(&managers); },
                [this](dzGmBaseManager& manager, gbxWorld* world, dzEntityWorld* entities,
                    std::vector<gbxPlayer*>* players, const std::string&) {
                    return manager.init(world, entities, players) && managers.setupResult;
                } });
        }
        dzGameModeTable::set(entries);
    }

    void TearDown() override
    {
        // The round leaves the stage and goes with the pool.
        _director->replaceScene(engine::Scene::create());
        frame();
        frame();
        dzFixedStepObserver::set(nullptr);
        dzGameModeTable::reset();
        dzGameScene::seedSource = [] { return 1u; };
        dzStats::resetInstance(false);
        dzSettingsManager::resetInstance();
        steam::Storefront::shutdown();
        dzArenaServices::reset();
        ArenaResourceTest::TearDown();
    }

    static void useSetup(int arena, kDzGameMode mode, kDzGameSubMode subMode = kDzGameSubModeBalloons)
    {
        dzGameSetup setup;
        setup.set(arena, mode, subMode, "TEST_ROUND", "TVL_level_1.dat", "TVL_progression_69.dat",
            "TVL_config_coin_6.dat");
        setup.makeCurrent();
    }

    // The round of the current set-up on stage after one frame; null when it
    // cannot be built.
    dzGameScene* startRound(bool skipIntro)
    {
        engine::Scene* scene = dzGameScene::createScene(skipIntro);
        if (!scene) {
            return nullptr;
        }
        _director->replaceScene(scene);
        frame();
        return static_cast<dzGameScene*>(scene->getChildren().front());
    }

    dzGameScene* start(kDzGameMode mode, bool skipIntro = true, int arena = 0)
    {
        useSetup(arena, mode);
        return startRound(skipIntro);
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    void sendControl(kDzControl control, bool pressed, int32_t player = 0)
    {
        dzControlInput input { control, pressed, player };
        _director->getEventDispatcher()->dispatchCustomEvent(kDzControlEventName, &input);
    }

    void send(const char* eventName, void* userData = nullptr)
    {
        _director->getEventDispatcher()->dispatchCustomEvent(eventName, userData);
    }

    TempDir folder;
    ManagerRecord managers;
};

} // namespace tvtest
