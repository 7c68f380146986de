// The card selector at the start of arcade rounds of the game's own scene:
// drawn and checked by pixel probes (with TOVSHOLT_SCREENSHOT_DIR set the
// frames are written there as PNG files), and worked by player one's body.

#include "game/frontend/dzMenuArcadeCardShuffle.h"

#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/modes/cards/dzCardManager.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/round/SceneTestSupport.h"
#include "tests/support/Palette.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Shuffle = dzMenuArcadeCardShuffle;

// The generated sheets' colours: an empty slot, the machine's parts (each card has a colour of its own).
constexpr tvtest::Rgba kSlot = tvtest::rgba(resgen::kHud);
constexpr tvtest::Rgba kMachine = tvtest::rgba(resgen::kMachine);
// The machine's red push button; the out-of-service sign's plank.
constexpr tvtest::Rgba kButton = tvtest::rgba(resgen::kMachineButton);
constexpr tvtest::Rgba kOutOfServicePlank = tvtest::rgba(resgen::kOutOfServicePlank);
// The machine greyed to (100, 100, 100).
constexpr tvtest::Rgba kGreyMachine { 47, 51, 59, 255 };

const std::vector<std::string> kFiveCards { "shield", "magnet", "greed", "athlete", "wings" };

class CardShuffleRoundTest : public tvtest::InEnglish<tvtest::SceneTest> {
protected:
    void TearDown() override
    {
        InEnglish::TearDown();
        dzCardCatalogue::getInstance()->loadStates();
    }

    // An arcade round of the game's own manager with the cards bought, the
    // coins and the selector already explained; null when it cannot start.
    dzGameScene* startArcade(const std::vector<std::string>& bought, int coins)
    {
        dzGameModeTable::reset();
        runner = std::make_unique<tvtest::RoundRunner>([bought, coins] {
            dzCardCatalogue* catalogue = dzCardCatalogue::getInstance();
            for (dzCardCatalogueEntry* entry : catalogue->getAllEntries()) {
                entry->state = dzCardCatalogueEntry::Available;
            }
            for (const std::string& name : bought) {
                catalogue->findEntry(name)->state = dzCardCatalogueEntry::Bought;
            }
            if (dzSettingsFile* save = dzSettingsManager::getInstance()->getFile("save.sav")) {
                save->setBool("director_explained_card_selector", true, false);
            }
            setTotalCurrency(coins);
            return dzGameScene::createScene(true);
        });
        runner->setup = setupFor(0, kDzGameModeArcade);
        runner->seed = 7;
        runner->resourcesDir = TOVSHOLT_RESOURCES_DIR;
        return runner->start() ? roundOnStage() : nullptr;
    }

    static Shuffle* selectorOf(dzGameScene* scene)
    {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* selector = dynamic_cast<Shuffle*>(child)) {
                return selector;
            }
        }
        return nullptr;
    }

    // The selector of an arcade round with five cards bought and the coins,
    // past the drop of the machine and of its sign; null when there is none.
    Shuffle* selectorAtRest(int coins)
    {
        dzGameScene* scene = startArcade(kFiveCards, coins);
        Shuffle* selector = scene ? selectorOf(scene) : nullptr;
        frames(40);
        return selector;
    }

    // The colour at a point of the overlay's space, as the 960-pixel test
    // window shows the middle of the 1138-point stage.
    static tvtest::Rgba colourAt(const engine::Vec2& overlayPoint)
    {
        return tvtest::pixelAt(static_cast<int>(480.0f + 2.0f * overlayPoint.x),
            static_cast<int>(320.0f + 2.0f * overlayPoint.y));
    }
    // Puts player one's body centre at the point, at rest.
    static void placeBody(const engine::Vec2& centre)
    {
        gbxPlayer* player = roundOnStage()->players.front();
        player->setPosition(centre - player->bodyOffset);
        player->body->velocity = engine::Vec2::ZERO;
        player->body->force = engine::Vec2::ZERO;
    }
    // Player one's body just under the machine's button at rest (its box
    // 40 x 20 about (480, 480) in arena points), overlapping it by 3.
    void standAgainstButton()
    {
        const gbxAABB& box = roundOnStage()->players.front()->body->box;
        placeBody(engine::Vec2(480.0f, 470.0f - box.halfSize.y + 3.0f));
    }
    static std::string text(const tvtest::Rgba& c)
    {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
    }
};

