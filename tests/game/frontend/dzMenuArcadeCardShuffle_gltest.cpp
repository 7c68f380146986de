/*
 * Runs the arcade card-shuffle overlay in a live scene and checks what it does. Each test opens
 * the overlay through the fixture with a set of owned cards and a coin total, then drives frames,
 * picks and barrel events. It then checks the overlay's sprites, the grid cells under its machine,
 * the card manager's deck, the wallet and the recorded audio calls. One grid, one card manager and
 * one retained overlay are shared within a test, and open() closes any earlier overlay first, so a
 * loop can reopen it. TearDown closes the overlay and restores the coin total saved in SetUp, so
 * coin changes never reach the next test.
 */
#include "game/frontend/dzMenuArcadeCardShuffle.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/modes/cards/dzCardManager.h"
#include "game/ui/widgets/dzLabelNumber.h"
#include "tests/game/frontend/FrontEndTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace engine;
using Shuffle = dzMenuArcadeCardShuffle;

// The reel's spin sound event, counted among the recorded audio calls to see how often the sound
// starts and stops.
constexpr const char* kSpin = "event:/Cards/CardSelector/Spin";

::testing::AssertionResult isAt(const Node* node, const Vec2& expected)
{
    // On failure the message prints both points, so a wrong layout shows where the node really
    // sits.
    const Vec2& at = node->getPosition();
    if (at.equals(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "at (" << at.x << ", " << at.y << "), not (" << expected.x << ", "
                                         << expected.y << ")";
}

// Compares only the three colour channels, one by one.
bool sameColour(const Color3B& a, const Color3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Five owned cards bring the machine; the first test shows that four, two or none do not.
const std::vector<kDzCardType> kFive { kDzCardTypeShield, kDzCardTypeMagnet, kDzCardTypeGreed,
    kDzCardTypeAthlete, kDzCardTypeWings };

// The overlay on the test scene over a bare 30 x 20 grid of 32-point cells,
// with a card manager of our own and no player or entity world.
class CardShuffleTest : public tvtest::FrontEndTest {
protected:
    // Sprite sheets and both audio banks are loaded before any overlay is built. The coin total is
    // saved last, because open() overwrites it for each test.
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        audio.loadBanks({ "media/Master Bank.bank", "media/Cards.bank" });
        // 960 by 640 points in 32-point cells gives a grid of 30 by 20 cells.
        grid.init(32, 32, 960, 640, 0, 0);
        coinsBefore = getTotalCurrency();
    }
    void TearDown() override
    {
        // The overlay is closed before the coins are restored and before the base TearDown, so it
        // leaves a scene that still exists. The tests show that leaving stops the spin sound and
        // writes no cells.
        close();
        setTotalCurrency(coinsBefore);
        FrontEndTest::TearDown();
    }

    // The overlay is kept alive here so that a test can look at it after it
    // removed itself.
    Shuffle* open(const std::vector<kDzCardType>& owned, int coins)
    {
        // Releases the overlay from an earlier call, so the first test's loop can open one per
        // case.
        close();
        // The owned cards and coins must be set before create: the overlay reads them while it is
        // built. With 34 coins, for example, it is out of service from the first frame.
        cards.ownedCards = owned;
        setTotalCurrency(coins);
        overlay = Shuffle::create(&cards, nullptr, &grid, nullptr);
        EXPECT_NE(overlay, nullptr);
        // close() holds the only release that balances this retain.
        overlay->retain();
        _scene->addChild(overlay, 888);
        // One frame runs so the overlay's enter handling has happened before the test inspects it.
        frame();
        return overlay;
    }
    void close()
    {
        if (!overlay) {
            return;
        }
        // After its fade the overlay has already removed itself, so removeFromParent is called
        // only while it still has a parent.
        if (overlay->getParent()) {
            overlay->removeFromParent();
        }
        overlay->release();
        overlay = nullptr;
    }
    // The overlay's sprites at z-order z, in child order.
    std::vector<Sprite*> spritesAt(int z) const
    {
        // Only direct children are searched. In these tests z 10 holds the placeholders followed
        // by the landed cards, and z 11 holds the cards shown at once when the machine is absent.
        std::vector<Sprite*> found;
        for (Node* child : overlay->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite && child->getLocalZOrder() == z) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    static bool shows(Sprite* sprite, const char* frame)
    {
        // A frame name missing from the cache gives nullptr, and then this returns false instead
        // of matching.
        SpriteFrame* expected = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return expected && sprite->isFrameDisplayed(expected);
    }
    int machineCellsAt(int value) const
    {
        // Counts how many of the machine's cells in kCardSelectorCells hold the value. The tests
        // expect ten cells in all: ten at 0 with no machine, and ten solid while it stands.
        return static_cast<int>(std::count_if(Shuffle::kCardSelectorCells.begin(),
            Shuffle::kCardSelectorCells.end(), [&](int32_t index) { return grid.cells[index] == value; }));
    }
    int count(dzAudioCall::Kind kind, const std::string& name) const
    {
        // Audio calls accumulate from SetUp onward, so counts cover the whole test so far.
        return static_cast<int>(std::count_if(audio.calls.begin(), audio.calls.end(),
            [&](const dzAudioCall& call) { return call.kind == kind && call.name == name; }));
    }
    // Picks the card under the cursor and lets it land.
    void pick()
    {
        // Thirty frames are enough in these tests for the picked card to land and for the reel to
        // restart.
        overlay->selectCard();
        frames(30);
    }
    void grabBarrel()
    {
        // Sends the same custom event the overlay listens for when a barrel is grabbed.
        _director->getEventDispatcher()->dispatchCustomEvent("event_barrel_grabbed");
    }

    // The grid and card manager belong to the fixture and are passed to the overlay by pointer, so
    // they outlive it.
    gbxGrid grid;
    dzCardManager cards;
    Shuffle* overlay = nullptr;
    int coinsBefore = 0;
};

TEST_F(CardShuffleTest, FewerThanFiveOwnedCardsSitInTheirSlotsAtOnceWithTheHint)
{
    struct Case {
        std::vector<kDzCardType> owned;
        std::vector<float> xs;
    };
    // Expected x positions are slots 70 apart around 0: four cards at ±35 and ±105, two at ±35,
    // and none for an empty set.
    for (const Case& c : { Case { { kDzCardTypeShield, kDzCardTypeMagnet, kDzCardTypeGreed, kDzCardTypeWings },
                               { -105.0f, -35.0f, 35.0f, 105.0f } },
             Case { { kDzCardTypeMini, kDzCardTypeClouds }, { -35.0f, 35.0f } }, Case { {}, {} } }) {
        // Clears the deck because the overlay queues owned cards into cards.deck, and each case
        // compares it with its own overlay's deck.
        cards.deck.clear();
        open(c.owned, 100);
        EXPECT_FALSE(overlay->hasMachine());
        const std::vector<Sprite*> placeholders = spritesAt(10);
        const std::vector<Sprite*> shown = spritesAt(11);
        // The asserts end the case before the loop could index past either vector.
        ASSERT_EQ(placeholders.size(), c.xs.size());
        ASSERT_EQ(shown.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_TRUE(isAt(placeholders[i], Vec2(c.xs[i], -110.0f)));
            EXPECT_TRUE(isAt(shown[i], Vec2(c.xs[i], -110.0f)));
            // overlay->deck is in slot order, so slot i must show the menu image of the i-th
            // queued card.
            EXPECT_TRUE(shows(shown[i], cardMenuImage(overlay->deck[i])));
        }
        // Queued in slot order, every owned card once.
        EXPECT_EQ(cards.deck, overlay->deck);
        std::vector<kDzCardType> sorted = cards.deck;
        std::vector<kDzCardType> owned = c.owned;
        // Sorting both sides compares them as multisets: the same cards, each once, in whatever
        // order the overlay queued them.
        std::sort(sorted.begin(), sorted.end());
        std::sort(owned.begin(), owned.end());
        EXPECT_EQ(sorted, owned);
        bool hint = false;
        for (Node* child : overlay->getChildren()) {
            auto* label = dynamic_cast<Label*>(child);
            // Any direct child label with this text at (0, 100) counts as the hint.
            hint |= label && label->getString() == "Smash a barrel to start!" && isAt(label, Vec2(0, 100));
        }
        EXPECT_TRUE(hint);
        // Nothing spins, no cell changes, no sound.
        EXPECT_EQ(machineCellsAt(0), 10);
        EXPECT_EQ(count(dzAudioCall::Kind::Play, kSpin), 0);

        // The first barrel leaves the cards and fades the overlay out, gone after two seconds.
        grabBarrel();
        // Checked at 60 frames, in the middle of the fade, and again at 130 frames, after it ends;
        // the retained pointer stays valid for the second check.
        frames(60);
        EXPECT_EQ(overlay->getParent(), _scene);
        EXPECT_LT(overlay->getDisplayedOpacity(), 200);
        frames(70);
        EXPECT_EQ(overlay->getParent(), nullptr) << c.owned.size() << " owned";
    }
}

TEST_F(CardShuffleTest, FiveCardsWithTooFewCoinsPutTheMachineOutOfServiceAtOnce)
{
    // Cell 464 is one of the machine's ten cells. Giving it 2 beforehand shows the cells get their
    // old values back rather than being cleared: 464 holds 2 and the other nine are back at 0.
    grid.setCellValue(2, 464);
    // 34 coins is one short of the first pick's cost of 35.
    open(kFive, 34);
    ASSERT_TRUE(overlay->hasMachine());
    // The cells are back as they were at once; the reel does not move.
    EXPECT_EQ(grid.cells[464], 2);
    EXPECT_EQ(machineCellsAt(0), 9);
    // Nothing is left to put back, because the cells were restored as soon as the machine went out
    // of service.
    EXPECT_TRUE(overlay->savedCells.empty());
    const float reelX = overlay->reelX;
    frames(40);
    EXPECT_EQ(overlay->reelX, reelX);
    EXPECT_TRUE(isAt(overlay->machine, Vec2(0, 105)));
    EXPECT_TRUE(isAt(overlay->outOfServiceSign, Vec2(0, 11)));
    // A grey machine front and red first digits on the wallet and the cost mark a pick the player
    // cannot pay for.
    EXPECT_TRUE(sameColour(overlay->machineFront->getDisplayedColor(), Color3B(100, 100, 100)));
    for (dzLabelNumber* number : { overlay->walletNumber, overlay->costNumber }) {
        ASSERT_FALSE(number->digits.empty());
        EXPECT_TRUE(sameColour(number->digits.front()->getColor(), Color3B(255, 0, 0)));
    }
    EXPECT_EQ(overlay->walletNumber->value, 34);
    EXPECT_EQ(overlay->costNumber->value, 35);
    EXPECT_EQ(getTotalCurrency(), 34);
    // The spin sound runs on until the overlay leaves.
    EXPECT_EQ(count(dzAudioCall::Kind::Play, kSpin), 1);
    // A handle of -1 means no spin sound is running. Leaving the scene stops the sound once and
    // resets the handle.
    EXPECT_NE(overlay->spinSoundHandle, -1);
    overlay->removeFromParent();
    EXPECT_EQ(overlay->spinSoundHandle, -1);
    EXPECT_EQ(count(dzAudioCall::Kind::Stop, kSpin), 1);
}

TEST_F(CardShuffleTest, FourPicksCostThirtyFiveToSixtyFiveAndQueueTheCardsInPickOrder)
{
    // 1000 coins cover all four picks: 35 + 45 + 55 + 65 = 200, so 800 coins remain.
    open(kFive, 1000);
    frames(30);
    ASSERT_TRUE(overlay->hasMachine());
    EXPECT_EQ(machineCellsAt(kGbxCellSolid), 10);
    // Sixty reel sprites. A start of -330 matches reelStartFor(5) in the unit tests, and after 30
    // frames the reel is already left of it.
    EXPECT_EQ(overlay->reel->getChildrenCount(), 60);
    EXPECT_EQ(overlay->reelStartX, -330.0f);
    EXPECT_LT(overlay->reelX, -330.0f) << "the reel runs";

    int coins = 1000;
    for (int cost : { 35, 45, 55, 65 }) {
        const size_t deckBefore = overlay->deck.size();
        pick();
        coins -= cost;
        EXPECT_EQ(getTotalCurrency(), coins);
        EXPECT_EQ(overlay->walletNumber->value, coins);
        // The cost shown is the next pick's price, 10 more than the one just paid; after the
        // fourth pick it reads 75.
        EXPECT_EQ(overlay->costNumber->value, cost + 10);
        // The picked card is gone from the deck and from the rebuilt reel.
        const kDzCardType picked = overlay->chosenCards.back();
        EXPECT_EQ(overlay->deck.size(), deckBefore - 1);
        EXPECT_EQ(std::count(overlay->deck.begin(), overlay->deck.end(), picked), 0);
        // The fourth pick sends the machine away, so only the first three picks check that the
        // reel spins and was rebuilt without the card. Reel sprites carry their card type as their
        // tag.
        if (overlay->chosenCards.size() < 4) {
            EXPECT_TRUE(overlay->spinning);
            for (Node* card : overlay->reel->getChildren()) {
                ASSERT_NE(card->getTag(), picked);
            }
        }
    }
    // The card manager's queue ends up with the chosen cards in pick order.
    EXPECT_EQ(cards.deck, overlay->chosenCards);
    EXPECT_EQ(spritesAt(10).size(), 8u) << "four placeholders and four landed cards";
    for (int slot = 0; slot < 4; ++slot) {
        // Landed cards follow the four placeholders in child order, so slot s is sprite 4 + s.
        EXPECT_TRUE(isAt(spritesAt(10)[4 + slot], Vec2(Shuffle::slotX(slot, 4), -110.0f)));
    }
    // The machine leaves upwards and the cells are open again.
    EXPECT_TRUE(isAt(overlay->machine, Vec2(0, 300)));
    EXPECT_EQ(machineCellsAt(0), 10);
    EXPECT_EQ(count(dzAudioCall::Kind::Play, "event:/Cards/CardSelector/SelectCard"), 4);
}

TEST_F(CardShuffleTest, StartingASpinWhileTheSoundPlaysStartsNoSecondSound)
{
    open(kFive, 1000);
    // The second call comes while the sound is still playing, so only one Play is recorded.
    overlay->startSpin();
    overlay->startSpin();
    EXPECT_EQ(count(dzAudioCall::Kind::Play, kSpin), 1);
    pick();
    // The pick stops the sound once; when the card lands the next spin starts it again.
    EXPECT_EQ(count(dzAudioCall::Kind::Stop, kSpin), 1);
    EXPECT_EQ(count(dzAudioCall::Kind::Play, kSpin), 2) << "the landed card restarts the spin";
}

TEST_F(CardShuffleTest, TheFirstBarrelBeforeAPickFillsTheQueueAndTakesTheMachineAway)
{
    open(kFive, 1000);
    // The barrel comes before any pick, so four of the five owned cards are queued without
    // charging: the coins stay at 1000.
    grabBarrel();
    EXPECT_FALSE(overlay->hasMachine());
    ASSERT_EQ(cards.deck.size(), 4u);
    const std::vector<Sprite*> shown = spritesAt(10);
    ASSERT_EQ(shown.size(), 8u);
    // Each landed card, after the four placeholders, shows the card queued for its slot.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(shows(shown[4 + i], cardMenuImage(cards.deck[i])));
        EXPECT_TRUE(isAt(shown[4 + i], Vec2(Shuffle::slotX(static_cast<int32_t>(i), 4), -110.0f)));
    }
    EXPECT_EQ(machineCellsAt(0), 10);
    EXPECT_EQ(count(dzAudioCall::Kind::Stop, kSpin), 1);
    EXPECT_EQ(getTotalCurrency(), 1000);
    // Later barrels are not heard.
    grabBarrel();
    EXPECT_EQ(spritesAt(10).size(), 8u);
    // 125 frames give the fade time to finish, and the overlay removes itself.
    frames(125);
    EXPECT_EQ(overlay->getParent(), nullptr);
}

// The machine puts back only the cells it made solid and that are still as it
// left them, each once: a cell solid before, one broken meanwhile and one
// changed after the machine left all keep their values.
TEST_F(CardShuffleTest, PuttingCellsBackKeepsChangesMadeMeanwhile)
{
    // Before the machine comes, cell 464 is already solid and cell 465 holds a cloud; the machine
    // then makes all ten cells solid.
    grid.setCellValue(kGbxCellSolid, 464);
    grid.setCellValue(kGbxCellCloud, 465);
    open(kFive, 1000);
    EXPECT_EQ(machineCellsAt(kGbxCellSolid), 10);
    EXPECT_EQ(overlay->savedCells.count(464), 0u) << "already solid, not changed";
    // Cells 494 and 464 change while the machine stands, so neither is as the machine left it.
    grid.setCellValue(1, 494);
    grid.setCellValue(1, 464);

    grabBarrel();
    // 464 was never saved and 494 changed meanwhile, so both keep 1. Only 465 gets its saved cloud
    // back.
    EXPECT_EQ(grid.cells[464], 1);
    EXPECT_EQ(grid.cells[465], kGbxCellCloud);
    EXPECT_EQ(grid.cells[494], 1);
    // Ten cells minus 464, 465 and 494 leaves seven back at 0.
    EXPECT_EQ(machineCellsAt(0), 7);

    // The level changes after the machine left; leaving the scene writes nothing.
    grid.setCellValue(kGbxCellSolid, 495);
    overlay->removeFromParent();
    EXPECT_EQ(grid.cells[495], kGbxCellSolid);
}

} // namespace
