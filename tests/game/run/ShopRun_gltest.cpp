// The real game from the hub into the card shop and over a round's pause
// board into the card collection: the shop scrolled to a tier-one card, its
// page, a purchase answered yes, back to a shop whose wallet and card show
// the purchase; then an arcade round whose pause board opens the pool of
// bought cards. The progress file starts with coins and one bought card.
// Checked by pixel probes; with TOVSHOLT_SCREENSHOT_DIR set each step is
// written there.

#include "game/app/settings/dzSettingsFile.h"
#include "tests/game/run/GameRunTest.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tvtest;

// "save.sav" in the game's secure form, built in memory.
class SaveFileBuilder : public dzSettingsFile {
public:
    SaveFileBuilder() { load("save.sav", {}, true); }

protected:
    void read(const std::string&, const ReadCompletion& done) override
    {
        const engine::Data none;
        done(&none, false);
    }
    void write(const std::string&, const engine::Data&, const WriteCompletion& done) override { done(true); }
    bool rename(const std::string&, const std::string&) override { return false; }
    bool exists(const std::string&) override { return false; }
};

// Screen points (a menu screen: origin at the window centre, scale 2) of a
// board resting at (0, 18) with its 476 x 290 frame, as window pixels.
constexpr Probe boardPixel(float x, float y)
{
    return pixelOf(static_cast<int>(569 + 2 * (x - 238)), static_cast<int>(320 + 2 * (18 + y - 145)));
}
// The shop's row: the mask's centre stands at board (238, 119); the selected
// card, scrolled to it, rests at board y 108. Its lower part, below its price.
constexpr Probe kSelectedCard = boardPixel(238, 85);
// Cards scrolled beyond the mask's edges (board x 238 -/+ 226) are not drawn.
constexpr Probe kBeforeMask = boardPixel(238 - 226 - 6, 113);
constexpr Probe kBeyondMask = boardPixel(238 + 226 + 6, 113);
// The wallet's number, right of its icon at board (60, 47).
constexpr Probe kWalletDigits = boardPixel(60 + 8, 47);
constexpr int kWalletDigitsWidth = 80;
// Two bought cards: one column in the middle, the first (selected) on top;
// its middle (the dark plate), its symbol above the plate, its face beside the
// symbol, and the top band of the box around it; the second card's face below
// its plate.
constexpr Probe kPoolFirstCard = boardPixel(238, 164);
constexpr Probe kPoolFirstCardSymbol = boardPixel(238, 190);
constexpr Probe kPoolFirstCardFace = boardPixel(218, 187);
constexpr Probe kPoolFirstCardBox = boardPixel(238, 164 + 38);
constexpr Probe kPoolSecondCardFace = boardPixel(238, 164 - 107);
// The pool's board beside the column of cards.
constexpr Probe kPoolBoard = boardPixel(238 + 110, 164);
// The purchase question's buttons, beside their captions: no, then yes.
constexpr Probe kQuestionNo { 450, 375 };
constexpr Probe kQuestionYes { 510, 375 };

