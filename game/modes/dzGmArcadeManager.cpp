/*
 * Runs the arcade round. setupFromFile prepares the start position, the barrels, the coin
 * configuration, the card event listeners, the card manager and the HUD, and start places the
 * first barrel. Each grabbed barrel, through pickupCollected and grabBarrel, advances the card
 * counter, the barrel count and the level, and scatters coins from the round's budget. Card
 * effects reach this manager only through the cardmanager events, which set activeCard,
 * barrelsCardActive and golden barrels; update refreshes the wallet and runs the worn card's
 * clock.
 */
#include "game/modes/dzGmArcadeManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "game/app/cards/dzCardActivation.h"
#include "game/app/data/dzScrambledDataFile.h"
#include "game/app/dzGameSetup.h"
#include "game/app/stats/dzLeaderBoards.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/background/dzBackground.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/nodes/dzFillNode.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzBarrel.h"
#include "game/arena/pickups/dzCoin.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzFrameSprite.h"
#include "game/modes/dzGameModeManagerDelegate.h"
#include "game/modes/dzRoundStateSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

namespace {

constexpr int32_t kHudZ = 99;
constexpr int32_t kCoinZ = 1;
constexpr float kHudFadeIn = 0.25f;
const char* const kHudFont = "fonts/TVL_dorv.fnt";

} // namespace

// Passes itself as both owner and delegate of the barrel supply, so barrels report to this
// manager.
dzGmArcadeManager::dzGmArcadeManager()
    : dzBarrelSupply(this, this)
{
}

dzGmArcadeManager::~dzGmArcadeManager()
{
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListenerCustom* listener : { cardActivatedListener, cardDeactivatedListener }) {
        if (listener) {
            dispatcher->removeEventListener(listener);
        }
    }
    // The pointer is cleared only while it still points at this member, since the member dies with
    // this object.
    if (entityWorld && entityWorld->cardManager == &cardManager) {
        entityWorld->cardManager = nullptr;
    }
}

bool dzGmArcadeManager::setupFromFile(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath)
{
    // running and the barrel state are reset before the grid check, so they hold even when set-up
    // fails.
    init(world, entities, roundPlayers);
    running = false;
    barrelsGrabbed = 0;
    firstBarrelPending = true;
    const gbxGrid* grid = world ? world->grid : nullptr;
    if (!grid) {
        engine::logMessage(
            "dzGmArcadeManager: no grid in world %p; the arcade cannot be set up", static_cast<void*>(world));
        return false;
    }
    // Arena index 2 has its own start cell.
    startPosition = grid->getCellCenter(currentGameSetup.arena == 2 ? kStartCellArenaThree : kStartCell);

    setUpBarrels();
    readCoinConfig(configPath);

    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const auto listen
        = [dispatcher](const char* eventName, std::function<void(engine::EventCustom*)> callback) {
              engine::EventListenerCustom* listener
                  = engine::EventListenerCustom::create(eventName, std::move(callback));
              dispatcher->addEventListenerWithFixedPriority(listener, -1);
              return listener;
          };
    cardActivatedListener = listen("cardmanager_card_activated", [this](engine::EventCustom* event) {
        onCardActivated(static_cast<const dzCardActivation*>(event->getUserData()));
    });
    cardDeactivatedListener = listen("cardmanager_card_deactivated", [this](engine::EventCustom* event) {
        onCardDeactivated(static_cast<const dzCardActivation*>(event->getUserData()));
    });

    // Must come before buildHud, which reads cardManager.ownedCards to decide whether the card
    // parts show.
    cardManager.init(entities, this);
    if (entities) {
        entities->cardManager = &cardManager;
    }
    buildHud();
    // The audience fill is applied only when the scene has a background.
    if (dzBackground* background = scene ? scene->getBackground() : nullptr) {
        background->setAudienceFill(kAudienceFill);
    }
    return true;
}

