/*
 * Exercises dzFlipCardStripScore in the scene: strips start hidden, are flipped, then run 90
 * frames so every card's count settles before its faces are read. settledFaces renders the row as
 * text with '_' for a card whose label is empty or fully transparent. flapCount, read right after
 * a call, shows which cards that call set flipping. Layout and the optional caption label are
 * checked without flipping.
 */
#include "game/ui/widgets/dzFlipCardStripScore.h"

#include "engine/rendering/text/Label.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "tests/game/ui/widgets/WidgetTest.h"

#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FlipCardStripScoreTest : public tvtest::WidgetTest {
protected:
    dzFlipCardStripScore* strip(bool big, int value, int digits, bool zeroPad)
    {
        dzFlipCardStripScore* made = dzFlipCardStripScore::create(big, value, digits, zeroPad);
        EXPECT_NE(made, nullptr);
        _scene->addChild(made);
        return made;
    }
    // The faces after every count has settled: digits, and '_' for a card showing nothing.
    std::string settledFaces(dzFlipCardStripScore* row)
    {
        frames(90);
        std::string faces;
        for (dzFlipCard* card : row->cards) {
            auto* number = static_cast<dzFlipCardNumber*>(card);
            const std::string& text = number->label->getString();
            // A blanked card fades its label to opacity 0, so testing for empty text alone would
            // not catch it.
            faces += text.empty() || number->label->getOpacity() == 0 ? "_" : text;
        }
        return faces;
    }
    static int flapCount(dzFlipCardStripScore* row)
    {
        int count = 0;
        for (dzFlipCard* card : row->cards) {
            // A card has a flap only while it is flipping, so this counts the cards the last call
            // started.
            count += card->getFlap() ? 1 : 0;
        }
        return count;
    }
};

TEST_F(FlipCardStripScoreTest, FlippedStripsShowPaddedBlankedOrNines)
{
    struct Case {
        int value;
        int digits;
        bool zeroPad;
        const char* faces;
    };
    // With 6 cards, 42 padded fills the left with zeros, unpadded it left-aligns and blanks the
    // rest, and 1234 overflows 3 cards and shows 999.
    const Case cases[] = {
        { 42, 6, true, "000042" },
        { 42, 6, false, "42____" },
        { 0, 6, false, "0_____" },
        { 1234, 3, false, "999" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faces);
        dzFlipCardStripScore* row = strip(false, c.value, c.digits, c.zeroPad);
        EXPECT_EQ(settledFaces(row), std::string(c.digits, '_')) << "nothing shows before the flip";
        row->flip(0.0f);
        EXPECT_EQ(settledFaces(row), c.faces);
    }
}

TEST_F(FlipCardStripScoreTest, CardsHangFromTheTopLeftOverlappingByOnePoint)
{
    for (bool big : { false, true }) {
        dzFlipCardStripScore* row = strip(big, 7, 3, true);
        const float w = big ? 20.0f : 14.0f;
        const float h = big ? 28.0f : 20.0f;
        ASSERT_EQ(row->cards.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(row->cards[i]->getTag(), dzFlipCardStripScore::kDigitTag);
            EXPECT_EQ(row->cards[i]->spacing, -1.0f);
            // Card i sits at (w/2 + i*(w-1), -h/2), so cards hang below the origin and overlap by
            // one point: small card 2 is at (33, -10).
            EXPECT_TRUE(tvtest::same(row->cards[i]->getPosition(), engine::Vec2(w / 2 + static_cast<float>(i) * (w - 1), -h / 2)));
        }
    }
}

TEST_F(FlipCardStripScoreTest, SetValueCapsWithNinesAndRecountsOnlyCardsShowingDigits)
{
    dzFlipCardStripScore* capped = strip(false, 5, 3, false);
    capped->flip(0.0f);
    capped->setValue(1234);
    EXPECT_EQ(settledFaces(capped), "999");

    dzFlipCardStripScore* row = strip(false, 42, 6, false);
    row->flip(0.0f);
    ASSERT_EQ(settledFaces(row), "42____");
    row->setValue(42);
    // Setting the same 42 again re-flips only the two cards that show digits.
    EXPECT_EQ(flapCount(row), 2) << "the same value counts the digits again; blanks stay quiet";
    EXPECT_EQ(settledFaces(row), "42____");
    row->setValue(1005);
    // From 42____ to 1005__ four cards flip: the two old digit cards and the two newly needed
    // ones.
    EXPECT_EQ(flapCount(row), 4);
    EXPECT_EQ(settledFaces(row), "1005__");
    row->setValue(3);
    // From 1005__ to 3_____ the four former digit cards flip, one to 3 and three to blank, so a
    // card flips when it shows a digit before or after.
    EXPECT_EQ(flapCount(row), 4) << "cards that showed a digit flip to blank";
    EXPECT_EQ(settledFaces(row), "3_____");

    dzFlipCardStripScore* padded = strip(false, 42, 4, true);
    padded->flip(0.0f);
    padded->setValue(0);
    // Padded, 0 fills every card with a zero instead of blanking.
    EXPECT_EQ(settledFaces(padded), "0000");
}

TEST_F(FlipCardStripScoreTest, CaptionSitsAtTheLeftEdgeAndIsCreatedOnce)
{
    dzFlipCardStripScore* row = strip(false, 1, 2, false);
    // No caption exists until setTitle, which anchors it by its bottom-left corner at the strip
    // origin; a later call reuses that label.
    EXPECT_EQ(row->caption, nullptr);
    row->setTitle("Wallet");
    ASSERT_NE(row->caption, nullptr);
    engine::Label* caption = row->caption;
    EXPECT_TRUE(tvtest::same(caption->getAnchorPoint(), engine::Vec2(0.0f, 0.0f)));
    EXPECT_TRUE(tvtest::same(caption->getPosition(), engine::Vec2(0.0f, 0.0f)));
    row->setTitle("Coins");
    EXPECT_EQ(row->caption, caption);
    EXPECT_EQ(caption->getString(), "Coins");
}

} // namespace
