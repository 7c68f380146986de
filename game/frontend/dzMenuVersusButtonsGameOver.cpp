/*
 * Builds the versus game-over board. `init` adds a win strip for each player from the mode
 * manager's counts, two head icons, the winner's animated sprite with name and "WINS!", a retry
 * button preset to the last round's number of buttons and a main menu button, then drops the board
 * in and flips strips and heads after the same delay. Retry writes the number chosen on its button
 * into the game set-up before retrying, so the next game-over board starts from it.
 */
#include "game/frontend/dzMenuVersusButtonsGameOver.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/Animate.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "game/app/dzGameSetup.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/frontend/dzMenuCoopButtonsGameOver.h"
#include "game/frontend/dzMultiplayerBoardParts.h"
#include "game/modes/dzGmVersusButtonsManager.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "game/ui/widgets/dzFlipCardStripScore.h"
#include "game/ui/widgets/dzNumberButton.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <array>
#include <algorithm>
#include <limits>

namespace {

constexpr const char* kBoardFrame = "TVL_menu_board_vs_gameover.png";
constexpr const char* kWinsText = "WINS!";
// One delay for strips and heads, so they all turn together.
constexpr float kFlipDelay = 0.4f;
constexpr float kWinnerScale = 2.0f;
const engine::Vec2 kTitlePosition(238.0f, 225.0f);
const engine::Vec2 kWinnerPosition(227.0f, 60.0f);
const engine::Vec2 kNamePosition(114.0f, 72.0f);
const engine::Vec2 kWinsPosition(365.0f, 72.0f);
const engine::Vec2 kRetryPosition(184.0f, -27.0f);
const engine::Vec2 kMainMenuPosition(337.0f, -27.0f);
// Rests as high as the co-op board: the title stands 225 units up the board,
// so a board resting higher would reach past the top of the window.
const engine::Vec2 kRest(1.0f, 42.0f);

struct Player {
    const char* nameKey;
    engine::Vec2 stripPosition;
    const char* animation;
    const char* firstFrame;
};
// Indexed by player number: entry 0 is player 0, entry 1 player 1, and `winnerIndex` picks the
// winner's entry.
const std::array<Player, 2> kPlayers { {
    { "mp_winner_name_character_willy", { 113.0f, 158.0f }, "willy_wins", "TVL_willy_win_01.png" },
    { "mp_winner_character_name_rajiv", { 311.0f, 158.0f }, "rajiv_wins", "TVL_rajiv_win_01.png" },
} };

struct Head {
    const char* frame;
    engine::Vec2 position;
};
const std::array<Head, 2> kHeads { {
    { "TVL_menu_icon_max_head.png", { 287.0f, 144.0f } },
    { "TVL_menu_icon_willy_head.png", { 87.0f, 144.0f } },
} };

// The player's captured buttons; 0 without an entry (none is made).
int32_t winsOf(int player)
{
    const auto found = dzGmVersusButtonsManager::findPlayerWins(player);
    // The win count is read through the manager's own lookup; a player missing from its map counts
    // 0.
    return found == dzGmVersusButtonsManager::playerWins.end() ? 0 : found->second;
}

int16_t numberOfButtons()
{
    const auto found = currentGameSetup.params.find("NumberOfButtons");
    // A set-up without "NumberOfButtons" yields 0; a value of 70000 is clamped to 32767 to fit the
    // 16-bit result.
    const int number = found == currentGameSetup.params.end() ? 0 : found->second.asInt();
    // The number button clamps it to its range.
    return static_cast<int16_t>(std::clamp(number, static_cast<int>(std::numeric_limits<int16_t>::min()),
        static_cast<int>(std::numeric_limits<int16_t>::max())));
}

} // namespace

