#pragma once

#include "tests/game/arena/ArenaResourceTest.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <string>

namespace tvtest {

// The arena test with the in-game sheet of the generated resources, for
// pickups that show their clocks and frames; sounds are recorded by path.
class PickupResourceTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({ std::string(TOVSHOLT_RESOURCES_DIR) + "/" });
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "spritesheets/ingame/TVL_ingame.plist");
        dzArenaServices::get().playEvent = [this](const std::string& path) {
            sounds.push_back(path);
            return -1;
        };
    }

    void TearDown() override
    {
        engine::FileUtils::getInstance()->setSearchPaths({});
        ArenaTest::TearDown();
    }

    static engine::SpriteFrame* frameNamed(const std::string& name)
    {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    std::vector<std::string> sounds;
};

} // namespace tvtest
