/*
 * Runs the versus buttons match: two players race to hold buttons that fill a clock, and each
 * captured button scores for the player holding it until one reaches the target. setupFromFile
 * cages the players and builds the two counters. start runs a 3-2-1 countdown that removes the
 * cages and starts the trap rounds. update fills the held button's clock until capture awards the
 * point, plays the effects and spawns the next button. Wins live in the static playerWins map,
 * which dzGmVersusBombsManager also clears and fills, and stop settles the match by killing each
 * player not at the target.
 */
#include "game/modes/dzGmVersusButtonsManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Types.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/ScaleTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/actions/Spawn.h"
#include "engine/scenegraph/actions/StickTo.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzToString.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/nodes/dzCage.h"
#include "game/arena/pickups/dzButton.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzFrameSprite.h"
#include "game/modes/dzGameModeManagerDelegate.h"

namespace {

constexpr int32_t kCageZ = 44;
constexpr int32_t kCountdownZ = 99;
constexpr int32_t kEffectZ = 5;
constexpr int32_t kCountdownFrom = 3;
const char* const kCountdownEvent = "event:/Other/MultiPlayer/mp_countDown";
const char* const kCounterFont = "fonts/TVL_dorv.fnt";
const char* const kButtonIcon = "TVL_mp_button_c_up.png";

void dispatch(const char* eventName, void* userData = nullptr)
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, userData);
}

} // namespace

// Static, so the counts outlive any one manager; each set-up clears them.
std::map<int32_t, int32_t> dzGmVersusButtonsManager::playerWins;

int& dzGmVersusButtonsManager::getPlayerWins(const int& playerIndex)
{
    // operator[] creates a zero entry for an index not yet seen, so a player's first win counts up
    // from 0; code that must not add entries uses findPlayerWins instead.
    return playerWins[playerIndex];
}

std::map<int32_t, int32_t>::iterator dzGmVersusButtonsManager::findPlayerWins(const int& playerIndex)
{
    return playerWins.find(playerIndex);
}

int dzGmVersusButtonsManager::getTotalWins()
{
    int total = 0;
    for (const auto& [player, wins] : playerWins) {
        total += wins;
    }
    return total;
}

int32_t dzGmVersusButtonsManager::getMatchTarget()
{
    // A missing "NumberOfButtons" reads as 0 and, like any value of 0 or less, falls back to
    // kDefaultTarget with a log line.
    const auto found = currentGameSetup.params.find("NumberOfButtons");
    const int32_t buttons = found == currentGameSetup.params.end() ? 0 : found->second.asInt();
    if (buttons > 0) {
        return buttons;
    }
    engine::logMessage("dzGmVersusButtonsManager: the game setup asks for %d buttons; the match goes to %d",
        static_cast<int>(buttons), static_cast<int>(kDefaultTarget));
    return kDefaultTarget;
}

dzGmVersusButtonsManager::~dzGmVersusButtonsManager()
{
    // The label was retained in start, so it is released here, after its actions are stopped so
    // that no pending CallFunc runs countdownTick on this object.
    if (countdownLabel) {
        countdownLabel->stopAllActions();
        countdownLabel->release();
        countdownLabel = nullptr;
    }
}

bool dzGmVersusButtonsManager::setupFromFile(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath)
{
    target = kDefaultTarget;
    playerWins.clear();
    setUpRound(world, entities, roundPlayers, configPath);
    if (players && entityWorld) {
        for (gbxPlayer* player : *players) {
            // Each player is caged where it stands until the countdown reaches GO.
            if (dzCage* cage = dzCage::create(physicsWorld, player)) {
                cage->setPosition(player->getPosition());
                entityWorld->addEntity(cage, kCageZ);
            }
        }
    }
    buildCounters();
    return true;
}

