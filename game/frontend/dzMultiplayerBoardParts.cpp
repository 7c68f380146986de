/*
 * Builds the parts the multiplayer game-over boards share: addBoard puts the backdrop and a titled
 * board above the screen, addCountStrip and addText fill it, and dropInWithButtons adds the retry
 * and main-menu items and drops the board to its rest position with the board sound. Call
 * dropInWithButtons after the board is filled, since it starts the drop.
 */
#include "game/frontend/dzMultiplayerBoardParts.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/frontend/dzBoardParts.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuItem.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "game/ui/widgets/dzFlipCardStripScore.h"

namespace {

constexpr const char* kButtonCardFrame = "TVL_menu_icon_button.png";
constexpr int kDigits = 3;
constexpr float kCardSpacing = -1.0f;

} // namespace

engine::Sprite* dzMultiplayerBoardParts::addBoard(
    engine::Node* screen, const char* frame, const std::string& title, const engine::Vec2& titlePosition)
{
    dzBoardParts::addBackdrop(screen);
    engine::Sprite* board = dzBoardParts::addBoard(screen, frame);
    // A board that cannot be made gets no title; the null goes back to the caller.
    if (board) {
        board->setPositionY(kStartY);
        addText(board, title, titlePosition, engine::TextHAlignment::CENTER);
    }
    return board;
}

void dzMultiplayerBoardParts::dropInWithButtons(engine::Node* board, dzMenu* menu, dzMenuItem* retry,
    const engine::Vec2& retryPosition, dzMenuItem* mainMenu, const engine::Vec2& mainMenuPosition,
    const engine::Vec2& rest)
{
    retry->setPosition(retryPosition);
    mainMenu->setPosition(mainMenuPosition);
    // Grid cells {0,0} and {1,0} put retry and main menu side by side in one row, matching the
    // positions set just above.
    menu->addItem(retry, { { 0, 0 } });
    menu->addItem(mainMenu, { { 1, 0 } });
    menu->selectItem(retry);
    board->addChild(menu);
    dzBoardParts::dropIn(board, menu, rest, 0.0f);
    dzAudioManager::getInstance()->playEvent(dzInterfaceSound::kMenuBoard);
}

dzFlipCardStripScore* dzMultiplayerBoardParts::addCountStrip(
    engine::Node* board, int32_t count, const std::string& caption, const engine::Vec2& position)
{
    dzFlipCardStripScore* strip = dzFlipCardStripScore::create(true, count, kDigits, false);
    if (!strip) {
        engine::logMessage("board: the strip of '%s' cannot be made; its count is not shown", caption.c_str());
        return nullptr;
    }
    strip->setTitle(caption);
    // Without the button card the strip still shows its digits.
    if (dzFlipCardIcon* button = dzFlipCardIcon::create(kButtonCardFrame, true)) {
        // Inserted at the front of cards so layout places it first, ahead of the digits.
        strip->cards.insert(strip->cards.begin(), button);
        strip->addChild(button);
        strip->layout();
        button->setLocalZOrder(-1);
        // Every card gets the spacing, the button card included; the second layout applies it.
        for (dzFlipCard* card : strip->cards) {
            card->spacing = kCardSpacing;
        }
        strip->layout();
    }
    strip->setPosition(position);
    board->addChild(strip);
    return strip;
}

engine::Label* dzMultiplayerBoardParts::addText(engine::Node* board, const std::string& text,
    const engine::Vec2& position, engine::TextHAlignment alignment)
{
    engine::Label* label = dzBoardParts::createCaption(dzBoardParts::kTitleFont, text);
    if (label) {
        label->setAlignment(alignment);
        label->setPosition(position);
        board->addChild(label);
    }
    return label;
}

void dzMultiplayerBoardParts::retry(dzMenuItem*)
{
    // The label names this board in the message logged when the round cannot be built.
    dzBoardParts::retryRound("multiplayer board");
}
