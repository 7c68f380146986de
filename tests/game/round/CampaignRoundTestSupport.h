#pragma once

#include "engine/foundation/io/FileUtils.h"
#include "game/app/settings/dzSettingsFile_Steam.h"
#include "game/modes/dzGmChallengeManager.h"
#include "tests/game/round/SceneTestSupport.h"

#include <json/value.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tvtest {

// Campaign challenges of the first arena from the shipped challenge table,
// played by the game's own managers in the game's scene.
class CampaignRoundTest : public SceneTest {
protected:
    // Challenge number (1 to 10) of the first arena on stage, its manager of
    // the expected kind in `manager`; null (with a failure) when either is
    // missing.
    template <typename Manager>
    dzGameScene* startChallenge(uint16_t number, Manager*& manager, bool skipIntro = true)
    {
        manager = nullptr;
        dzGameModeTable::reset();
        engine::FileUtils::getInstance()->setSearchPaths(
            { std::string(TOVSHOLT_RESOURCES_DIR) + "/balancing/" });
        dzGmChallengeManager::loadChallenges();
        engine::FileUtils::getInstance()->setSearchPaths({});
        const dzGameSetup* setup = dzGmChallengeManager::getChallengeSetup(0, number);
        if (!setup) {
            ADD_FAILURE() << "no challenge " << number << " in the table";
            return nullptr;
        }
        dzGameScene* scene = startRound(*setup, skipIntro);
        manager = scene ? dynamic_cast<Manager*>(scene->modeManager) : nullptr;
        EXPECT_NE(manager, nullptr) << "challenge " << number << " runs another manager";
        return manager ? scene : nullptr;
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