void dzGmVersusButtonsManager::buildCounters()
{
    // Without a scene node no counters are built; counterOf then gives null, which awardButton and
    // flyIcon both check for.
    engine::Node* parent = sceneNode();
    if (!parent) {
        return;
    }
    // The counters show progress toward the game setup's button count, for example "0/5" for five
    // buttons.
    const std::string text = "0/" + dzToString(getMatchTarget());
    counterOne = dzHUDCounter::create(0, "TVL_icon_willy_head.png", kCounterFont);
    counterTwo = dzHUDCounter::create(1, "TVL_icon_max_head.png", kCounterFont);
    const std::pair<dzHUDCounter*, engine::Vec2> placed[]
        = { { counterOne, engine::Vec2(135.0f, 598.0f) }, { counterTwo, engine::Vec2(1003.0f, 598.0f) } };
    for (const auto& [counter, position] : placed) {
        if (!counter) {
            continue;
        }
        counter->setScale(2.0f);
        counter->spacing = 5.0f;
        counter->setIconSide(counter->iconSide);
        counter->setText(text);
        counter->setPosition(position);
        parent->addChild(counter, kHudZ);
    }
}

void dzGmVersusButtonsManager::start()
{
    ended = false;
    running = true;
    engine::Node* layer = entityWorld ? entityWorld->layer : nullptr;
    // The label is built once and kept across starts, and only when there is a layer to hold it.
    if (!countdownLabel && layer) {
        engine::Label* label = engine::Label::createWithBMFont("fonts/TVL_eccentric_big.fnt", "3");
        if (label) {
            label->getFontAtlas()->setAliasTexParameters();
        } else {
            // The countdown still frees the players on time.
            engine::logMessage("dzGmVersusButtonsManager: no countdown font; the countdown shows nothing");
            label = engine::Label::create();
        }
        countdownLabel = label;
        // Retained so it lives as long as the manager; the destructor releases it.
        countdownLabel->retain();
        countdownLabel->setOpacity(0);
        countdownLabel->setScale(4.0f);
        countdownLabel->setPosition(480.0f, 545.0f);
        layer->addChild(countdownLabel, kCountdownZ);
    }
    // One above the first number, because countdownTick subtracts before it shows: 4 becomes 3 on
    // the first tick.
    countdownValue = kCountdownFrom + 1;
    countdownTick();
    // The first button goes to a fixed spot rather than to a chosen cell, so its cell stays -1.
    spawnButton(engine::Vec2(kFirstButtonX, kFirstButtonY), true, 0.0f);
}

void dzGmVersusButtonsManager::countdownTick()
{
    // Shows 3, 2 and 1, each fading in over 1 s, and the end of each fade calls the next tick, so
    // GO comes about 3 s after start.
    --countdownValue;
    const dzArenaServices& services = dzArenaServices::get();
    if (countdownLabel) {
        // Set back to transparent so each number fades in from nothing.
        countdownLabel->setOpacity(0);
    }
    if (countdownValue > 0) {
        if (countdownLabel) {
            countdownLabel->setString(dzToString(countdownValue));
            countdownLabel->runAction(engine::Sequence::create(engine::FadeTo::create(1.0f, 255),
                engine::CallFunc::create([this] { countdownTick(); }), nullptr));
        }
        // The same sound plays with "go" at 0 for the numbers and at 1 for GO.
        services.playEventAt(kCountdownEvent, { { "go", 0.0f } }, 0.0f);
        return;
    }
    if (countdownLabel) {
        countdownLabel->setOpacity(255);
        countdownLabel->setString("GO!");
        countdownLabel->runAction(engine::Sequence::create(
            engine::FadeTo::create(0.5f, 255), engine::FadeTo::create(0.5f, 0), nullptr));
    }
    services.playEventAt(kCountdownEvent, { { "go", 1.0f } }, 0.0f);
    // Only at GO are the cages removed and the traps started, and this happens whether or not a
    // label exists.
    if (entityWorld) {
        entityWorld->removeCages();
    }
    startTrapRounds();
}

