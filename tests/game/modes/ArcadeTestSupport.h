#pragma once

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzRandom.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/background/dzBackground.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/pickups/dzBarrel.h"
#include "game/arena/pickups/dzCoin.h"
#include "game/modes/dzGameModeManagerDelegate.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/modes/dzRoundStateSource.h"
#include "game/traps/dzRailManager.h"
#include "tests/game/app/data/DataTestSupport.h"
#include "tests/game/arena/ArenaTestSupport.h"
#include "tests/support/TempDir.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace tvtest {

// A background that records the audience fills it is given.
class RecordingBackground : public dzBackground {
public:
    static RecordingBackground* create()
    {
        auto* background = new RecordingBackground();
        background->init();
        background->autorelease();
        return background;
    }
    void setAudienceFill(float fill) override { fills.push_back(fill); }
    std::vector<float> fills;
};

// The round's scene as the arcade sees it: a node (the HUD's parent) with a
// state and a background.
class ArcadeRoundScene : public engine::Node, public dzRoundStateSource {
public:
    static ArcadeRoundScene* create()
    {
        auto* scene = new ArcadeRoundScene();
        scene->init();
        scene->background = RecordingBackground::create();
        scene->addChild(scene->background);
        scene->autorelease();
        return scene;
    }
    int32_t getState() const override { return state; }
    dzBackground* getBackground() const override { return background; }
    int32_t state = kDzSceneStateCardSelection;
    RecordingBackground* background = nullptr;
};

struct RecordingModeDelegate : dzGameModeManagerDelegate {
    void gameModeDidFinish(dzGmBaseManager*, bool won) override { finishes.push_back(won); }
    void gameModeDidCollectPickup(dzGmBaseManager*, dzPickup* pickup) override
    {
        collected.push_back(pickup->type);
    }
    std::vector<int32_t> collected;
    std::vector<bool> finishes;
};

// The arcade coin configuration most tests use.
inline const char* const kArcadeConfig = R"({
    "values": {"bronze": 1, "silver": 5, "gold": 10},
    "frictions": {"bronze": 0.6, "silver": 0.5, "gold": 0.4},
    "decayDuration": {"bronze": 5, "silver": 5.5, "gold": 6},
    "rounds": [4, 6, 9, 12, 15]
})";

// A round for a game-mode manager: a 30 x 20 grid of 32-point cells with the
// in-game sheet and the shipped data: a floor on row 1 and two ledges on row
// 8, one player standing in the middle at (480, 300), a node scene, a rail
// manager and a recording delegate. Sounds and the round's events go to one
// log in the order they happen ("sound:<path>", "event:<name>"). Data files
// the test writes into its folder are found by name.
class ModeManagerTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({ std::string(TOVSHOLT_RESOURCES_DIR) + "/",
            std::string(TOVSHOLT_RESOURCES_DIR) + "/balancing/", folder.str() });
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "spritesheets/ingame/TVL_ingame.plist");
        dzStats::resetInstance(false);
        dzRandom::seed(7);
        currentGameSetup.arena = 0;
        dzArenaServices::get().playEvent = [this](const std::string& path) {
            log.push_back("sound:" + path);
            return -1;
        };
        for (const char* name : { "cardmanager_card_activated", "cardmanager_card_deactivated",
                 "event_new_round", "event_barrel_grabbed" }) {
            listen(name);
        }
        grid.init(32, 32, 960, 640, 0, 0);
        std::vector<int32_t> cells(600, 0);
        for (int column = 0; column < 30; ++column) {
            cells[30 + column] = kGbxCellSolid;
        }
        for (int column : { 3, 4, 5, 6, 7, 22, 23, 24, 25, 26 }) {
            cells[8 * 30 + column] = kGbxCellSolid;
        }
        grid.setCells(cells.data());
        world.grid = &grid;
        player = addPlayer(0, 480, 300);
        roundScene = ArcadeRoundScene::create();
        _scene->addChild(roundScene);
    }

    void TearDown() override
    {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (engine::EventListenerCustom* listener : listeners) {
            dispatcher->removeEventListener(listener);
        }
        engine::FileUtils::getInstance()->setSearchPaths({});
        ArenaTest::TearDown();
    }

    void listen(const char* name)
    {
        engine::EventListenerCustom* listener = engine::EventListenerCustom::create(
            name, [this, name](engine::EventCustom*) { log.push_back(std::string("event:") + name); });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 5);
        listeners.push_back(listener);
    }

    // The log entries that start with the prefix, in order.
    std::vector<std::string> logged(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& entry : log) {
            if (entry.rfind(prefix, 0) == 0) {
                found.push_back(entry);
            }
        }
        return found;
    }

    // Live and new pickups of a type, removed ones left out.
    std::vector<dzPickup*> pickupsOfType(int32_t type) const
    {
        std::vector<dzPickup*> found;
        const dzPickupsController& controller = entityWorld->pickupsController;
        for (const auto* list : { &controller.pickups, &controller.newPickups }) {
            for (dzPickup* pickup : *list) {
                if (pickup->type == type && !pickup->removed) {
                    found.push_back(pickup);
                }
            }
        }
        return found;
    }

    // The barrels that stand (or wait to appear), not broken ones.
    std::vector<dzBarrel*> standingBarrels() const
    {
        std::vector<dzBarrel*> found;
        for (dzPickup* pickup : pickupsOfType(kDzPickupBarrel)) {
            if (!static_cast<dzBarrel*>(pickup)->exploded) {
                found.push_back(static_cast<dzBarrel*>(pickup));
            }
        }
        return found;
    }

    int coinValue() const
    {
        int total = 0;
        for (dzPickup* coin : pickupsOfType(kDzPickupCoin)) {
            total += static_cast<dzCoin*>(coin)->value;
        }
        return total;
    }

    // The player grabs one standing barrel (the first) of the manager, as a
    // touch would.
    dzBarrel* grabBarrelOf(dzPickupDelegate* owner)
    {
        std::vector<dzBarrel*> barrels = standingBarrels();
        if (barrels.empty()) {
            ADD_FAILURE() << "no barrel to grab";
            return nullptr;
        }
        owner->pickupCollected(barrels.front(), player);
        return barrels.front();
    }

    // Lets every barrel waiting for its delay appear.
    void spawnPending()
    {
        for (auto& spawn : entityWorld->pickupsController.pendingSpawns) {
            spawn.delay = -1.0f;
        }
        step();
    }

    TempDir folder;
    gbxGrid grid;
    gbxPlayer* player = nullptr;
    ArcadeRoundScene* roundScene = nullptr;
    dzRailManager rails;
    RecordingModeDelegate modeDelegate;
    std::vector<std::string> log;
    std::vector<engine::EventListenerCustom*> listeners;
};

