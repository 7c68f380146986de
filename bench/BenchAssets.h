#pragma once

// The game's assets as start-up registers them, for the benchmarks that run
// game code: without them every program and animation the game asks for is
// missing, and the bench measures the fallbacks instead. Needs benchWindow().
#include "engine/foundation/io/FileUtils.h"
#include "game/app/registry/dzAssetRegistration.h"

#include <string>

namespace tvbench {

// Sets the generated resources (and their balancing data) as the search
// paths, then registers the shader programs, the two sheets and the
// animations once per run, as the loading scene does.
inline void registerGameAssets()
{
    const std::string resources = std::string(TOVSHOLT_RESOURCES_DIR) + "/";
    engine::FileUtils::getInstance()->setSearchPaths({ resources, resources + "balancing/" });
    static const bool registered = [] {
        registerShaderPrograms();
        loadSpriteSheets();
        registerGameAnimations();
        return true;
    }();
    (void)registered;
}

} // namespace tvbench