void dzGmVersusButtonsManager::spawnButton(const engine::Vec2& position, bool usePosition, float delay)
{
    int cell = -1;
    engine::Vec2 at = position;
    if (!usePosition) {
        std::vector<engine::Vec2> avoid;
        if (players) {
            for (const gbxPlayer* player : *players) {
                avoid.push_back(player->getPosition());
            }
        }
        // Picks a candidate cell at least kVersusMinDistance from every player, passing
        // occupiedCells along. If no cell is found, no button is spawned this time.
        cell = chooseSpawnCell(avoid, candidateCells, &occupiedCells, kVersusMinDistance);
        if (cell < 0) {
            engine::logMessage(
                "dzGmVersusButtonsManager: no cell for a button among %zu candidates", candidateCells.size());
            return;
        }
        at = getCellPosition(cell, engine::Vec2(0.0f, 1.0f));
    }
    dzButton* button = makeButton(at, dzButton::kAnybody);
    if (!button) {
        return;
    }
    button->fillDuration = buttonFillDuration;
    if (dzTimer* clock = button->clock()) {
        clock->duration = buttonFillDuration;
    }
    button->cell = cell;
    placeButton(button, delay, false);
}

void dzGmVersusButtonsManager::update(float dt)
{
    dzGmBaseManager::update(dt);
    dzButton* held = nullptr;
    for (dzButton* button : liveButtons()) {
        // When more than one button is held, the last one in the list is the one that fills.
        if (button->presser != dzButton::kNobody) {
            held = button;
        }
    }
    if (!held) {
        return;
    }
    // A single fillClock serves the held button, and only capture clears it.
    fillClock += dt;
    if (dzTimer* clock = held->clock()) {
        clock->setProgress(fillFraction());
    }
    // With buttonFillDuration 2 and steps of 1/60 s, capture comes on the step where fillClock
    // reaches 2.
    if (fillClock >= buttonFillDuration) {
        capture(held);
    }
}

void dzGmVersusButtonsManager::capture(dzButton* button)
{
    // Read before the button explodes, because the awards below need to know who held it.
    const int32_t presser = button->presser;
    dispatch("event_flash_grid_lights");
    // The next button is requested before this one explodes, and appears after kRespawnDelay.
    spawnButton(engine::Vec2::ZERO, false, kRespawnDelay);
    // Each round covers two captures: a total of 3 wins gives round 2, the award raises the total
    // to 4, which is round 3, and event_new_round is sent.
    const int roundBefore = getTotalWins() / 2 + 1;
    showPlusOne(presser);
    flyIcon(button->getPosition(), presser);
    awardButton(presser);
    button->explode();
    if (getTotalWins() / 2 + 1 > roundBefore) {
        dispatch("event_new_round", this);
    }
    fillClock = 0.0f;
    // The delegate is told of a finish for each player at or above the target.
    for (const auto& [player, wins] : playerWins) {
        if (wins >= target && delegate) {
            delegate->gameModeDidFinish(this, true);
        }
    }
}

