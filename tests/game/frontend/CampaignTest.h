#pragma once

#include "engine/scenegraph/Node.h"
#include "game/app/dzGameSetup.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/modes/dzGmChallengeManager.h"
#include "game/round/dzGameScene.h"
#include "game/ui/dzMenuSceneController.h"
#include "platform/steam/Storefront.h"
#include "tests/game/frontend/FrontEndTest.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace tvtest {

// The campaign's screens over a fresh storefront with an empty "save.sav" and
// "defaults.sav", the challenge table loaded from the generated balancing
// data, the round's services installed and a screen stack on the test scene.
class CampaignTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        engine::FileUtils::getInstance()->setSearchPaths({ files.str(), std::string(TOVSHOLT_RESOURCES_DIR),
            std::string(TOVSHOLT_RESOURCES_DIR) + "balancing/" });
        ASSERT_TRUE(steam::Storefront::init(store.str()));
        freshSave();
        dzGmChallengeManager::loadChallenges();
        dzGameScene::installServices();
        saved = currentGameSetup;
        withScreenStack();
    }
    void TearDown() override
    {
        controller.clear();
        currentGameSetup = saved;
        FrontEndTest::TearDown();
        dzSettingsManager::resetInstance();
        steam::Storefront::shutdown();
    }

    // Empty settings files (nothing is saved to the store meanwhile).
    static void freshSave()
    {
        dzSettingsManager::resetInstance();
        dzSettingsManager::getInstance()->addFile("save.sav", nullptr, true);
        dzSettingsManager::getInstance()->addFile("defaults.sav", nullptr, false);
    }
    // Campaign challenges n (1 to 30) marked won in "save.sav".
    static void complete(std::initializer_list<int> numbers)
    {
        for (int n : numbers) {
            dzGmChallengeManager::markChallengeCompleted(n);
        }
    }
    // Challenge `number` of the arena from the table as the current round.
    static void play(int arena, int number)
    {
        const dzGameSetup copy = *dzGmChallengeManager::getChallengeSetup(arena, static_cast<uint16_t>(number));
        copy.makeCurrent();
    }
    int plays(const std::string& path) const
    {
        const std::vector<std::string> played = audio.played();
        return static_cast<int>(std::count(played.begin(), played.end(), path));
    }

    TempDir store;
    dzGameSetup saved;
};

} // namespace tvtest
