#pragma once

#include "game/app/data/dzCardType.h"
#include "game/app/data/dzCoinConfig.h"
#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/modes/cards/dzCardManager.h"
#include "game/modes/dzBarrelSupply.h"
#include "game/modes/dzGmBaseManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class Sprite;
} // namespace engine

class dzFillNode;
struct dzCardActivation;
class dzHUDCounter;

// The arcade round (one player): one barrel at a time on a platform away from
// the player; a grabbed barrel breaks into coins and the next appears 0.5 s
// later elsewhere; every fifth barrel is a level up ("event_new_round", the
// next trap round, richer coins); every fifteenth counted barrel brings a
// card of the owned deck (the card manager). The barrels card puts the rest
// of a level on the field at once, greed gilds the barrels and the coins. The
// round has no end of its own: the scene ends it when the player dies.
//
// The scene sets scene, then calls setupFromFile, then sets delegate and rail
// manager, and owns the manager; the scene's grid, entity world and players
// outlive it. The HUD (next-card display, score and wallet counters, all
// transparent until the first barrel) goes onto the scene when the scene
// object is also a node. Main thread only.
class dzGmArcadeManager : public dzGmBaseManager, public dzPickupDelegate, public dzBarrelSupply {
public:
    static constexpr int32_t kBarrelsPerLevel = 5;
    // How far a new barrel keeps from the player while the barrels card is worn.
    static constexpr float kBarrelsCardMinDistance = 50.0f;
    // Seconds between a grab and the next barrel.
    static constexpr float kRespawnDelay = 0.5f;
    // Cells of the director's stand in the third arena and in the others.
    static constexpr int32_t kStartCellArenaThree = 276;
    static constexpr int32_t kStartCell = 215;
    static constexpr float kAudienceFill = 0.2f;

    dzGmArcadeManager();
    // Removes the card listeners; the barrel part removes its own and makes
    // the manager's pickups forget it.
    ~dzGmArcadeManager() override;

    // Stores the three pointers, picks the start position and the candidate
    // cells (solid run cells outside the edge columns), reads the coin
    // configuration (kinds worth 0 or less are dropped, logged), listens for
    // the barrel manipulator and the card events, readies the card manager and
    // builds the HUD; the audience fills to 0.2. False (logged) without a
    // world grid.
    virtual bool setupFromFile(gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath);
    // Ignored while running; otherwise the first barrel stands at once and the
    // deck starts from its first card.
    void start() override;
    void stop() override;
    // Play time, then the worn card's clock.
    void update(float dt) override;

    // Barrels: the grab (score, coins, level, card count, next barrel). Coins:
    // the run's coin value. Other pickups are ignored.
    void pickupCollected(dzPickup* pickup, dzSpriteEntity* by) override;
    // A barrel that fell out or was destroyed is replaced at once.
    void pickupLost(dzPickup* pickup) override;
    void pickupDestroyed(dzPickup* pickup, dzSpriteEntity* by) override;
    // A barrel's cell is free again.
    void pickupRemoved(dzPickup* pickup) override;
    // A barrel carried off frees its cell at once.
    void pickupLeftCell(dzPickup* pickup) override { freeBarrelCell(pickup); }

    void levelUp();
    // Coins worth up to the level's budget (rounds[min(level, last)] x
    // multiplier); all gold under greed (the most valuable kind when there is
    // no "gold"). Nothing without rounds or kinds.
    void spawnCoins(int level, const engine::Vec2& position, float multiplier);
    void spawnCoin(const std::string& kind, int value, const engine::Vec2& position, float decayDuration,
        float friction);

    void onCardActivated(const dzCardActivation* activation);
    void onCardDeactivated(const dzCardActivation* activation);

    // "high_score_arcade_" + the current arena's name in lower case
    // ("arena_two"; "error!" for an arena outside 0..2).
    static std::string getHighScoreStatName();
    // The stat's value; 0 (logged) when there is no such stat.
    static int getHighScore();
    // Keeps the best of the stored score, this run's barrels and the player's
    // score on the "arcade_global_around_user" board in the stat; the first
    // call notes the best before the run in bestBeforeRound.
    void updateHighScore();

    dzCoinConfig coinConfig;
    kDzCardType activeCard = kDzCardTypeNone;
    engine::EventListenerCustom* cardActivatedListener = nullptr;
    engine::EventListenerCustom* cardDeactivatedListener = nullptr;
    int32_t coinsCollected = 0;
    int32_t barrelsGrabbed = 0;
    // The arena's best before updateHighScore raised it with this run (the
    // stored stat or the player's leaderboard score, the higher); -1 until then.
    int32_t bestBeforeRound = -1;
    // Set by the scene once coinsCollected is in the balance.
    bool coinsBanked = false;
    bool firstBarrelPending = false;
    bool barrelsCardActive = false;
    bool respawnBarrels = true;
    dzCardManager cardManager;
    engine::Sprite* cardFrame = nullptr;
    dzFillNode* cardFill = nullptr;
    dzHUDCounter* walletCounter = nullptr;
    dzHUDCounter* barrelCounter = nullptr;

protected:
    // 50 while the barrels card is worn, else 350.
    float barrelMinDistance() const override;
    // While greed is worn.
    bool barrelsGolden() const override;

private:
    void readCoinConfig(const std::string& configPath);
    void buildHud();
    void fadeInHud();
    void showNextCard();
    void grabBarrel(dzBarrel* barrel, dzSpriteEntity* by);
    // The wallet counter shows the balance plus this run's coins (the balance
    // alone once they are banked); its text is set again only when that sum
    // differs from the one shown, so the card machine's payments show too.
    void showWallet();

    // The coin kind greed gives: "gold", else the most valuable kind.
    std::string greedCoinKind;
    // The sum the wallet counter shows; -1 before it shows one.
    int32_t walletShown = -1;
};
