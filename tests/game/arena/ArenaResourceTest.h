#pragma once

#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <string>
#include <vector>

namespace tvtest {

// Resources come from the generated Resources folder (and the further search
// paths), with the in-game sheet loaded. Test folders that use it define
// TOVSHOLT_RESOURCES_DIR and depend on the resources target.
inline void useInGameResources(const std::vector<std::string>& moreSearchPaths = {})
{
    std::vector<std::string> paths { std::string(TOVSHOLT_RESOURCES_DIR) + "/" };
    paths.insert(paths.end(), moreSearchPaths.begin(), moreSearchPaths.end());
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("spritesheets/ingame/TVL_ingame.plist");
}

// A drawing test on the generated Resources folder with the in-game sheet
// loaded, as the game has it during a round.
class ArenaResourceTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        useInGameResources();
    }

    void TearDown() override
    {
        engine::FileUtils::getInstance()->setSearchPaths({});
        DrawingTest::TearDown();
    }
};

} // namespace tvtest
