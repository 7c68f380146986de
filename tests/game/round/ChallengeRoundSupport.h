#pragma once

#include "engine/foundation/io/FileUtils.h"
#include "game/app/settings/dzSettingsFile_Steam.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzGmChallengeManager.h"
#include "tests/game/round/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tvtest {

// A challenge of the shipped challenge table played through the game's own
// scene and managers, with what a player does scripted by moving player one.
class ChallengeRoundTest : public SceneTest {
protected:
    // The challenge (arena, number 1 to 10) on stage after the runner's first
    // frame; null when it cannot be started.
    dzGameScene* startChallenge(int arena, uint16_t challengeNum, bool skipIntro = true)
    {
        dzGameModeTable::reset();
        engine::FileUtils::getInstance()->setSearchPaths(
            { std::string(TOVSHOLT_RESOURCES_DIR) + "/balancing/" });
        dzGmChallengeManager::loadChallenges();
        engine::FileUtils::getInstance()->setSearchPaths({});
        const dzGameSetup* setup = dzGmChallengeManager::getChallengeSetup(arena, challengeNum);
        if (!setup) {
            ADD_FAILURE() << "no challenge " << challengeNum << " of arena " << arena << " in the table";
            return nullptr;
        }
        return startRound(*setup, skipIntro);
    }

    // The challenge on stage as startChallenge puts it, its manager of the
    // kind expected in `manager`; null (with a failure) when either is missing.
    template <typename Manager>
    dzGameScene* startChallengeFor(int arena, uint16_t challengeNum, Manager*& manager, bool skipIntro = true)
    {
        dzGameScene* scene = startChallenge(arena, challengeNum, skipIntro);
        manager = managerOf<Manager>(scene);
        return manager ? scene : nullptr;
    }

    // The scene's manager as the kind expected; a failure when it is another.
    template <typename Manager> static Manager* managerOf(dzGameScene* scene)
    {
        auto* manager = scene ? dynamic_cast<Manager*>(scene->modeManager) : nullptr;
        EXPECT_NE(manager, nullptr) << "the challenge runs its own kind's manager";
        return manager;
    }

    // Frame by frame, player one stands at where() (while it has a place)
    // until done() holds; false when it does not within frameLimit frames.
    bool standAt(const std::function<const engine::Node*()>& where, const std::function<bool()>& done,
        int64_t frameLimit = 120)
    {
        for (int64_t i = 0; i < frameLimit; ++i) {
            if (const engine::Node* target = where()) {
                runner->placePlayer(0, target->getPosition());
            }
            runner->runFrames(1);
            if (done()) {
                return true;
            }
        }
        return false;
    }

    bool reachesState(dzGameScene* scene, int32_t state, int64_t frameLimit)
    {
        return runner->runUntil([&] { return scene->getState() == state; }, frameLimit);
    }

    // What "save.sav" holds in the round's storage.
    static Json::Value savedProgress()
    {
        dzSettingsFile_Steam copy;
        copy.load("save.sav", nullptr, true);
        return copy.getRoot();
    }

    std::vector<std::string> soundsPlayed() const
    {
        std::vector<std::string> names;
        for (const RecordedSound& sound : runner->record().sounds) {
            names.push_back(sound.call.name);
        }
        return names;
    }

    bool played(const std::string& name) const
    {
        const std::vector<std::string> sounds = soundsPlayed();
        return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
    }
};

} // namespace tvtest
