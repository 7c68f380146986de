#include "game/arena/dzArenaServices.h"

#include "engine/scenegraph/Sprite.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzRandom.h"

namespace {

dzArenaServices defaults()
{
    dzArenaServices services;
    services.gameMode = [] { return static_cast<int32_t>(currentGameSetup.gameMode); };
    services.playEvent = [](const std::string&) { return -1; };
    services.stopEvent = [](int32_t) {};
    services.triggerCue = [](int32_t, const std::string&) {};
    services.playAnimation
        = [](engine::Sprite* sprite, const std::string&, bool, int, bool removeWhenDone, float) {
              if (removeWhenDone && sprite) {
                  sprite->removeFromParent();
              }
              return false;
          };
    services.random = [] { return static_cast<int>(dzRandom::next()); };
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
