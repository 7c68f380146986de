#include "game/arena/dzArenaServices.h"

#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/Sprite.h"

#include <cstdlib>

namespace {

dzArenaServices defaults()
{
    dzArenaServices services;
    services.gameMode = [] { return 0; };
    services.playEvent = [](const std::string&) { return -1; };
    services.triggerCue = [](int32_t, const std::string&) { };
    services.getAnimation = [](const std::string& name) {
        return engine::AnimationCache::getInstance()->getAnimation(name);
    };
    services.playAnimation = [](engine::Sprite* sprite, engine::Animation*, bool, int, bool removeWhenDone) {
        if (removeWhenDone && sprite) {
            sprite->removeFromParent();
        }
        return false;
    };
    services.random = [] { return std::rand(); };
    return services;
}

} // namespace

dzArenaServices& dzArenaServices::get()
{
    static dzArenaServices services = defaults();
    return services;
}

void dzArenaServices::reset()
{
    get() = defaults();
}