TEST_F(CardShuffleRoundTest, FourOwnedCardsShowInTheirSlotsFromTheFirstFrame)
{
    dzGameScene* scene = startArcade({ "shield", "magnet", "greed", "wings" }, 500);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getState(), kDzSceneStateCardSelection);
    Shuffle* selector = selectorOf(scene);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getLocalZOrder(), 888);
    EXPECT_FALSE(selector->hasMachine());
    auto* arcade = dynamic_cast<dzGmArcadeManager*>(scene->modeManager);
    ASSERT_NE(arcade, nullptr);
    EXPECT_EQ(arcade->cardManager.deck, selector->deck);
    bool hint = false;
    for (engine::Node* child : selector->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (label && label->getString() == "Smash a barrel to start!") {
            hint = true;
            // It lies over the top platforms: a player or barrel there shows through it.
            EXPECT_LE(label->getDisplayedOpacity(), 190);
        }
    }
    EXPECT_TRUE(hint);

    frame();
    EXPECT_TRUE(tvtest::saveScreenshot("card_shuffle_four_cards.png", 960, 640));
    // The lower part of each card, clear of its caption: four cards, each in a colour of its own.
    std::vector<tvtest::Rgba> cards;
    for (float x : { -105.0f, -35.0f, 35.0f, 105.0f }) {
        const tvtest::Rgba seen = colourAt({ x, -110.0f - 25.0f });
        EXPECT_FALSE(tvtest::near(seen, kSlot, 3)) << "slot " << x << ": " << text(seen);
        for (const tvtest::Rgba& other : cards) {
            EXPECT_FALSE(tvtest::near(seen, other, 3)) << "slot " << x << " repeats " << text(seen);
        }
        cards.push_back(seen);
    }
    // No machine over the top of the arena.
    EXPECT_FALSE(tvtest::near(colourAt({ -80.0f, 60.0f }), kMachine, 3));

    // Slots and cards are see-through: the floor and the pit under them show.
    int slotSprites = 0;
    for (engine::Node* child : selector->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->isVisible() && std::abs(sprite->getPositionY() - Shuffle::kSlotY) < 0.5f) {
            ++slotSprites;
            EXPECT_LE(sprite->getDisplayedOpacity(), 128) << "the slot at x " << sprite->getPositionX();
        }
    }
    EXPECT_EQ(slotSprites, 8) << "four slots and their four cards";
}

TEST_F(CardShuffleRoundTest, FiveCardsAndThirtyFourCoinsFindTheMachineOutOfService)
{
    Shuffle* selector = selectorAtRest(34);
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(selector->hasMachine());
    EXPECT_TRUE(tvtest::saveScreenshot("card_shuffle_out_of_service.png", 960, 640));
    // The board's steel greys out; the sign hangs in front of the reel, not greyed.
    const tvtest::Rgba board = colourAt({ -60.0f, 145.0f });
    EXPECT_TRUE(tvtest::near(board, kGreyMachine, 3)) << text(board);
    const tvtest::Rgba sign = colourAt({ -30.0f, 101.0f });
    EXPECT_TRUE(tvtest::near(sign, kOutOfServicePlank, 3)) << text(sign);
    // Empty slots wait for the cards, see-through: what lies beneath shows.
    const tvtest::Rgba slot = colourAt({ -105.0f, -135.0f });
    selector->setVisible(false);
    frame();
    const tvtest::Rgba beneath = colourAt({ -105.0f, -135.0f });
    selector->setVisible(true);
    frame();
    EXPECT_FALSE(tvtest::near(slot, kSlot, 8)) << text(slot) << " over " << text(beneath);
    EXPECT_FALSE(tvtest::near(slot, beneath, 3)) << text(slot) << " over " << text(beneath);

    // Standing against the button buys nothing.
    runner->runUntil(
        [&] {
            standAgainstButton();
            return false;
        },
        20);
    EXPECT_TRUE(selector->chosenCards.empty());
    EXPECT_EQ(getTotalCurrency(), 34);
}

