#pragma once

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "game/arena/audience/dzAudience.h"
#include "game/arena/audience/dzAudienceStrip.h"
#include "game/arena/audience/dzSpectator.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxWorld.h"
#include "tests/game/arena/ArenaResourceTest.h"

#include <cmath>
#include <string>
#include <vector>

namespace tvtest {

// The in-game sheet with arena services that record sounds, loops and the
// animations asked for (each pass a 0.4 s wait), and a random source that
// counts up from 0. The game mode is versus unless a test says otherwise.
class AudienceTest : public ArenaResourceTest {
protected:
    struct Sound {
        std::string path;
        std::vector<dzAudioParameter> parameters;
        float depth = 0.0f;
    };

    static constexpr float kPassSeconds = 0.4f;

    void SetUp() override
    {
        ArenaResourceTest::SetUp();
        dzArenaServices::reset();
        dzArenaServices& services = dzArenaServices::get();
        services.random = [this] { return nextRandom++; };
        services.gameMode = [this] { return gameMode; };
        services.playEventAt
            = [this](const std::string& path, const std::vector<dzAudioParameter>& parameters, float depth) {
                  sounds.push_back({ path, parameters, depth });
                  return 0;
              };
        services.playLoop = [this](const std::string& path) { loopCalls.push_back("play " + path); };
        services.stopLoop = [this](const std::string& path) { loopCalls.push_back("stop " + path); };
        services.setLoopParameter = [this](const std::string& path, const dzAudioParameter& parameter) {
            loopCalls.push_back("set " + path + " " + parameter.name);
            loopValues.push_back(parameter.value);
        };
        services.animationAction = [this](const std::string& name) -> engine::FiniteTimeAction* {
            animations.push_back(name);
            return engine::DelayTime::create(kPassSeconds);
        };
        audience = dzAudience::create();
        _scene->addChild(audience);
        // The scene enters on the first frame; only then do actions run.
        frame();
        ASSERT_TRUE(audience->isRunning());
    }

    void TearDown() override
    {
        audience = nullptr;
        ArenaResourceTest::TearDown();
        dzArenaServices::reset();
    }

    static void dispatch(const char* event, void* userData = nullptr)
    {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, userData);
    }

    // Runs the scheduler (actions included) for the time, in 0.1 s steps.
    static void advance(float seconds)
    {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        scheduler->update(0.0f);
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 10.0f)); ++i) {
            scheduler->update(0.1f);
        }
    }

    // How many spectators of the audience play an animation whose name contains the text.
    int playing(const std::string& part) const
    {
        int count = 0;
        for (const dzAudienceStrip* strip : audience->strips) {
            for (const dzSpectator* spectator : strip->spectators) {
                count += spectator->playing >= 0
                        && spectator->animationNames[static_cast<size_t>(spectator->playing)].find(part)
                            != std::string::npos
                    ? 1
                    : 0;
            }
        }
        return count;
    }

    gbxWorld world;
    dzAudience* audience = nullptr;
    int nextRandom = 0;
    int32_t gameMode = 2;
    std::vector<Sound> sounds;
    std::vector<std::string> loopCalls;
    std::vector<float> loopValues;
    std::vector<std::string> animations;
};

} // namespace tvtest