class ShopRunTest : public GameRunTest {
protected:
    ShopRunTest()
        : GameRunTest("shop")
    {
    }
    void SetUp() override
    {
        SaveFileBuilder save;
        save.setInt("total_currency", 2000);
        save.setInt("greed", 2);
        data.write("save.sav", save.serialize());
        GameRunTest::SetUp();
    }
    Rgb at(const Probe& probe) const { return game->pixel(probe.x, probe.y); }
    // The pixels of a few rows through the wallet's number.
    std::vector<Rgb> walletDigits() const
    {
        std::vector<Rgb> pixels;
        for (int dy = -4; dy <= 4; dy += 2) {
            for (int dx = 0; dx < kWalletDigitsWidth; ++dx) {
                pixels.push_back(game->pixel(kWalletDigits.x + dx, kWalletDigits.y + dy));
            }
        }
        return pixels;
    }
    static bool same(const Rgb& a, const Rgb& b, int tolerance = 12)
    {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::abs(a[i] - b[i]) > tolerance) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ShopRunTest, ACardBoughtInTheShopShowsInTheShopAndInTheRoundsPool)
{
    // The cards of the pool as the placeholder art paints them: greed's olive
    // face with its light diamond, rocket boots' pink face.
    constexpr Rgb kGreedFace { 150, 128, 0 };
    constexpr Rgb kGreedSymbol { 218, 211, 166 };
    constexpr Rgb kRocketBootsFace { 255, 86, 232 };

    ASSERT_TRUE(reachMainMenu());
    ASSERT_TRUE(pressToChangeStage(XK_Return, "main menu: Return"));
    // The shop is the spot left of arena one.
    ASSERT_TRUE(pressTaken(XK_Left, "hub: Left"));
    ASSERT_TRUE(pressWhenReady(XK_Return, [this] { return stageShows("dzMenuShop"); }, "hub: Return on the shop"));
    ASSERT_TRUE(game->waitFor([this] { return takesInput(); }, 30.0));
    screenshot("shop_open.png");
    const Rgb boardColour = at(boardPixel(20, 20));
    const std::vector<Rgb> walletBefore = walletDigits();

    // Along the row to rocket boots, the last tier-one card: the row scrolls.
    // The pool at the end shows which card was bought.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(pressTaken(XK_Right, "shop: Right " + std::to_string(i + 1)));
    }
    pause(0.5);
    screenshot("shop_scrolled.png");
    const Rgb offered = at(kSelectedCard);
    EXPECT_FALSE(same(offered, boardColour)) << "the selected card stands in the mask's middle";
    EXPECT_TRUE(same(at(kBeforeMask), boardColour)) << "the row is clipped at the mask's left edge";
    EXPECT_TRUE(same(at(kBeyondMask), boardColour)) << "the row is clipped at the mask's right edge";

    // Its page, buy, yes.
    ASSERT_TRUE(pressWhenReady(XK_Return, [this] { return stageShows("dzMenuShopDetails"); }, "shop: Return"));
    ASSERT_TRUE(game->waitFor([this] { return takesInput(); }, 30.0));
    screenshot("shop_card_page.png");
    ASSERT_TRUE(pressTaken(XK_Up, "card page: Up"));
    auto questionAsked = [this] { return shows(kQuestionNo, kSelected, 6) && shows(kQuestionYes, kResting, 6); };
    ASSERT_TRUE(pressWhenReady(XK_Return, questionAsked, "card page: Return on buy"));
    screenshot("shop_question.png");
    ASSERT_TRUE(pressWhenShown(
        XK_Right, questionAsked, [this] { return shows(kQuestionYes, kSelected, 6); }, "question: Right"));
    ASSERT_TRUE(pressWhenShown(
        XK_Return, [this] { return shows(kQuestionYes, kSelected, 6); },
        [this] { return !shows(kQuestionYes, kSelected, 6); }, "question: Return on yes"));
    ASSERT_TRUE(game->waitFor([this] { return takesInput(); }, 30.0));
    screenshot("shop_bought.png");

    // Back to the shop on the same card.
    ASSERT_TRUE(pressWhenReady(XK_Escape, [this] { return stageShows("dzMenuShop"); }, "card page: Escape"));
    ASSERT_TRUE(game->waitFor([this] { return takesInput(); }, 30.0));
    screenshot("shop_after_purchase.png");
    const Rgb bought = at(kSelectedCard);
    EXPECT_FALSE(same(bought, offered)) << "the card shows bought, not its price: " << bought[0] << "," << bought[1]
                                        << "," << bought[2] << " was " << offered[0] << "," << offered[1] << ","
                                        << offered[2];
    EXPECT_NE(walletDigits(), walletBefore) << "the wallet shows the new balance";
    const std::string log = game->log();
    EXPECT_TRUE(linesWith(log, "refused").empty()) << log;

    // Out of the shop, an arcade round on arena 1, its pause board and the pool.
    ASSERT_TRUE(pressToChangeStage(XK_Escape, "shop: Escape"));
    ASSERT_TRUE(pressWhenReady(
        XK_Right, [this] { return shows(kArenaOne, kArenaOneLit, 6) && shows(kBoardOnArenaOne, kSelectorBoard, 4); },
        "hub: Right"));
    ASSERT_TRUE(pressTaken(XK_Down, "hub: Down"));
    ASSERT_TRUE(pressWhenReady(
        XK_Return, [this] { return !linesWith(game->log(), "startGame: ARCADE_ARENA_ONE").empty(); },
        "hub: Return on arcade"));
    ASSERT_TRUE(game->waitFor([this] { return stageShows("dzMenuArcadeCardShuffle") && takesInput(); }, 60.0));
    ASSERT_TRUE(pressWhenReady(XK_Escape, [this] { return stageShows("dzMenuPause"); }, "round: Escape"));
    // The collection is the pause board's third button.
    ASSERT_TRUE(pressTaken(XK_Down, "pause: Down"));
    ASSERT_TRUE(pressTaken(XK_Down, "pause: Down again"));
    ASSERT_TRUE(pressWhenReady(XK_Return, [this] { return stageShows("dzMenuCollection"); }, "pause: Return"));
    ASSERT_TRUE(game->waitFor([this] { return takesInput(); }, 30.0));
    screenshot("shop_pool.png");
    // The selection box is the box's own bright frame around the card, which
    // shows its face and symbol inside it, clear of the box's colour.
    EXPECT_TRUE(shows(kPoolFirstCardBox, kHighlight, 6)) << "the pool's first card is selected";
    EXPECT_TRUE(shows(kPoolFirstCardFace, kGreedFace, 4)) << "the selection box leaves the card's face in sight";
    EXPECT_TRUE(shows(kPoolFirstCardSymbol, kGreedSymbol, 6)) << "the selection box leaves the card's symbol in sight";
    EXPECT_EQ(game->countAround(kPoolFirstCard.x, kPoolFirstCard.y, kHighlight, 24), 0)
        << "the selection box's colour lies over the card";
    EXPECT_TRUE(shows(kPoolSecondCardFace, kRocketBootsFace, 6)) << "the card bought is rocket boots";
    // An empty slot shows the board through its box.
    const Rgb poolBoard = at(kPoolBoard);
    const Rgb card = at(kPoolFirstCard);
    EXPECT_FALSE(same(card, poolBoard)) << "the first slot is empty: it shows the board (" << poolBoard[0] << ","
                                        << poolBoard[1] << "," << poolBoard[2] << ")";
    EXPECT_FALSE(shows(kPoolFirstCard, { poolBoard[0], poolBoard[1], poolBoard[2] }, 12))
        << "the first slot is empty: the board shows through it";
}

} // namespace