TEST_F(CardShuffleRoundTest, TheReelShowsOnlyThroughTheMachinesWindow)
{
    Shuffle* selector = selectorAtRest(500);
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(selector->reel, nullptr);
    // Held still, so two frames differ only by the reel.
    selector->spinning = false;
    frames(1);
    EXPECT_TRUE(tvtest::saveScreenshot("card_shuffle_reel.png", 960, 640));

    // The reel's row in the overlay: the machine at rest (y 105), the reel 3 above.
    const float rowY = 105.0f + 3.0f;
    const float windowLeft = Shuffle::kReelWindow.getMinX();
    const float windowRight = Shuffle::kReelWindow.getMaxX();
    std::vector<engine::Vec2> outside;
    std::vector<engine::Vec2> within;
    for (float x = -200.0f; x <= 200.0f; x += 5.0f) {
        if (x < windowLeft - 1.0f || x > windowRight + 1.0f) {
            outside.push_back({ x, rowY });
        } else if (x > windowLeft + 1.0f && x < windowRight - 1.0f) {
            within.push_back({ x, rowY });
        }
    }
    std::vector<tvtest::Rgba> withReel;
    for (const std::vector<engine::Vec2>* points : { &outside, &within }) {
        for (const engine::Vec2& point : *points) {
            withReel.push_back(colourAt(point));
        }
    }
    selector->reel->setVisible(false);
    frames(1);
    size_t i = 0;
    for (const engine::Vec2& point : outside) {
        const tvtest::Rgba without = colourAt(point);
        EXPECT_TRUE(tvtest::near(withReel[i++], without, 0))
            << "the reel shows at x " << point.x << ": " << text(withReel[i - 1]) << " over " << text(without);
    }
    int reelSeen = 0;
    for (const engine::Vec2& point : within) {
        reelSeen += tvtest::near(withReel[i++], colourAt(point), 0) ? 0 : 1;
    }
    EXPECT_GT(reelSeen, static_cast<int>(within.size()) / 2) << "the reel shows through the window";
}

// The button the director tells the player to touch: the machine's board,
// drawn after it at the same z, leaves it in sight where it sits, (0, -25) in
// the machine at rest (0, 105).
TEST_F(CardShuffleRoundTest, TheMachinesButtonShowsWhereItSits)
{
    Shuffle* selector = selectorAtRest(500);
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(selector->button, nullptr);
    EXPECT_TRUE(tvtest::saveScreenshot("card_shuffle_button.png", 960, 640));
    const engine::Vec2 centre(0.0f, 105.0f - 25.0f);
    int red = 0;
    for (const float dx : { -12.0f, -6.0f, 0.0f, 6.0f, 12.0f }) {
        const tvtest::Rgba seen = colourAt(centre + engine::Vec2(dx, 0.0f));
        red += tvtest::near(seen, kButton, 3) ? 1 : 0;
        EXPECT_FALSE(tvtest::near(seen, kMachine, 3)) << "the board covers the button at x " << dx;
    }
    EXPECT_EQ(red, 5) << "the button's red cap across its middle";
}

// The player climbing to the button and pressing it is behind the board (the
// selector at z 888 over the players at z 10): through its glass and a faint
// copy of him over it he stays in sight. Seen: the pixels of his box that
// change when he is hidden.
TEST_F(CardShuffleRoundTest, ThePlayerShowsThroughTheBoardAsHeClimbsToTheButtonAndPressesIt)
{
    Shuffle* selector = selectorAtRest(500);
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(selector->hasMachine());
    dzGameScene* scene = roundOnStage();
    gbxPlayer* player = scene->players.front();
    const gbxAABB& box = player->body->box;
    struct Case {
        const char* name;
        float belowButton;
    };
    for (const Case& at : { Case { "climbing", 12.0f }, Case { "pressing", -3.0f } }) {
        SCOPED_TRACE(at.name);
        placeBody(engine::Vec2(480.0f, 470.0f - box.halfSize.y - at.belowButton));
        frame();
        EXPECT_TRUE(tvtest::saveScreenshot(std::string("card_shuffle_player_") + at.name + ".png", 960, 640));
        const engine::Rect seen = arenaWindowBox(player);
        const std::vector<tvtest::Rgba> shown = pixelsIn(seen);
        player->setVisible(false);
        frame();
        const std::vector<tvtest::Rgba> hidden = pixelsIn(seen);
        int changed = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            changed += tvtest::near(shown[i], hidden[i], 24) ? 0 : 1;
        }
        player->setVisible(true);
        EXPECT_GT(changed, static_cast<int>(shown.size()) / 4) << "the player behind the board";
    }
}