void dzGmVersusButtonsManager::showPlusOne(int32_t playerIndex)
{
    gbxPlayer* player = findPlayer(playerIndex);
    engine::Node* layer = entityWorld ? entityWorld->layer : nullptr;
    engine::StickTo* stick = player ? engine::StickTo::create(player, engine::Vec2::ZERO) : nullptr;
    engine::Label* label = engine::Label::createWithBMFont(kCounterFont, "+1");
    // Nothing is shown without a layer, a player to follow and the font.
    if (!layer || !stick || !label) {
        return;
    }
    // The slate and brown are dim on every arena: black copies one point off in the eight
    // directions outline the text all round, so it reads on whatever lies behind it.
    engine::Node* plate = engine::Node::create();
    plate->setPosition(0.0f, 20.0f);
    plate->setScale(2.0f);
    plate->setCascadeOpacityEnabled(true);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            if (engine::Label* outline = engine::Label::createWithBMFont(kCounterFont, "+1")) {
                outline->setPosition(static_cast<float>(dx), static_cast<float>(dy));
                outline->setColor(engine::Color3B(0, 0, 0));
                plate->addChild(outline);
            }
        }
    }
    // Player 0's text is slate and every other player's is brown.
    label->setColor(playerIndex == 0 ? engine::Color3B(74, 94, 122) : engine::Color3B(156, 92, 45));
    plate->addChild(label);
    engine::Node* holder = engine::Node::create();
    holder->addChild(plate);
    // The holder follows the player while the plate inside it rises 70 points and fades over 1 s;
    // removing the holder at the end removes the plate with it.
    holder->runAction(stick);
    layer->addChild(holder, kEffectZ);
    plate->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::MoveBy::create(1.0f, engine::Vec2(0.0f, 70.0f)),
            engine::CallFunc::create([holder] { holder->removeFromParent(); }), nullptr),
        engine::FadeTo::create(1.0f, 0), nullptr));
}

void dzGmVersusButtonsManager::flyIcon(const engine::Vec2& from, int32_t playerIndex)
{
    engine::Node* layer = entityWorld ? entityWorld->layer : nullptr;
    if (!layer) {
        return;
    }
    const engine::Vec2 to = playerIndex == 0 ? engine::Vec2(46.0f, 598.0f) : engine::Vec2(914.0f, 598.0f);
    // The icon flies at 1000 points per second, so a spot 500 points away takes 0.5 s.
    const float duration = from.getDistance(to) / 1000.0f;
    engine::Sprite* icon = dzFrameSprite(kButtonIcon);
    icon->setOpacity(190);
    icon->setScale(2.0f);
    icon->setPosition(from);
    layer->addChild(icon, kEffectZ);
    dzHUDCounter* counter = counterOf(playerIndex);
    icon->runAction(
        engine::Sequence::create(engine::EaseInOut::create(engine::MoveTo::create(duration, to), 2.0f),
            engine::CallFuncN::create([counter](engine::Node* flown) {
                flown->removeFromParent();
                if (counter && counter->icon) {
                    counter->icon->runAction(engine::Sequence::create(
                        engine::ScaleTo::create(0.1f, 1.5f), engine::ScaleTo::create(0.1f, 1.0f), nullptr));
                }
            }),
            nullptr));
}

dzHUDCounter* dzGmVersusButtonsManager::counterOf(int32_t playerIndex) const
{
    // Any index other than 0 maps to the second counter.
    return playerIndex == 0 ? counterOne : counterTwo;
}

void dzGmVersusButtonsManager::awardButton(int playerIndex)
{
    // The target is read from the game setup again on each award.
    const int wins = ++getPlayerWins(playerIndex);
    if (dzHUDCounter* counter = counterOf(playerIndex)) {
        counter->setText(dzToString(wins) + "/" + dzToString(getMatchTarget()));
    }
}

void dzGmVersusButtonsManager::replaceButton(const dzButton& /*lost*/)
{
    // A lost button is replaced at once on a newly chosen cell.
    spawnButton(engine::Vec2::ZERO, false, 0.0f);
}

void dzGmVersusButtonsManager::stop()
{
    if (countdownLabel) {
        countdownLabel->stopAllActions();
    }
    stopRound();
    if (!players) {
        return;
    }
    for (gbxPlayer* player : *players) {
        // Each player is set to one life before the check below.
        player->maxLives = 1.0f;
        player->livesLeft = 1.0f;
        const auto wins = findPlayerWins(player->playerIndex);
        // Uses findPlayerWins so no entries are added. A player with no entry counts 0, and each
        // player whose count is not exactly target is killed.
        if ((wins == playerWins.end() ? 0 : wins->second) != target) {
            player->kill(0, nullptr);
        }
    }
}
