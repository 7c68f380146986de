/*
 * Builds the won-challenge board on the shared steps, then adds a next-challenge button unless the
 * arena's last challenge was won. init reads "challengeNum" from currentGameSetup's params.
 * onNextChallenge copies the table's setup for the next challenge, makes the copy current, and
 * only then creates the round scene that replaces the board.
 */
#include "game/frontend/dzMenuChallengeSucceeded.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/dzGameSetup.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/modes/dzGmChallengeManager.h"
#include "game/round/dzGameScene.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzBigButton.h"

// When init fails, the board deletes itself, so a null return leaves nothing to release.
dzMenuChallengeSucceeded* dzMenuChallengeSucceeded::create()
{
    auto* board = new dzMenuChallengeSucceeded();
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

bool dzMenuChallengeSucceeded::init()
{
    // A missing "challengeNum" counts as challenge 0, so next becomes 1.
    const auto found = currentGameSetup.params.find("challengeNum");
    const int challenge = found == currentGameSetup.params.end() ? 0 : found->second.asInt();
    const int next = challenge + 1;
    if (!build({ "TVL_menu_board_challenge_succes.png", "challenge_won_title", "challenge_won", kMainMenuX })) {
        return false;
    }
    dropIn(kDelay);
    dzLocalization* texts = dzLocalization::getInstance();
    // When the won challenge is the arena's last, next passes kChallengesPerArena: the frame and
    // message change, main menu stays current, no next button is made, and init still succeeds.
    if (next > dzGmChallengeManager::kChallengesPerArena) {
        board->setSpriteFrame(kTenthFrame);
        menu->selectItem(mainMenuButton);
        if (message) {
            message->setString(texts->getText("challenge_tenth_won"));
        }
        return true;
    }
    nextButton = dzBigButton::createNext(texts->getText("button_next_challenge"));
    if (!nextButton) {
        return false;
    }
    // One button pitch to the right of main menu, on the same row as retry and main menu.
    nextButton->setPosition(kMainMenuX + buttonPitch(), kButtonY);
    // next is captured by value, so the button starts the challenge worked out at build time.
    nextButton->setOnActivate([this, next](dzMenuItem*) { onNextChallenge(next); });
    // Column 2 follows retry (0) and main menu (1) in the single row.
    menu->addItem(nextButton, { { 2, 0 } });
    menu->selectItem(nextButton);
    // Input stays off after the additions so it waits for the enable that dropIn schedules, kDelay
    // after the board settles.
    menu->enabled = false;
    return true;
}

void dzMenuChallengeSucceeded::onNextChallenge(int next)
{
    const int32_t arena = currentGameSetup.arena;
    // Only arenas 0 to 2 and challenges 1 to 10 reach the table; anything else is logged like a
    // missing entry.
    const dzGameSetup* challenge = arena >= 0 && arena <= 2 && next >= 1 && next <= 10
        ? dzGmChallengeManager::getChallengeSetup(arena, static_cast<uint16_t>(next))
        : nullptr;
    if (!challenge) {
        engine::logMessage("challenge board: arena %d has no challenge %d; the board stays", arena, next);
        return;
    }
    // makeCurrent runs on a local copy, not on the table's entry.
    const dzGameSetup copy = *challenge;
    copy.makeCurrent();
    engine::Scene* round = dzGameScene::createScene(false);
    // A failed creation leaves the new setup current while the board stays.
    if (!round) {
        engine::logMessage("challenge board: challenge %d cannot be started; the board stays", next);
        return;
    }
    engine::Director::getInstance()->replaceScene(round);
}