dzMenuVersusButtonsGameOver* dzMenuVersusButtonsGameOver::create()
{
    auto* screen = new dzMenuVersusButtonsGameOver();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuVersusButtonsGameOver::~dzMenuVersusButtonsGameOver() = default;

int32_t dzMenuVersusButtonsGameOver::winnerIndex()
{
    // A tie goes to player 0: 5 against 5 gives 0, while 3 against 7 gives 1.
    return dzGmVersusButtonsManager::getPlayerWins(0) < dzGmVersusButtonsManager::getPlayerWins(1) ? 1 : 0;
}

bool dzMenuVersusButtonsGameOver::init()
{
    if (!dzMenuScene::init()) {
        return false;
    }
    dzLocalization* texts = dzLocalization::getInstance();
    board = dzMultiplayerBoardParts::addBoard(
        this, kBoardFrame, texts->getText("mp_vs_end_winner_title"), kTitlePosition);
    menu = dzMenu::create();
    // Only the board and the menu are required; missing strips or heads are skipped when flipping.
    if (!board || !menu) {
        return false;
    }

    for (size_t player = 0; player < kPlayers.size(); ++player) {
        winStrips[player] = dzMultiplayerBoardParts::addCountStrip(board, winsOf(static_cast<int>(player)),
            texts->getText(kPlayers[player].nameKey), kPlayers[player].stripPosition);
    }
    // Kept only to flip them below; the board owns them.
    std::array<dzFlipCardIcon*, 2> heads {};
    for (size_t i = 0; i < kHeads.size(); ++i) {
        heads[i] = dzFlipCardIcon::create(kHeads[i].frame, true);
        if (heads[i]) {
            heads[i]->setPosition(kHeads[i].position);
            board->addChild(heads[i]);
        }
    }

    // The index is always 0 or 1, so it stays within the two players.
    const Player& won = kPlayers[static_cast<size_t>(winnerIndex())];
    dzWidgetFrames frames("versus board");
    winner = frames.createSprite(won.firstFrame);
    if (winner) {
        winner->setScale(kWinnerScale);
        winner->setPosition(kWinnerPosition);
        if (engine::Animation* animation = dzAnimationRegistry::getInstance()->getAnimation(won.animation)) {
            winner->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        } else {
            engine::logMessage(
                "versus board: no animation '%s'; the winner stays on '%s'", won.animation, won.firstFrame);
        }
        board->addChild(winner);
    }
    dzMultiplayerBoardParts::addText(board, texts->getText(won.nameKey), kNamePosition, engine::TextHAlignment::LEFT);
    dzMultiplayerBoardParts::addText(board, kWinsText, kWinsPosition, engine::TextHAlignment::LEFT);

    // Preset to the last round's clamped count, so retrying without a change replays the same
    // number of buttons.
    retryButton = dzNumberButton::createRetry(numberOfButtons(), texts->getText("mp_vs_set_buttons_before_retry_with"),
        texts->getText("mp_vs_set_buttons_after"));
    dzBigButton* mainMenu = dzBigButton::create(texts->getText("button_main_menu"));
    if (!retryButton || !mainMenu) {
        return false;
    }
    retryButton->setOnActivate([this](dzMenuItem* item) { onRetry(item); });
    // The handler is shared with the co-op game-over board.
    mainMenu->setOnActivate(&dzMenuCoopButtonsGameOver::onMainMenu);
    dzMultiplayerBoardParts::dropInWithButtons(
        board, menu, retryButton, kRetryPosition, mainMenu, kMainMenuPosition, kRest);
    // Flips are started after the drop-in is set up, each waiting the same 0.4 s.
    for (dzFlipCardStripScore* strip : winStrips) {
        if (strip) {
            strip->flip(kFlipDelay);
        }
    }
    for (dzFlipCardIcon* head : heads) {
        if (head) {
            head->flip(kFlipDelay);
        }
    }
    return true;
}

void dzMenuVersusButtonsGameOver::onRetry(dzMenuItem*)
{
    // Stored first, so the retried round and the next game-over board's retry button read the new
    // count.
    currentGameSetup.params["NumberOfButtons"] = engine::Value(static_cast<int>(retryButton->value));
    dzMultiplayerBoardParts::retry(retryButton);
}