// Four cards bought at the machine (35 + 45 + 55 + 65 coins), then the first
// barrel smashed: the round's wallet counter shows what the machine left plus
// the run's coins, as the game-over board will.
TEST_F(CardShuffleRoundTest, TheWalletCounterShowsTheBalanceTheMachineLeft)
{
    Shuffle* selector = selectorAtRest(5000);
    ASSERT_NE(selector, nullptr);
    dzGameScene* scene = roundOnStage();
    auto* arcade = dynamic_cast<dzGmArcadeManager*>(scene->modeManager);
    ASSERT_NE(arcade, nullptr);
    ASSERT_NE(arcade->walletCounter, nullptr);
    const bool bought = runner->runUntil(
        [&] {
            standAgainstButton();
            return selector->chosenCards.size() == 4;
        },
        240);
    ASSERT_TRUE(bought);
    ASSERT_EQ(getTotalCurrency(), 4800);

    dzPickupsController& pickups = scene->entityWorld.pickupsController;
    ASSERT_FALSE(pickups.getBarrels().empty());
    runner->placePlayer(0, pickups.getBarrels().front()->getPosition());
    ASSERT_TRUE(runner->runUntil([&] { return arcade->barrelsGrabbed == 1; }, 60));
    EXPECT_EQ(arcade->walletCounter->text, std::to_string(4800 + arcade->coinsCollected) + "x");
}

// The machine worked by player one's body, over a round whose own selector
// has no machine: the cells under the player stay open, the rest close, and
// touching the button buys the card under the cursor.
TEST_F(CardShuffleRoundTest, ThePlayersBoxKeepsItsCellsOpenAndPressesTheButton)
{
    dzGameScene* scene = start(kDzGameModeArcade);
    ASSERT_NE(scene, nullptr);
    for (int32_t index : Shuffle::kCardSelectorCells) {
        scene->grid.setCellValue(0, index);
    }
    dzCardManager cards;
    cards.ownedCards = { kDzCardTypeShield, kDzCardTypeMagnet, kDzCardTypeGreed, kDzCardTypeAthlete,
        kDzCardTypeWings };
    setTotalCurrency(100);
    gbxPlayer* player = scene->players.front();
    // The body (26 x 35) inside column 14 from row 15 to row 17.
    placeBody(engine::Vec2(464.0f, 528.0f));
    ASSERT_TRUE(player->body->box.halfSize.equals(engine::Vec2(13.0f, 17.5f)));

    Shuffle* selector = Shuffle::create(&cards, &scene->entityWorld, &scene->grid, player);
    ASSERT_NE(selector, nullptr);
    scene->addChild(selector, 888);
    for (int32_t index : { 464, 494, 524 }) {
        EXPECT_EQ(scene->grid.cells[index], 0) << "cell " << index << " under the player stays open";
    }
    for (int32_t index : { 465, 495, 525, 554, 555, 584, 585 }) {
        EXPECT_EQ(scene->grid.cells[index], kGbxCellSolid) << index;
    }

    // Once the machine has dropped in, the player jumps against the button.
    runWithPlayerClear(scene, [] { return false; }, 40);
    player->isProtected = true;
    const bool picked = runner->runUntil(
        [&] {
            standAgainstButton();
            return !selector->chosenCards.empty();
        },
        30);
    EXPECT_TRUE(picked);
    EXPECT_EQ(getTotalCurrency(), 65);
    EXPECT_EQ(cards.deck, selector->chosenCards);

    selector->removeFromParent();
    for (int32_t index : Shuffle::kCardSelectorCells) {
        EXPECT_EQ(scene->grid.cells[index], 0) << index;
    }
}

} // namespace