void dzGmArcadeManager::readCoinConfig(const std::string& configPath)
{
    coinConfig = dzCoinConfig();
    loadDataFile(configPath, &parseCoinConfigData, coinConfig);
    auto& kinds = coinConfig.coins;
    // Kinds worth 0 or less are dropped: spawnCoins subtracts each coin's value from a budget and
    // would never get below 1 with them.
    for (auto kind = kinds.begin(); kind != kinds.end();) {
        if (kind->second.value > 0) {
            ++kind;
            continue;
        }
        engine::logMessage("dzGmArcadeManager: coin kind '%s' in '%s' is worth %d; left out",
            kind->first.c_str(), configPath.c_str(), kind->second.value);
        kind = kinds.erase(kind);
    }
    // Either list being empty makes spawnCoins return at once.
    if (coinConfig.rounds.empty() || kinds.empty()) {
        engine::logMessage("dzGmArcadeManager: '%s' has %zu rounds and %zu coin kinds; barrels give no coins",
            configPath.c_str(), coinConfig.rounds.size(), kinds.size());
    }
    // Greed pays in gold, or in the most valuable kind when there is no gold.
    greedCoinKind.clear();
    if (kinds.count("gold") != 0) {
        greedCoinKind = "gold";
    } else if (!kinds.empty()) {
        // Picks the highest value; of equal values, the first in the container's iteration order
        // wins.
        greedCoinKind = std::max_element(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) {
            return a.second.value < b.second.value;
        })->first;
        engine::logMessage("dzGmArcadeManager: '%s' has no gold coins; greed gives '%s'", configPath.c_str(),
            greedCoinKind.c_str());
    }
}

void dzGmArcadeManager::buildHud()
{
    // The HUD hangs on the scene's node; a scene that is not a Node gets no HUD and the HUD
    // pointers keep their values.
    auto* sceneNode = dynamic_cast<engine::Node*>(scene);
    if (!sceneNode) {
        return;
    }
    engine::Node* holder = engine::Node::create();
    holder->setPosition(135.0f, 550.0f);
    sceneNode->addChild(holder, kHudZ);

    cardFrame = dzFrameSprite("TVL_cards_frame.png");
    // Aliased texture parameters keep the pixels of the frame, scaled 2x, hard-edged.
    if (engine::Texture2D* texture = cardFrame->getTexture()) {
        texture->setAliasTexParameters();
    }
    cardFrame->setScale(2.0f);
    holder->addChild(cardFrame);
    cardFill = dzFillNode::create(dzFrameSprite("TVL_cards_tier_1_barrels.png"));
    cardFill->setScale(2.0f);
    cardFill->setFill(0.0f);
    holder->addChild(cardFill);
    // The card parts stay hidden for a player who owns no cards; every part starts transparent for
    // fadeInHud.
    const bool showsCards = !cardManager.ownedCards.empty();
    for (engine::Node* node :
        { static_cast<engine::Node*>(cardFrame), static_cast<engine::Node*>(cardFill) }) {
        node->setVisible(showsCards);
        node->setCascadeColorEnabled(true);
        node->setOpacity(0);
    }

    barrelCounter = dzHUDCounter::create(0, "TVL_barrel.png", kHudFont);
    if (barrelCounter) {
        barrelCounter->setPosition(135.0f, 598.0f);
        barrelCounter->spacing = 3.0f;
    }
    walletCounter = dzHUDCounter::create(1, "TVL_icon_wallet.png", kHudFont);
    if (walletCounter) {
        walletCounter->setPosition(1003.0f, 598.0f);
        showWallet();
        // The "x" ends at the coin's edge rather than inside it.
        walletCounter->spacing = 0.0f;
    }
    for (dzHUDCounter* counter : { barrelCounter, walletCounter }) {
        if (!counter) {
            continue;
        }
        counter->setScale(2.0f);
        counter->labelOffsetY = 1.0f;
        counter->setIconSide(counter->iconSide);
        counter->setCascadeOpacityEnabled(true);
        counter->setOpacity(0);
        sceneNode->addChild(counter, kHudZ);
    }
}

// Called on the first grabbed barrel. The card parts fade in only when cards are owned, matching
// their visibility.
void dzGmArcadeManager::fadeInHud()
{
    for (dzHUDCounter* counter : { barrelCounter, walletCounter }) {
        if (counter) {
            counter->runAction(engine::FadeIn::create(kHudFadeIn));
        }
    }
    if (cardManager.ownedCards.empty()) {
        return;
    }
    for (engine::Node* node :
        { static_cast<engine::Node*>(cardFill), static_cast<engine::Node*>(cardFrame) }) {
        if (node) {
            node->runAction(engine::FadeIn::create(kHudFadeIn));
        }
    }
}

void dzGmArcadeManager::start()
{
    // A second start while running does nothing.
    if (running) {
        return;
    }
    ended = false;
    running = true;
    spawnBarrel(0.0f);
    // The next card starts again at the deck's first.
    cardManager.nextCardIndex = 0;
}

void dzGmArcadeManager::stop()
{
    if (running) {
        dzGmBaseManager::stop();
    }
}

