#include "game/arena/dzArenaServices.h"

#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/Animate.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzRandom.h"
#include "game/app/registry/dzAnimationRegistry.h"

namespace {

dzArenaServices defaults()
{
    dzArenaServices services;
    services.gameMode = [] { return static_cast<int32_t>(currentGameSetup.gameMode); };
    services.playEvent = [](const std::string&) { return -1; };
    services.triggerCue = [](int32_t, const std::string&) {};
    services.playAnimation
        = [](engine::Sprite* sprite, const std::string&, bool, int, bool removeWhenDone, float) {
              if (removeWhenDone && sprite) {
                  sprite->removeFromParent();
              }
              return false;
          };
    services.random = [] { return static_cast<int>(dzRandom::next()); };
    services.playEventAt = [](const std::string&, const std::vector<dzAudioParameter>&, float) { return -1; };
    services.playLoop = [](const std::string&) {};
    services.setLoopParameter = [](const std::string&, const dzAudioParameter&) {};
    services.stopLoop = [](const std::string&) {};
    services.animationAction = [](const std::string& name) -> engine::FiniteTimeAction* {
        engine::Animation* animation = dzAnimationRegistry::getInstance()->getAnimation(name);
        return animation ? engine::Animate::create(animation) : nullptr;
    };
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
