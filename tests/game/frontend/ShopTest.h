#pragma once

#include "engine/scenegraph/Node.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/app/stats/dzRemoteStats.h"
#include "game/app/stats/dzStats.h"
#include "game/ui/dzMenuSceneController.h"
#include "platform/steam/Storefront.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace tvtest {

// The front end with the card screens' world: a running storefront over a
// fresh folder, "save.sav" and the stats on it (so purchases are saved and
// achievements reach the storefront), a screen stack over a host node, and
// the catalogue's states and the balance put back when the test ends.
class ShopTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        ASSERT_TRUE(steam::Storefront::init(storeFolder.str()));
        dzSettingsManager::resetInstance();
        dzSettingsManager::getInstance()->addFile("save.sav", {}, false);
        dzStats::resetInstance(true)->update(1.0f / 60.0f);
        for (dzCardCatalogueEntry* entry : dzCardCatalogue::getInstance()->getAllEntries()) {
            savedStates.push_back(entry->state);
        }
        withScreenStack();
    }
    void TearDown() override
    {
        controller.clear();
        std::vector<dzCardCatalogueEntry*> entries = dzCardCatalogue::getInstance()->getAllEntries();
        for (std::size_t i = 0; i < entries.size() && i < savedStates.size(); ++i) {
            entries[i]->state = savedStates[i];
        }
        dzStats::resetInstance(false);
        dzSettingsManager::resetInstance();
        steam::Storefront::shutdown();
        FrontEndTest::TearDown();
    }

    static std::vector<dzCardCatalogueEntry*> entries() { return dzCardCatalogue::getInstance()->getAllEntries(); }
    static dzCardCatalogueEntry* entry(const std::string& name) { return dzCardCatalogue::getInstance()->findEntry(name); }
    // The first `bought` cards of the catalogue bought, the others in `rest`.
    static void own(int bought, int rest = dzCardCatalogueEntry::Available)
    {
        int i = 0;
        for (dzCardCatalogueEntry* card : entries()) {
            card->state = i++ < bought ? dzCardCatalogueEntry::Bought : rest;
        }
    }
    static bool achieved(const char* name)
    {
        bool done = false;
        dzRemoteStats* remote = dzStats::getInstance()->getRemote();
        return remote && remote->isAchieved(name, done) && done;
    }
    // Past a board's drop-in.
    void settle() { frames(40); }

    TempDir storeFolder;
    std::vector<int32_t> savedStates;
};

} // namespace tvtest
