#pragma once

#include "engine/scenegraph/Node.h"
#include "game/app/dzGameSetup.h"
#include "game/app/stats/dzStats.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "game/ui/widgets/dzFlipCardStripScore.h"
#include "tests/game/frontend/FrontEndTest.h"

#include <string>

namespace tvtest {

// A game-over board of a two-player round pushed on a screen stack over a
// stand-in for the round, with a stats store of its own (no storefront).
class MultiplayerBoardTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        saved = currentGameSetup;
        dzStats::resetInstance(false);
        withScreenStack();
    }
    void TearDown() override
    {
        controller.clear();
        currentGameSetup = saved;
        dzStats::resetInstance(false);
        FrontEndTest::TearDown();
    }

    // Pushes the board made by create() and runs its first frame.
    template <typename Board> Board* open(Board* (*create)())
    {
        Board* board = create();
        if (board) {
            controller.push(board);
            frame();
        }
        return board;
    }
    // Past the fall and the bounce.
    void settle() { frames(32); }

    // The digits the strip's digit cards hold, blanks left out.
    static std::string shown(const dzFlipCardStripScore* strip)
    {
        std::string digits;
        for (dzFlipCard* card : strip->cards) {
            const auto* number = dynamic_cast<dzFlipCardNumber*>(card);
            if (number && number->getValue() >= 0) {
                digits += static_cast<char>('0' + number->getValue());
            }
        }
        return digits;
    }
    // Whether the strip's first card is the button card, drawn behind the digits.
    static bool ledByButtonCard(const dzFlipCardStripScore* strip)
    {
        const auto* icon = strip->cards.empty() ? nullptr : dynamic_cast<dzFlipCardIcon*>(strip->cards.front());
        return icon && icon->getLocalZOrder() == -1 && strip->cards.size() == 4;
    }
    static int column(const dzMenu* menu) { return menu->currentCell ? menu->currentCell->column : -1; }

    dzGameSetup saved;
};

} // namespace tvtest