void dzGmArcadeManager::showWallet()
{
    if (!walletCounter) {
        return;
    }
    // With coinsBanked the balance alone is shown; otherwise the balance plus this round's coins,
    // added by addSaturating.
    const int32_t sum = coinsBanked ? getTotalCurrency() : addSaturating(getTotalCurrency(), coinsCollected);
    // The text is rebuilt only when the sum changes; for example, 120 shows as "120x".
    if (sum != walletShown) {
        walletShown = sum;
        walletCounter->setText(std::to_string(sum) + "x");
    }
}

void dzGmArcadeManager::update(float dt)
{
    dzGmBaseManager::update(dt);
    // The balance also changes outside the round: the card machine pays from it.
    showWallet();
    // Nothing to time without a worn card, or with duration -1.
    if (cardManager.activeCard == kDzCardTypeNone || cardManager.duration == -1.0f) {
        return;
    }
    // Time is added only while it is not past the duration, so the card wears off on the first
    // update after card time passes it.
    if (cardManager.cardTime > cardManager.duration) {
        cardManager.deactivateCard();
    } else {
        cardManager.cardTime += dt;
    }
}

float dzGmArcadeManager::barrelMinDistance() const
{
    // While the barrels card is worn, new barrels keep kBarrelsCardMinDistance from the player
    // instead of kBarrelMinDistance.
    return cardManager.activeCard == kDzCardTypeBarrels ? kBarrelsCardMinDistance : kBarrelMinDistance;
}

bool dzGmArcadeManager::barrelsGolden() const
{
    // Reads this manager's own activeCard, which the card events set.
    return activeCard == kDzCardTypeGreed;
}

void dzGmArcadeManager::pickupCollected(dzPickup* pickup, dzSpriteEntity* by)
{
    if (!pickup) {
        return;
    }
    if (pickup->type == kDzPickupBarrel) {
        grabBarrel(static_cast<dzBarrel*>(pickup), by);
        return;
    }
    if (pickup->type != kDzPickupCoin) {
        return;
    }
    // Coin values add with saturation, then the wallet is refreshed.
    coinsCollected = addSaturating(coinsCollected, static_cast<dzCoin*>(pickup)->value);
    showWallet();
    if (delegate) {
        delegate->gameModeDidCollectPickup(this, pickup);
    }
}

void dzGmArcadeManager::grabBarrel(dzBarrel* barrel, dzSpriteEntity* by)
{
    barrel->explode();
    // by may be something other than a player; then there is no punch reset and no greed
    // multiplier.
    auto* player = dynamic_cast<gbxPlayer*>(by);
    if (player) {
        player->punchTimer = 0.0f;
    }
    // The first barrel after set-up starts the trap rounds, reports to the delegate and fades the
    // HUD in, once.
    if (firstBarrelPending) {
        if (delegate) {
            delegate->gameModeDidCollectPickup(this, barrel);
        }
        startTrapRounds();
        fadeInHud();
        firstBarrelPending = false;
    }
    // Card counting comes before showNextCard so the fill reflects this barrel.
    cardManager.onBarrelGrabbed();
    showNextCard();

    // The level is 1 + grabbed / kBarrelsPerLevel, taken before and after the increment; the
    // barrel that brings the count to kBarrelsPerLevel raises it from 1 to 2.
    const int levelBefore = barrelsGrabbed / kBarrelsPerLevel + 1;
    ++barrelsGrabbed;
    if (barrelCounter) {
        barrelCounter->setText("x" + std::to_string(barrelsGrabbed));
    }
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Listeners get this manager as user data.
    dispatcher->dispatchCustomEvent("event_barrel_grabbed", this);
    dispatcher->dispatchCustomEvent("event_flash_grid_lights");
    dzArenaServices::get().playEvent("event:/Other/barrel/break");
    const int levelAfter = barrelsGrabbed / kBarrelsPerLevel + 1;
    if (levelAfter > levelBefore) {
        levelUp();
    } else {
        dzArenaServices::get().playEvent("event:/Other/barrel/default");
    }
    const bool greedWorn = player && player->activeCard == kDzCardTypeGreed;
    // Coins use the level after this barrel; only a grabbing player wearing greed scales the
    // budget by its multiplier.
    spawnCoins(levelAfter, barrel->getPosition(), greedWorn ? player->coinMultiplier : 1.0f);
    // levelUp sets respawnBarrels, and it is cleared while the barrels card spawns its own
    // barrels.
    if (respawnBarrels) {
        spawnBarrel(kRespawnDelay);
    }
}