// An arcade manager set up in the round on the arcade coin configuration.
class ArcadeTest : public ModeManagerTest {
protected:
    void SetUp() override
    {
        ModeManagerTest::SetUp();
        setUpManager(kArcadeConfig);
    }

    void TearDown() override
    {
        delete manager;
        manager = nullptr;
        ModeManagerTest::TearDown();
    }

    // A new manager on the configuration text (scrambled as the game ships it).
    void setUpManager(const std::string& configJson)
    {
        delete manager;
        folder.write("arcade_test.dat", scrambleWithDataKey(configJson));
        manager = new dzGmArcadeManager();
        manager->scene = roundScene;
        ASSERT_TRUE(manager->setupFromFile(&world, entityWorld.get(), &players, "arcade_test.dat"));
        manager->delegate = &modeDelegate;
        manager->railManager = &rails;
    }

    dzBarrel* grabBarrel() { return grabBarrelOf(manager); }

    dzGmArcadeManager* manager = nullptr;
};

// Challenge challengeNum of the first arena, played by a challenge manager of
// that kind in the round, with its delegate and the rails; the end-of-round
// events "event_dimiss_all_cards" and "event_flash_grid_lights" are logged too.
template <typename Manager, int challengeNum> class ChallengeManagerTest : public ModeManagerTest {
protected:
    void SetUp() override
    {
        ModeManagerTest::SetUp();
        listen("event_dimiss_all_cards");
        listen("event_flash_grid_lights");
        currentGameSetup.params["challengeId"] = engine::Value(challengeNum);
        currentGameSetup.params["challengeNum"] = engine::Value(challengeNum);
    }

    void TearDown() override
    {
        delete manager;
        manager = nullptr;
        currentGameSetup = dzGameSetup();
        ModeManagerTest::TearDown();
    }

    // A new manager on the configuration text (none written when it is
    // empty); false when its set-up refuses it.
    bool setUpManager(const std::string& configJson, const std::string& file = "challenge_test.dat")
    {
        delete manager;
        if (!configJson.empty()) {
            folder.write(file, scrambleWithDataKey(configJson));
        }
        manager = new Manager();
        manager->scene = roundScene;
        const bool ok = manager->setupFromFile(&world, entityWorld.get(), &players, file);
        manager->delegate = &modeDelegate;
        manager->railManager = &rails;
        return ok;
    }

    Manager* manager = nullptr;
};

} // namespace tvtest
