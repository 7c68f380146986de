/*
 * Sets up the arena for grid tests in a fixed order: resources first, so the nine explosion frames
 * can be taken from the sprite frame cache, then a recording animation service, a listener for the
 * cell destroyed event, and finally the grid on the arena layer and entity world. Tests read back
 * what happened through played and destroyed. TearDown undoes this in reverse, dropping the
 * listener and the grid before the base fixture tears the arena down. rowRun builds indexes as row
 * * 30 + col, matching the grid's 30 columns.
 */
#pragma once

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/arena/grid/dzGrid.h"
#include "game/arena/grid/dzGridCell.h"
#include "tests/game/arena/ArenaResourceTest.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvtest {

// The arena fixture with the game's in-game sheet loaded, the explosion
// animation registered, a 30 x 20 platform grid of 32-point cells on the
// arena layer, and records of the animations played and the cells
// destroyed.
class GridTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        useInGameResources();
        registerExplosion();
        // Records every sprite and animation name, and when asked to remove the sprite afterwards
        // does it at once, so the effect of a finished animation shows up without waiting for it
        // to run.
        dzArenaServices::get().playAnimation
            = [this](engine::Sprite* sprite, const std::string& name, bool, int, bool removeWhenDone, float) {
                  played.push_back({ sprite, name });
                  if (removeWhenDone) {
                      sprite->removeFromParent();
                  }
                  return true;
              };
        destroyedListener = engine::EventListenerCustom::create(
            "event_grid_cell_destroyed", [this](engine::EventCustom* event) {
                // The event's user data is the destroyed cell, so only its index is kept.
                destroyed.push_back(static_cast<dzGridCell*>(event->getUserData())->index);
            });
        dispatcher()->addEventListenerWithFixedPriority(destroyedListener, 1);
        grid = std::make_unique<dzGrid>();
        grid->layer = layer;
        grid->entityWorld = entityWorld.get();
        // 960 / 32 gives 30 columns and 640 / 32 gives 20 rows, so 600 cells with indexes 0 to
        // 599.
        grid->init(32, 32, 960, 640, 0, 0);
    }

    void TearDown() override
    {
        // The listener captures this fixture, so it is removed before anything else is torn down.
        dispatcher()->removeEventListener(destroyedListener);
        grid.reset();
        // Resets the file search paths so later fixtures start without the in-game resources.
        engine::FileUtils::getInstance()->setSearchPaths({});
        ArenaTest::TearDown();
    }

    static engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

    // Platform cells (value 3) at the indexes.
    void setPlatforms(const std::vector<int32_t>& indexes) { grid->setCellsFromLevel({ { 3, indexes } }); }

    // Indexes col0 .. col1 of a row.
    static std::vector<int32_t> rowRun(int32_t row, int32_t col0, int32_t col1)
    {
        std::vector<int32_t> indexes;
        for (int32_t col = col0; col <= col1; ++col) {
            // Gives an empty list when col1 is less than col0; row 2, cols 5 to 6 gives 65 and 66.
            indexes.push_back(row * 30 + col);
        }
        return indexes;
    }

    // How often the animation was played, on any sprite.
    int plays(const std::string& name) const
    {
        int count = 0;
        for (const auto& [sprite, played_name] : played) {
            count += played_name == name ? 1 : 0;
        }
        return count;
    }

    // Runs frames of 1/60 s for the given time.
    void run(float seconds)
    {
        // The truncated frame count plus one: 0.07 s is 4.2, so 5 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) + 1; ++i) {
            frame();
        }
    }

    std::unique_ptr<dzGrid> grid;
    std::vector<std::pair<engine::Sprite*, std::string>> played;
    std::vector<int32_t> destroyed;
    engine::EventListenerCustom* destroyedListener = nullptr;

private:
    // Must run after useInGameResources, since the frames 001 to 009 are looked up in the loaded
    // sheet.
    static void registerExplosion()
    {
        engine::Animation* animation = engine::Animation::create();
        for (int i = 1; i <= 9; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "TVL_platform_explosion_%03d.png", i);
            animation->addSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
        }
        engine::AnimationCache::getInstance()->addAnimation(animation, "TVL_platform_explode");
    }
};

} // namespace tvtest