void dzGmArcadeManager::showNextCard()
{
    const std::vector<kDzCardType>& deck = cardManager.deck;
    if (deck.empty() || !cardFill) {
        return;
    }
    // Uses the same modulo as spawnCard, so the HUD shows the card that would spawn next.
    const kDzCardType next = deck[static_cast<size_t>(cardManager.nextCardIndex) % deck.size()];
    const char* image = cardTierOneImage(next);
    engine::SpriteFrame* frame
        = image ? engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(image) : nullptr;
    if (frame) {
        cardFill->sprite->setSpriteFrame(frame);
        cardFill->fullRect = cardFill->sprite->getTextureRect();
        const float fill = cardFill->fill;
        // fill is set to -1 and then restored so setFill sees a change and redraws against the new
        // fullRect.
        cardFill->fill = -1.0f;
        cardFill->setFill(fill);
    }
    // Progress toward the next card is counter % 15 over 14, so 14 counted barrels show a full bar
    // and the fifteenth, which sends the card, returns it to 0.
    const int32_t counted = cardManager.barrelCounter % dzCardManager::kBarrelsPerCard;
    cardFill->setFill(static_cast<float>(counted) / static_cast<float>(dzCardManager::kBarrelsPerCard - 1));
}

void dzGmArcadeManager::levelUp()
{
    // With the barrels card worn, a new level spawns kBarrelsPerLevel barrels at once and turns
    // respawning off; otherwise each grab respawns one barrel after kRespawnDelay.
    if (barrelsCardActive) {
        for (int i = 0; i < kBarrelsPerLevel; ++i) {
            spawnBarrel(0.0f);
        }
        respawnBarrels = false;
    } else {
        respawnBarrels = true;
    }
    // Listeners get this manager as user data.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_new_round", this);
    dzArenaServices::get().playEvent("event:/Other/barrel/break_last");
}

void dzGmArcadeManager::spawnCoins(int level, const engine::Vec2& position, float multiplier)
{
    const auto& kinds = coinConfig.coins;
    const std::vector<int32_t>& rounds = coinConfig.rounds;
    if (rounds.empty() || kinds.empty()) {
        return;
    }
    // Levels count from 1, so the first round's budget serves only a single-entry list.
    const size_t round = std::min(static_cast<size_t>(std::max(level, 0)), rounds.size() - 1);
    // The budget is scaled by the multiplier and cut toward zero; for example, 25 × 1.5 gives 37.
    auto budget = static_cast<int>(std::trunc(static_cast<float>(rounds[round]) * multiplier));
    const bool greed = activeCard == kDzCardTypeGreed;
    const auto greedKind = kinds.find(greedCoinKind);
    const auto& random = dzArenaServices::get().random;
    // draw is how many kinds, counted from the front, a random pick may choose.
    size_t draw = kinds.size();
    while (budget > 0) {
        // Under greed every coin is greedKind, which readCoinConfig chose from these kinds, which
        // are non-empty here.
        const auto kind = greed ? greedKind : std::next(kinds.begin(), static_cast<size_t>(random()) % draw);
        const dzCoinConfigEntry& coin = kind->second;
        if (coin.value > budget) {
            // Too rich for what is left: draw from fewer kinds, in name order.
            if (--draw == 0) {
                // A greed coin worth more than what is left is still paid once before stopping;
                // for example, budget 25 with gold worth 10 pays 10, 10, then a third 10.
                if (greed) {
                    spawnCoin(kind->first, coin.value, position, coin.decayDuration, coin.friction);
                }
                return;
            }
            continue;
        }
        spawnCoin(kind->first, coin.value, position, coin.decayDuration, coin.friction);
        budget -= coin.value;
    }
}

void dzGmArcadeManager::spawnCoin(
    const std::string& kind, int value, const engine::Vec2& position, float decayDuration, float friction)
{
    const auto& random = dzArenaServices::get().random;
    const int r1 = random();
    const int r2 = random();
    // For non-negative random values x lies in -499..500 and y in 501..1000, so coins burst upward
    // and to either side.
    const engine::Vec2 velocity(static_cast<float>(500 - r2 % 1000), static_cast<float>(1000 - r1 % 500));
    dzCoin* coin = dzCoin::create(physicsWorld, kind, position, velocity, friction);
    if (!coin) {
        return;
    }
    coin->lifetime = decayDuration;
    coin->value = value;
    coin->delegate = this;
    addPickupNow(coin, kCoinZ);
}

