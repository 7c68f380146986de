#pragma once

#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/transitions/TransitionScene.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/app/registry/dzAssetRegistration.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/frontend/dzFrontEndBoards.h"
#include "game/round/dzRoundBoards.h"
#include "game/ui/dzMainMenuScene.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/dzSettingsScene.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/support/MenuStage.h"
#include "tests/support/TempDir.h"
#include "platform/steam/Storefront.h"

#include <string>

namespace tvtest {

// The front end's scenes on the test window with the game's window of 1138 x
// 640 points, every sound recorded, the front end's screens installed, and a
// folder of overrides (`files`) searched ahead of the generated resources.
// `withResidentSheets` loads the sheets the loading scene would have loaded.
class FrontEndTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        _director->setWinSizeInPoints(engine::Size(MenuStage::kWindowWidth, MenuStage::kWindowHeight));
        _director->getEventDispatcher()->setEnabled(true);
        dzMenu::backHeld = false;
        engine::FileUtils::getInstance()->setSearchPaths({ files.str(), std::string(TOVSHOLT_RESOURCES_DIR) });
        dzLocalization::getInstance()->setLanguage("en");
        dzFrontEndBoards::install();
    }
    void TearDown() override
    {
        // The scenes go while the caches and search paths they clean up are
        // still there; the director's purge then empties those.
        purgeDirector();
        dzLocalization::resetInstance();
        dzMainMenuScene::setMenuFactory(nullptr);
        dzSettingsScene::setPageFactory(nullptr);
        dzRoundBoards::clear();
        dzAnimationRegistry::destroyInstance();
        dzMenu::backHeld = false;
        if (_withSave) {
            dzSettingsManager::resetInstance();
            steam::Storefront::shutdown();
        }
        DrawingTest::TearDown();
    }

    void withResidentSheets()
    {
        loadSpriteSheets();
        registerGameAnimations();
    }
    // A screen stack (`controller`) over a host node of the test scene.
    void withScreenStack()
    {
        host = engine::Node::create();
        _scene->addChild(host);
        controller.init(host, 999);
    }
    // An empty secure "save.sav", loaded over a running storefront in a fresh
    // folder; both go when the test ends.
    dzSettingsFile* withSave()
    {
        _withSave = steam::Storefront::init(saves.str());
        EXPECT_TRUE(_withSave);
        dzSettingsManager::resetInstance();
        dzSettingsManager::getInstance()->addFile("save.sav", nullptr, true);
        return dzSettingsManager::getInstance()->getFile("save.sav");
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    // The control pressed and released, for any player.
    static void tap(kDzControl control)
    {
        dzInputDispatcher::dispatchControl(control, true, -1);
        dzInputDispatcher::dispatchControl(control, false, -1);
    }
    // The layer (the scene's first child) a transition started by the last
    // frame brings in, or null when none runs.
    template <typename Layer> Layer* incoming(engine::TransitionScene** transition = nullptr) const
    {
        auto* running = dynamic_cast<engine::TransitionScene*>(_director->getRunningScene());
        if (transition) {
            *transition = running;
        }
        if (!running || running->getInScene()->getChildrenCount() == 0) {
            return nullptr;
        }
        return dynamic_cast<Layer*>(running->getInScene()->getChildren().at(0));
    }
    // The calls to start the named loop.
    int loopStarts(const std::string& name) const
    {
        int starts = 0;
        for (const dzAudioCall& call : audio.calls) {
            starts += call.kind == dzAudioCall::Kind::PlayLoop && call.name == name ? 1 : 0;
        }
        return starts;
    }

    TempDir files;
    TempDir saves;
    AudioRecorder audio;
    engine::Node* host = nullptr;
    dzMenuSceneController controller;

private:
    bool _withSave = false;
};

} // namespace tvtest
