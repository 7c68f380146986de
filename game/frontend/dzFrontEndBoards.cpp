/*
 * Fills the menu hosts' first-screen factories and the round board table with constructors of the
 * front-end screens. Lower layers can then ask for a board by kind and get a ready node or null.
 * Each board lambda reads only what it needs from the request (scene, done callback, text key,
 * position, visible area).
 */
#include "game/frontend/dzFrontEndBoards.h"

#include "game/frontend/dzCutScene.h"
#include "game/frontend/dzDirectorNode.h"
#include "game/frontend/dzMenuArcadeCardShuffle.h"
#include "game/frontend/dzMenuArcadeGameOver.h"
#include "game/frontend/dzMenuChallengeFailed.h"
#include "game/frontend/dzMenuChallengeSucceeded.h"
#include "game/frontend/dzMenuCoopButtonsGameOver.h"
#include "game/frontend/dzMenuMainMenu.h"
#include "game/frontend/dzMenuPause.h"
#include "game/frontend/dzMenuSettings.h"
#include "game/frontend/dzMenuVersusButtonsGameOver.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/round/dzGameScene.h"
#include "game/round/dzRoundBoards.h"
#include "game/ui/dzMainMenuScene.h"
#include "game/ui/dzSettingsScene.h"

namespace {

dzGmArcadeManager* arcadeManagerOf(const dzRoundBoardRequest& request)
{
    // Null when the request has no scene or the scene's mode manager is not an arcade manager.
    return request.scene ? dynamic_cast<dzGmArcadeManager*>(request.scene->modeManager) : nullptr;
}

} // namespace

void dzFrontEndBoards::install()
{
    dzMainMenuScene::setMenuFactory([]() -> dzMenuScene* { return dzMenuMainMenu::create(); });
    dzSettingsScene::setPageFactory(&dzMenuSettings::createForMainMenu);
    using Request = dzRoundBoardRequest;
    dzRoundBoards::install(dzRoundBoards::kPause, [](const Request& request) -> engine::Node* {
        dzMenuPause* menu = dzMenuPause::create();
        // Without a done callback no resume action is set; with one, resuming hands the menu
        // itself to done.
        if (menu && request.done) {
            // done is copied into the lambda, so the request need not outlive the menu.
            menu->setOnResume([menu, done = request.done] { done(menu); });
        }
        return menu;
    });
    dzRoundBoards::install(dzRoundBoards::kArcadeGameOver, [](const Request& request) -> engine::Node* {
        // A missing scene gives the game over board a null mode manager.
        return dzMenuArcadeGameOver::create(request.scene ? request.scene->modeManager : nullptr, false);
    });
    dzRoundBoards::install(dzRoundBoards::kVersusButtonsGameOver,
        [](const Request&) -> engine::Node* { return dzMenuVersusButtonsGameOver::create(); });
    dzRoundBoards::install(dzRoundBoards::kCoopButtonsGameOver,
        [](const Request&) -> engine::Node* { return dzMenuCoopButtonsGameOver::create(); });
    dzRoundBoards::install(dzRoundBoards::kChallengeSucceeded,
        [](const Request&) -> engine::Node* { return dzMenuChallengeSucceeded::create(); });
    dzRoundBoards::install(dzRoundBoards::kChallengeFailed, [](const Request&) -> engine::Node* {
        // Built with the new, init, autorelease steps of the create functions; a failed init
        // deletes it and yields null.
        auto* menu = new dzMenuChallengeFailed();
        if (!menu->init()) {
            delete menu;
            return nullptr;
        }
        menu->autorelease();
        return menu;
    });
    dzRoundBoards::install(dzRoundBoards::kCardSelector, [](const Request& request) -> engine::Node* {
        dzGameScene* scene = request.scene;
        // The selector needs the scene's entity world and grid; the card manager is null outside
        // arcade mode, and the player is null when the scene has none.
        if (!scene) {
            return nullptr;
        }
        dzGmArcadeManager* arcade = arcadeManagerOf(request);
        return dzMenuArcadeCardShuffle::create(arcade ? &arcade->cardManager : nullptr, &scene->entityWorld,
            &scene->grid, scene->players.empty() ? nullptr : scene->players.front());
    });
    dzRoundBoards::install(dzRoundBoards::kConversation, [](const Request& request) -> engine::Node* {
        dzDirectorNode* director = dzDirectorNode::create(request.textKey);
        if (!director) {
            return nullptr;
        }
        if (request.done) {
            // Hands the node to done; onFinished stays empty without done.
            director->onFinished = [done = request.done](dzDirectorNode* node) { done(node); };
        }
        // Placing measures the conversation box, so it follows creation.
        director->placeInside(request.position, request.visibleArea);
        return director;
    });
    dzRoundBoards::install(dzRoundBoards::kLastAct,
        [](const Request&) -> engine::Node* { return dzCutScene::create(dzCutScene::kLastAct); });
}
