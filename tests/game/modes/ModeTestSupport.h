#pragma once

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/io/FileUtils.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzRandom.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/background/dzBackground.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/modes/dzGameModeManagerDelegate.h"
#include "game/modes/dzRoundStateSource.h"
#include "game/traps/dzRailManager.h"
#include "tests/game/app/data/DataTestSupport.h"
#include "tests/game/arena/ArenaResourceTest.h"
#include "tests/game/arena/ArenaTestSupport.h"
#include "tests/support/TempDir.h"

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

// The round's scene as a manager sees it: a node (the HUD's parent) with a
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

// A manager's world: a 30 x 20 grid of 32-point cells with the in-game sheet
// and the generated resources: a floor on row 1 and two ledges on row 8, a
// node scene, a rail manager and a recording delegate. Sounds and the events
// a test listens to go to one log in the order they happen ("sound:<path>",
// "event:<name>"). Tests add their players and managers.
class ModeTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        useInGameResources({ std::string(TOVSHOLT_RESOURCES_DIR) + "/balancing/", folder.str() });
        dzStats::resetInstance(false);
        dzRandom::seed(7);
        currentGameSetup.arena = 0;
        dzArenaServices::get().playEvent = [this](const std::string& path) {
            log.push_back("sound:" + path);
            return -1;
        };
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

    // Writes the configuration text as the game ships it (scrambled); its name.
    std::string writeConfig(const std::string& name, const std::string& json)
    {
        folder.write(name, scrambleWithDataKey(json));
        return name;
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

    // Lets every pickup waiting for its delay appear.
    void spawnPending()
    {
        for (auto& spawn : entityWorld->pickupsController.pendingSpawns) {
            spawn.delay = -1.0f;
        }
        step();
    }

    TempDir folder;
    gbxGrid grid;
    ArcadeRoundScene* roundScene = nullptr;
    dzRailManager rails;
    RecordingModeDelegate modeDelegate;
    std::vector<std::string> log;
    std::vector<engine::EventListenerCustom*> listeners;
};

} // namespace tvtest
