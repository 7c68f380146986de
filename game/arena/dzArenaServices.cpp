#include "game/arena/dzArenaServices.h"

#include "engine/scenegraph/Sprite.h"

#include <cstdlib>

namespace {

dzArenaServices defaults()
{
    dzArenaServices services;
    services.gameMode = [] { return 0; };
    services.playEvent = [](const std::string&) { return -1; };
    services.triggerCue = [](int32_t, const std::string&) {};
    services.playAnimation
        = [](engine::Sprite* sprite, const std::string&, bool, int, bool removeWhenDone, float) {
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
