#pragma once

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/Scene.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/dzGameSetup.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/arena/pickups/dzPickupsController.h"
#include "game/frontend/dzFrontEndBoards.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/modes/dzGmBaseManager.h"
#include "game/round/dzGameModeTable.h"
#include "game/round/dzGameScene.h"
#include "game/round/dzRoundBoards.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/support/RoundRunner.h"
#include "tests/support/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// Rounds of the game's scene through the round runner (stepped clock, fixed
// seed, fresh storefront and settings, the generated resources), with a test
// manager for every mode and the front end's boards.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installTestManagers();
        dzFrontEndBoards::install();
    }

    void TearDown() override
    {
        runner.reset();
        dzGameModeTable::reset();
        dzRoundBoards::clear();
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

    static dzGameSetup setupFor(int arena, kDzGameMode mode, kDzGameSubMode subMode = kDzGameSubModeBalloons)
    {
        dzGameSetup setup;
        setup.set(arena, mode, subMode, "TEST_ROUND", "balancing/TVL_level_1.dat", "balancing/TVL_progression_69.dat",
            "balancing/TVL_config_coin_6.dat");
        return setup;
    }

    // The round of the set-up on stage after the runner's first frame; null
    // when it cannot be built.
    dzGameScene* startRound(const dzGameSetup& setup, bool skipIntro)
    {
        runner.reset();
        runner = std::make_unique<RoundRunner>([skipIntro] { return dzGameScene::createScene(skipIntro); });
        runner->setup = setup;
        runner->seed = 7;
        runner->resourcesDir = TOVSHOLT_RESOURCES_DIR;
        return runner->start() ? roundOnStage() : nullptr;
    }

    dzGameScene* start(kDzGameMode mode, bool skipIntro = true, int arena = 0)
    {
        return startRound(setupFor(arena, mode), skipIntro);
    }

    // The round's layer of the running scene, or null when another scene runs.
    static dzGameScene* roundOnStage()
    {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running || running->getName() != "dzGameScene" || running->getChildren().empty()) {
            return nullptr;
        }
        return static_cast<dzGameScene*>(running->getChildren().front());
    }

    // The box of a node's content in the running round's window, which shows
    // the arena one pixel per point.
    static engine::Rect arenaWindowBox(const engine::Node* node)
    {
        const engine::Rect world = worldBox(node);
        const engine::Node* arena = roundOnStage()->arenaRoot;
        const engine::Vec2 low = arena->convertToNodeSpace(engine::Vec2(world.getMinX(), world.getMinY()));
        const engine::Vec2 high = arena->convertToNodeSpace(engine::Vec2(world.getMaxX(), world.getMaxY()));
        return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    }

    // The window's pixels in a box of it, rows from the bottom.
    static std::vector<Rgba> pixelsIn(const engine::Rect& box)
    {
        std::vector<Rgba> pixels;
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y) {
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
                pixels.push_back(pixelAt(x, y));
            }
        }
        return pixels;
    }

    static engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

    // An arcade round of the first arena whose first barrel, grabbed by
    // player one, has started the rails; null (with a failure) otherwise.
    dzGameScene* startArcadeWithRails()
    {
        dzGameModeTable::reset();
        dzCardCatalogue::getInstance()->loadStates();
        dzGameScene* scene = startRound(setupFor(0, kDzGameModeArcade), true);
        auto* arcade = scene ? dynamic_cast<dzGmArcadeManager*>(scene->modeManager) : nullptr;
        if (!arcade) {
            ADD_FAILURE() << "no arcade round";
            return nullptr;
        }
        dzPickupsController& pickups = scene->entityWorld.pickupsController;
        if (!runner->runUntil([&] { return !pickups.getBarrels().empty(); }, 120)) {
            ADD_FAILURE() << "no barrel";
            return nullptr;
        }
        runner->placePlayer(0, pickups.getBarrels().front()->getPosition());
        if (!runner->runUntil([&] { return arcade->barrelsGrabbed == 1; }, 60)) {
            ADD_FAILURE() << "the first barrel is not grabbed";
            return nullptr;
        }
        return scene;
    }

    // Frames until done() holds (false when it does not within frameLimit),
    // while player one keeps out of the traps' way, high in the arena's
    // corner, and cannot be hurt.
    bool runWithPlayerClear(dzGameScene* scene, const std::function<bool()>& done, int64_t frameLimit)
    {
        gbxPlayer* player = scene->players.front();
        return runner->runUntil(
            [&] {
                runner->placePlayer(0, engine::Vec2(40.0f, 600.0f));
                player->isProtected = true;
                return done();
            },
            frameLimit);
    }

    // The first trap object of kind T in the world's live list, or null.
    template <typename T> static T* firstTrap(dzEntityWorld& world)
    {
        const std::vector<T*> found = liveTraps<T>(world);
        return found.empty() ? nullptr : found.front();
    }

    // The trap objects of kind T in the world's live list.
    template <typename T> static std::vector<T*> liveTraps(dzEntityWorld& world)
    {
        std::vector<T*> found;
        for (dzTrap* trap : world.trapsController.liveObjects) {
            if (auto* object = dynamic_cast<T*>(trap)) {
                found.push_back(object);
            }
        }
        return found;
    }

    void frame() { runner->runFrames(1); }
    void frames(int count) { runner->runFrames(count); }

    static void sendControl(kDzControl control, bool pressed, int32_t player = 0)
    {
        dzInputDispatcher::dispatchControl(control, pressed, player);
    }

    static void send(const char* eventName, void* userData = nullptr)
    {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, userData);
    }

    std::unique_ptr<RoundRunner> runner;
    ManagerRecord managers;
};

// A round fixture whose boards read the English table, loaded from the
// generated resources before the runner takes the search paths over.
template <class Fixture>
class InEnglish : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({ std::string(TOVSHOLT_RESOURCES_DIR) + "/" });
        dzLocalization::getInstance()->setLanguage("en");
    }
    void TearDown() override
    {
        Fixture::TearDown();
        dzLocalization::resetInstance();
    }
};

} // namespace tvtest
