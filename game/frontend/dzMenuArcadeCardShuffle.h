#pragma once

#include "game/app/data/dzCardType.h"
#include "game/ui/dzMenuScene.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace engine {
class ClippingNode;
class EventCustom;
class EventListenerCustom;
class Sprite;
} // namespace engine

class dzCardManager;
class dzEntityWorld;
class dzLabelNumber;
class gbxGrid;
class gbxPlayer;

// The card selector over the start of an arcade round, a child of the round's
// scene at z 888 (not a screen of a stack). With five or more owned cards a
// machine drops in at the top of the arena and spins a reel of the owned
// cards; each time the first player's body touches its button the card under
// the cursor is bought (35 coins, then 10 more per pick) and flies into one
// of four slots. With fewer owned cards they sit in the slots at once. The
// first "event_barrel_grabbed" fills the card manager's deck, shows the final
// cards, fades out and removes the overlay.
//
// While the machine stands, the ten grid cells behind it are solid. Only the
// cells it changed are put back, and only while they still hold the solid
// value it wrote; a cell under the first player's body when the machine
// arrives is left as it is.
//
// Coordinates are the overlay's own (dzMenuScene: scaled 2 about the window
// centre). Card manager, entity world, grid and player are not owned and may
// be null (no cards, no shakes, no cells, no button presses). Main thread only.
class dzMenuArcadeCardShuffle : public dzMenuScene {
public:
    static constexpr int32_t kSlotSpacing = 70;
    static constexpr float kSlotY = -110.0f;
    static constexpr int32_t kFirstCost = 35;
    static constexpr int32_t kCostStep = 10;
    static constexpr float kReelSpeed = 200.0f;
    static constexpr float kReelCardSpacing = 30.0f;
    static constexpr int32_t kReelSprites = 60;
    // Owned cards from which the machine appears.
    static constexpr size_t kMachineCards = 5;
    static constexpr int32_t kButtonActionTag = 1234;
    // The opening in the machine's board (machine-front space) through which
    // the reel shows; the reel is drawn only there.
    static constexpr engine::Rect kReelWindow { -80.0f, -17.0f, 160.0f, 40.0f };
    // Where the arena starts in the 1138-point window.
    static constexpr float kArenaLeft = 89.0f;
    // Columns 14 and 15 of rows 15 to 19: the machine's place in the grid.
    static constexpr std::array<int32_t, 10> kCardSelectorCells { 464, 465, 494, 495, 524, 525, 554, 555, 584,
        585 };

    // The reel's x after dt seconds from x: 200 units a second to the left;
    // passing wrapX jumps it back by one deck length (to x - wrapX + startX).
    static float advanceReel(float x, float dt, float wrapX, float startX);
    // Start and wrap x of a reel of deckSize cards: -(n + 6) x 30 and -(2n + 6) x 30.
    static float reelStartFor(size_t deckSize);
    static float reelWrapFor(size_t deckSize);
    // Index of the reel card nearest the cursor for a reel at reelX with cards
    // at cardXs (reel space), or -1 for none. A later card must beat the best
    // distance so far truncated to an integer.
    static int32_t nearestCard(float reelX, std::span<const float> cardXs);
    // Coins the pick costs after `picksMade` picks: 35, 45, 55, 65...
    static int32_t costOfPick(int32_t picksMade);
    // x of slot i of slotCount: 70 apart, centred on 0.
    static float slotX(int32_t slot, int32_t slotCount);
    // The reel frame of a card kind, "TVL_cardselector_card_<image>.png"; empty for other values.
    static std::string cardSelectorImage(kDzCardType type);

    // Autoreleased; null when init fails.
    static dzMenuArcadeCardShuffle* create(
        dzCardManager* cardManager, dzEntityWorld* entityWorld, gbxGrid* grid, gbxPlayer* firstPlayer);
    ~dzMenuArcadeCardShuffle() override;

    using dzMenuScene::init;
    // False only when the menu screen's init fails.
    bool init(dzCardManager* cardManager, dzEntityWorld* entityWorld, gbxGrid* grid, gbxPlayer* firstPlayer);
    // With the machine: starts the reel and the update and closes the cells;
    // out of service at once when the coins do not cover the first pick.
    // Always: listens for the first barrel.
    void onEnter() override;
    // Stops the spin sound, the update and the listeners and puts the cells back.
    void onExit() override;
    // Moves the reel, tests the first player's body against the button and
    // shows him through the board while he is behind it.
    void update(float dt) override;

    // Rebuilds the reel from the deck and starts the spin sound unless it plays.
    void startSpin();
    // Buys the card under the cursor and sends it to its slot; only while spinning.
    void selectCard();
    void flyChosenCard(kDzCardType card, float slotOriginX, float slotY, float flightSeconds);
    void onCardLanded();
    void showOutOfService();
    void onBarrelGrabbed(engine::EventCustom* event);
    // Puts back each cell the machine made solid that still is; each only once.
    void restoreCells();

    // Whether the machine was built (five or more owned cards).
    bool hasMachine() const { return machine != nullptr; }
    // Number of cards in the card manager's deck (0 without one).
    size_t queuedCards() const;

    int32_t cardSpacing = kSlotSpacing;
    int32_t cost = kFirstCost;
    int32_t spinSoundHandle = -1;
    float reelX = 0.0f;
    float reelWrapX = 0.0f;
    float reelStartX = 0.0f;
    bool spinning = true;
    engine::Node* machine = nullptr;
    engine::Node* reel = nullptr;
    // The reel's parent, clipping it to kReelWindow.
    engine::ClippingNode* reelWindow = nullptr;
    engine::EventListenerCustom* barrelListener = nullptr;
    dzCardManager* cardManager = nullptr;
    std::vector<kDzCardType> deck;
    std::vector<kDzCardType> chosenCards;
    // Cell index -> its value before the machine made it solid; only the
    // cells the machine changed, until they are put back.
    std::map<int32_t, int32_t> savedCells;
    int32_t landedCount = 0;
    int32_t slotCount = 0;
    engine::Sprite* face = nullptr;
    engine::Sprite* button = nullptr;
    engine::Sprite* leftHand = nullptr;
    engine::Sprite* rightHand = nullptr;
    engine::Sprite* outOfServiceSign = nullptr;
    engine::Node* machineFront = nullptr;
    engine::Sprite* board = nullptr;
    // A faint copy of the first player over the board while he is behind it
    // (the machine stands over the players), so he is seen climbing to the
    // button and pressing it.
    engine::Sprite* playerThrough = nullptr;
    gbxGrid* grid = nullptr;
    gbxPlayer* player = nullptr;
    dzLabelNumber* walletNumber = nullptr;
    dzLabelNumber* costNumber = nullptr;
    dzEntityWorld* entityWorld = nullptr;

private:
    dzMenuArcadeCardShuffle() = default;

    void buildMachine();
    void stopUpdating();
    void showPlayerThrough();
    static engine::ClippingNode* makeReelWindow();
    void addSign(
        engine::Node* sign, const char* titleKey, dzLabelNumber* number, const engine::Vec2& numberPosition);
    void closeCells();
    bool cellUnderPlayer(int32_t index) const;
    engine::Sprite* addCardSprite(kDzCardType card, const engine::Vec2& position, int zOrder);
    void stopSpinSound();
    bool ownsMachineCards() const;

    dzWidgetFrames _frames { "card shuffle" };
};