void dzGmArcadeManager::pickupLost(dzPickup* pickup)
{
    // A lost or destroyed barrel is replaced at once.
    if (pickup && pickup->type == kDzPickupBarrel) {
        spawnBarrel(0.0f);
    }
}

void dzGmArcadeManager::pickupDestroyed(dzPickup* pickup, dzSpriteEntity* /*by*/)
{
    pickupLost(pickup);
}

void dzGmArcadeManager::pickupRemoved(dzPickup* pickup)
{
    // Removal frees the barrel's cell for new spawns.
    freeBarrelCell(pickup);
}

void dzGmArcadeManager::onCardActivated(const dzCardActivation* activation)
{
    if (!activation || !activation->definition) {
        return;
    }
    const kDzCardType type = activation->definition->type;
    if (type == kDzCardTypeBarrels) {
        // Tops up the current level: with g barrels grabbed in it, kBarrelsPerLevel - 1 - g more
        // are spawned, none when g is kBarrelsPerLevel - 1.
        for (int i = barrelsGrabbed % kBarrelsPerLevel; i < kBarrelsPerLevel - 1; ++i) {
            spawnBarrel(0.0f);
        }
        barrelsCardActive = true;
        respawnBarrels = false;
    } else if (type == kDzCardTypeGreed) {
        if (entityWorld) {
            // Greed gilds the barrels already standing; new barrels turn golden through
            // barrelsGolden.
            for (dzPickup* barrel : entityWorld->pickupsController.getBarrels()) {
                static_cast<dzBarrel*>(barrel)->setGolden(true);
            }
        }
    }
    activeCard = type;
}

void dzGmArcadeManager::onCardDeactivated(const dzCardActivation* activation)
{
    // A missing activation or definition still clears activeCard.
    const kDzCardType type
        = activation && activation->definition ? activation->definition->type : kDzCardTypeNone;
    if (type == kDzCardTypeBarrels) {
        barrelsCardActive = false;
    } else if (type == kDzCardTypeGreed && entityWorld) {
        for (dzPickup* barrel : entityWorld->pickupsController.getBarrels()) {
            static_cast<dzBarrel*>(barrel)->setGolden(false);
        }
    }
    activeCard = kDzCardTypeNone;
}

std::string dzGmArcadeManager::getHighScoreStatName()
{
    static const char* const kArenaNames[] = { "Arena_One", "Arena_Two", "Arena_Three" };
    const int32_t arena = currentGameSetup.arena;
    // Arenas 0 to 2 map to names and any other index to "ERROR!"; after lowercasing, arena 1 gives
    // "high_score_arcade_arena_two".
    std::string name = arena >= 0 && arena < 3 ? kArenaNames[arena] : "ERROR!";
    std::transform(name.begin(), name.end(), name.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "high_score_arcade_" + name;
}

int dzGmArcadeManager::getHighScore()
{
    const std::string name = getHighScoreStatName();
    const dzStatRecord* record = dzStats::getInstance()->findStat(name);
    // A missing stat is logged and reads 0.
    if (!record) {
        engine::logMessage("dzGmArcadeManager: no stat '%s'; the high score reads 0", name.c_str());
        return 0;
    }
    return record->value.asInt();
}

void dzGmArcadeManager::updateHighScore()
{
    const std::string name = getHighScoreStatName();
    dzStats* stats = dzStats::getInstance();
    dzStatRecord* record = stats->findStat(name);
    if (!record) {
        engine::logMessage(
            "dzGmArcadeManager: no stat '%s'; score %d not kept", name.c_str(), barrelsGrabbed);
        return;
    }
    const int stored = record->value.asInt();
    const dzLeaderboard* board = dzLeaderBoards::getInstance()->getBoard("arcade_global_around_user");
    const int boardScore = board && board->hasUserEntry() ? board->getUserEntry().score : 0;
    // bestBeforeRound is captured on the first call only, while it is still negative, from the
    // stored stat and the player's board entry.
    if (bestBeforeRound < 0) {
        bestBeforeRound = std::max(stored, boardScore);
    }
    // The stat takes the largest of the stored value, this round's count and the board score; for
    // example, stored 40, grabbed 35 and board 52 writes 52.
    const int best = std::max({ stored, barrelsGrabbed, boardScore });
    if (best <= stored) {
        return;
    }
    record->value = engine::Value(best);
    // Only remote or local stats are marked dirty; observers are notified either way.
    if (record->storage == dzStatRecord::Remote || record->storage == dzStatRecord::Local) {
        stats->markDirty();
    }
    stats->notifyStatChanged(record);
}
