#pragma once

#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <string>

namespace tvtest {

// A drawing test on the generated Resources folder with the in-game sheet
// loaded, as the game has it during a round. Test folders that use it define
// TOVSHOLT_RESOURCES_DIR and depend on the resources target.
class ArenaResourceTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({ std::string(TOVSHOLT_RESOURCES_DIR) + "/" });
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "spritesheets/ingame/TVL_ingame.plist");
    }

    void TearDown() override
    {
        engine::FileUtils::getInstance()->setSearchPaths({});
        DrawingTest::TearDown();
    }
};

} // namespace tvtest
