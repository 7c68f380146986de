/*
 * Builds and runs a challenge's end board. build lays down a backdrop, a board sprite parked at
 * its start position with title and message captions from the look, and a menu of retry and
 * main-menu buttons. dropIn moves the board and menu to the rest position after a delay and plays
 * the board sound. Retry restarts the round through the board helpers. Main menu fades to the
 * campaign hub of the current arena.
 */
#include "game/frontend/dzMenuChallengeBoard.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/dzGameSetup.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzBoardParts.h"
#include "game/frontend/dzSceneChange.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <algorithm>

namespace {

const engine::Vec2 kTitlePosition(241.0f, 242.0f);
const engine::Vec2 kMessagePosition(241.0f, 72.0f);
// The captions stand at x 241 of a board 472 wide: lines wrap within twice the
// nearer edge's distance, less a margin.
constexpr float kCaptionWidth = 440.0f;
constexpr int32_t kCampaignHubMode = 1;

// Centred and fitted to the caption width. Returns null when the label cannot be made, and the
// caller then keeps null as the message.
engine::Label* addCaption(engine::Sprite* board, const char* textKey, const engine::Vec2& position)
{
    engine::Label* label
        = dzBoardParts::createCaption(dzBoardParts::kTitleFont, dzLocalization::getInstance()->getText(textKey));
    if (label) {
        label->setAlignment(engine::TextHAlignment::CENTER, label->getVerticalAlignment());
        dzFitLabel(label, kCaptionWidth, 0.0f);
        label->setPosition(position);
        board->addChild(label);
    }
    return label;
}

float halfWidth(const dzBigButton* button)
{
    return button->getContentSize().width * 0.5f;
}

} // namespace

bool dzMenuChallengeBoard::build(const Look& look)
{
    if (!dzMenuScene::init()) {
        return false;
    }
    dzBoardParts::addBackdrop(this);
    board = dzBoardParts::addBoard(this, look.frame);
    menu = dzMenu::create();
    if (!board || !menu) {
        return false;
    }
    board->setPosition(kStartX, kStartY);
    addCaption(board, look.titleKey, kTitlePosition);
    message = addCaption(board, look.messageKey, kMessagePosition);

    dzLocalization* texts = dzLocalization::getInstance();
    mainMenuButton = dzBigButton::create(texts->getText("button_main_menu"));
    retryButton = dzBigButton::createPrev(texts->getText("button_retry"));
    // Both buttons must exist before buttonPitch, which reads both widths.
    if (!mainMenuButton || !retryButton) {
        return false;
    }
    mainMenuButton->setPosition(look.mainMenuX, kButtonY);
    mainMenuButton->setOnActivate([this](dzMenuItem* item) { onMainMenu(item); });
    // Example: a main-menu button 120 wide and a retry button 100 wide give a pitch of 60 + gap +
    // 50, so the two buttons stand exactly the gap apart, edge to edge.
    retryButton->setPosition(look.mainMenuX - buttonPitch(), kButtonY);
    retryButton->setOnActivate([this](dzMenuItem* item) { onRetry(item); });
    // Retry takes cell (0,0) and main menu (1,0), which matches their left-to-right order on the
    // board.
    menu->addItem(retryButton, { { 0, 0 } });
    menu->addItem(mainMenuButton, { { 1, 0 } });
    board->addChild(menu);
    return true;
}

float dzMenuChallengeBoard::buttonPitch() const
{
    return halfWidth(mainMenuButton) + kButtonGap + halfWidth(retryButton);
}

void dzMenuChallengeBoard::dropIn(float delay)
{
    dzBoardParts::dropIn(board, menu, engine::Vec2(kStartX, kRestY), delay);
    dzAudioManager::getInstance()->playEvent(dzInterfaceSound::kMenuBoard);
}

void dzMenuChallengeBoard::onRetry(dzMenuItem* /*item*/)
{
    dzBoardParts::retryRound("challenge board");
}

void dzMenuChallengeBoard::onMainMenu(dzMenuItem* /*item*/)
{
    // An arena outside 0 to 2 is clamped, so an arena of 5 opens the hub of arena 2.
    const int32_t arena = std::clamp(currentGameSetup.arena, 0, 2);
    dzChangeScene(dzArenaSelectScene::create(arena, kCampaignHubMode, true), dzSceneTransition::Fade,
        kHubFadeSeconds, "the hub");
}
