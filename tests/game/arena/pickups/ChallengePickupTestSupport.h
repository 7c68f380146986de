#pragma once

#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/registry/dzAssetRegistration.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <string>
#include <vector>

namespace tvtest {

// The arena with the generated in-game sheet and the game's animations and
// clocks, as a round has them; sounds are recorded by path, with the
// parameters of the ones that carry any ("path pitch=0.5").
class ChallengePickupTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({ std::string(TOVSHOLT_RESOURCES_DIR) + "/" });
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "spritesheets/ingame/TVL_ingame.plist");
        registerGameAnimations();
        dzArenaServices::installGameServices();
        dzArenaServices& services = dzArenaServices::get();
        services.playEvent = [this](const std::string& path) {
            sounds.push_back(path);
            return -1;
        };
        services.playEventAt
            = [this](const std::string& path, const std::vector<dzAudioParameter>& parameters, float) {
                  std::string entry = path;
                  for (const dzAudioParameter& parameter : parameters) {
                      entry += " " + parameter.name + "=" + std::to_string(parameter.value).substr(0, 4);
                  }
                  sounds.push_back(entry);
                  return -1;
              };
    }

    void TearDown() override
    {
        for (engine::Ref* held : heldPickups) {
            held->release();
        }
        heldPickups.clear();
        engine::FileUtils::getInstance()->setSearchPaths({});
        ArenaTest::TearDown();
    }

    // Puts the pickup on stage; it is live from the next step.
    void place(dzPickup* pickup)
    {
        pickup->delegate = &delegate;
        entityWorld->pickupsController.spawnAfterDelay(pickup, -1.0f, nullptr);
    }

    // Keeps the pickup alive until the test ends, so that it can be read after
    // the step that removes it has let it go.
    template <typename T> T* hold(T* pickup)
    {
        pickup->retain();
        heldPickups.push_back(pickup);
        return pickup;
    }

    // n frames of actions, each followed by a fixed step of the entity world.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            frame();
            step();
        }
    }

    bool showsFrame(engine::Sprite* sprite, const std::string& frameName) const
    {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        return frame && sprite->isFrameDisplayed(frame);
    }

    std::vector<std::string> sounds;
    std::vector<engine::Ref*> heldPickups;
};

} // namespace tvtest
