/*
 * Runs the cauldron challenge: coloured bottles fall into the arena one at a time, and players
 * carry them to the cauldron of the same colour until every cauldron holds its minimum.
 * setupFromFile reads the cauldrons, builds a shuffled queue of minimum-plus-slack bottles for
 * each cauldron and makes one HUD counter per configured cauldron. start places and retains the
 * cauldrons, and only then draws each queued bottle's x from the gaps between their bodies. update
 * drops bottles from the back of the queue at the configured interval. pickupCollected counts
 * pours and moves the traps on at the round-change thresholds, while pickupRemoved charges dropped
 * bottles against their colour's slack.
 */
#include "game/modes/dzGmCauldronManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ScaleTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/dzStringUtils.h"
#include "game/app/dzToString.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzCauldron.h"
#include "game/arena/pickups/dzFlacon.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzCampaignKeys.h"
#include "game/modes/dzTrapRounds.h"

#include <algorithm>
#include <utility>

namespace {

// Reaction passed to reactAudience at the start and at each round change.
constexpr int32_t kCheer = 2;
constexpr int32_t kCounterZ = 99;
constexpr int32_t kCauldronZ = 2;
constexpr int32_t kBottleZ = 1;
// Counter i sits at x 46 and y 598 - 36 i, so the third counter (i = 2) is at y 526.
constexpr float kCounterX = 46.0f;
constexpr float kCounterTopY = 598.0f;
constexpr float kCounterStep = 36.0f;

std::string counterIcon(int32_t colour)
{
    const char* name = dzPotionColour::name(colour);
    // The file name is empty when the colour has no name.
    return name ? std::string("TVL_challenge_potion_") + name + "_icon.png" : std::string();
}

} // namespace

dzGmCauldronManager::~dzGmCauldronManager()
{
    // Drops the references that start took on the cauldrons.
    releaseCauldrons();
    if (entityWorld) {
        entityWorld->pickupsController.forgetDelegate(this);
    }
}

bool dzGmCauldronManager::setupFromFile(gbxWorld* world, dzEntityWorld* entities,
    std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath)
{
    Json::Value config;
    if (!setupChallenge(world, entities, roundPlayers, configPath, config)) {
        return false;
    }
    cauldronSetups.clear();
    slackPerColour.clear();
    for (const Json::Value& entry : dzCampaignKeys::readList(config, "cauldrons")) {
        const dzCauldronSetup setup { dzCampaignKeys::readInt(entry, "idx"),
            dzCampaignKeys::readInt(entry, "minFillAmount"), dzCampaignKeys::readInt(entry, "slackAmount"),
            dzCampaignKeys::readInt(entry, "type") };
        // Slack is summed per colour, so two cauldrons of one colour share one allowance of lost
        // bottles.
        slackPerColour[setup.type] += setup.slackAmount;
        cauldronSetups.push_back(setup);
    }
    roundChanges = dzCampaignKeys::readIntList(config, "roundChanges");
    spawnInterval = dzCampaignKeys::readFloat(config, "ingredientsSpawnInterval");
    bottleFriction = dzCampaignKeys::readFloat(config, "ingredientFriction");
    usefulBottles = 0;
    bottlesLost = 0;

    bottleQueue.clear();
    for (const dzCauldronSetup& setup : cauldronSetups) {
        // Example: minimum 5 and slack 2 queue 7 bottles of that colour; each bottle's x stays 0
        // until start.
        for (int32_t i = 0; i < setup.minFillAmount + setup.slackAmount; ++i) {
            bottleQueue.push_back({ 0.0f, setup.type });
        }
    }
    // The total is fixed here; each bottle that is poured, lost or fails to be made adds to
    // bottlesUsed against it.
    bottleTotal = static_cast<int32_t>(bottleQueue.size());
    roundChangeIndex = 0;
    // Shuffled so the colours arrive mixed; update takes bottles from the back.
    shuffle(bottleQueue);

    counterPerColour.clear();
    for (size_t i = 0; i < cauldronSetups.size(); ++i) {
        const dzCauldronSetup& setup = cauldronSetups[i];
        const engine::Vec2 position(kCounterX, kCounterTopY - kCounterStep * static_cast<float>(i));
        dzHUDCounter* counter = makeCounter(counterIcon(setup.type), position,
            dzToStringUnsigned(static_cast<uint32_t>(setup.slackAmount + 1)), 5.0f, 0.0f);
        if (!counter) {
            continue;
        }
        if (entityWorld && entityWorld->layer) {
            entityWorld->layer->addChild(counter, kCounterZ);
        }
        // emplace keeps the first counter of a colour; a later cauldron of the same colour does
        // not replace it in the map.
        counterPerColour.emplace(setup.type, counter);
    }
    return true;
}

void dzGmCauldronManager::start()
{
    ended = false;
    running = true;
    startTrapRounds();
    reactAudience(kCheer);
    // Releases the cauldrons of an earlier start before new ones are retained.
    releaseCauldrons();
    for (const dzCauldronSetup& setup : cauldronSetups) {
        dzCauldron* cauldron = dzCauldron::create(physicsWorld);
        if (!cauldron) {
            engine::logMessage("dzGmCauldronManager: the cauldron of cell %d cannot be made", setup.idx);
            continue;
        }
        cauldron->delegate = this;
        cauldron->setColour(setup.type);
        cauldron->capacity = setup.minFillAmount;
        cauldron->updateLabel();
        cauldron->setPosition(physicsWorld->grid->getCellCenter(setup.idx));
        // Only cauldrons the controller accepted are retained and kept, so allCauldronsFull checks
        // just those.
        if (addPickupNow(cauldron, kCauldronZ)) {
            cauldron->retain();
            cauldrons.push_back(cauldron);
        }
    }
    // Bottle x values are drawn only now, because the gaps come from the placed cauldrons' bodies.
    for (dzIngredientDrop& drop : bottleQueue) {
        drop.x = static_cast<float>(randomIngredientX());
    }
}

int dzGmCauldronManager::randomIngredientX() const
{
    // The gaps left of, between and right of the cauldrons, as [from, to).
    std::vector<std::pair<int, int>> gaps;
    int from = kDropMinX;
    for (const dzCauldron* cauldron : cauldrons) {
        if (!cauldron->body) {
            continue;
        }
        const gbxAABB& box = cauldron->body->box;
        // Each cauldron closes the gap that began at the previous cauldron's right edge, taken in
        // vector order.
        gaps.emplace_back(from, static_cast<int>(box.topLeft().x));
        from = static_cast<int>(box.topRight().x);
    }
    gaps.emplace_back(from, kDropMaxX);
    // Touching, overlapping or out-of-order cauldrons leave gaps without room;
    // only those with room are drawn from.
    std::vector<std::pair<int, int>> open;
    for (auto [left, right] : gaps) {
        left = std::max(left, kDropMinX);
        right = std::min(right, kDropMaxX);
        if (right > left) {
            open.emplace_back(left, right);
        }
    }
    if (open.empty()) {
        return kDropCentreX;
    }
    // A gap is picked first and then an x inside it, so a narrow gap gets as many bottles as a
    // wide one. Example: cauldrons spanning 100 to 160 and 300 to 360 give [min, 100), [160, 300)
    // and [360, max), and each is chosen one time in three.
    const auto& [left, right] = open[randomBelow(open.size())];
    return left + static_cast<int>(randomBelow(static_cast<size_t>(right - left)));
}

void dzGmCauldronManager::update(float dt)
{
    // Play time is counted first, even on the step that ends the challenge.
    dzGmBaseManager::update(dt);
    if (ended) {
        return;
    }
    // Using up every bottle without the win loses; a win already reported has set ended and
    // returned above.
    if (bottlesUsed >= bottleTotal) {
        finish(false);
    }
    if (bottleQueue.empty()) {
        return;
    }
    // The drop step adds no time: bottles come one interval plus one step apart.
    if (spawnClock >= spawnInterval) {
        const dzIngredientDrop drop = bottleQueue.back();
        bottleQueue.pop_back();
        dropBottle(drop);
        spawnClock = 0.0f;
    } else {
        spawnClock += dt;
    }
}

void dzGmCauldronManager::dropBottle(const dzIngredientDrop& drop)
{
    dzFlacon* bottle = dzFlacon::create(physicsWorld);
    if (!bottle) {
        // Counted as used so that running out of bottles still ends the challenge.
        engine::logMessage("dzGmCauldronManager: a bottle of colour %d cannot be made", drop.type);
        ++bottlesUsed;
        return;
    }
    bottle->setColour(drop.type);
    bottle->setPosition(engine::Vec2(drop.x, kDropY));
    if (bottle->body) {
        // The configured friction becomes the body's damping.
        bottle->body->damping = bottleFriction;
    }
    bottle->delegate = this;
    // z 1 keeps the bottles under the cauldrons at z 2.
    addPickupNow(bottle, kBottleZ);
}

void dzGmCauldronManager::releaseCauldrons()
{
    for (dzCauldron* cauldron : cauldrons) {
        cauldron->release();
    }
    cauldrons.clear();
}

bool dzGmCauldronManager::allCauldronsFull() const
{
    // True when there are no cauldrons at all.
    return std::all_of(cauldrons.begin(), cauldrons.end(),
        [](const dzCauldron* cauldron) { return cauldron->count >= cauldron->capacity; });
}

void dzGmCauldronManager::pickupCollected(dzPickup* pickup, dzSpriteEntity* by)
{
    // Only a player can pour; any other collector gives a null cast and is ignored.
    auto* player = dynamic_cast<gbxPlayer*>(by);
    if (!pickup || pickup->type != kDzPickupCauldron || !player) {
        return;
    }
    dzFlacon* bottle = player->carriedPickup;
    auto* cauldron = static_cast<dzCauldron*>(pickup);
    if (!bottle || bottle->type != kDzPickupPotionBottle || bottle->colour != cauldron->colour) {
        return;
    }
    // Fullness is read before the ingredient is added, so a pour into a full cauldron uses the
    // bottle but does not count toward the round changes.
    const bool full = cauldron->count >= cauldron->capacity;
    cauldron->addIngredient();
    bottle->setRemoved(true);
    dzArenaServices::get().playEvent("event:/Campaign/Couldrons/CouldronFill");
    if (!full) {
        ++usefulBottles;
    }
    ++bottlesUsed;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "event_flash_grid_lights", nullptr);
    if (allCauldronsFull()) {
        finish(true);
        // The win also dismisses the trap carts; ended is now set, so the round-change test below
        // is skipped.
        dzTrapRounds::requestDismissAllCarts();
    }
    // Past the last threshold every pour moves the traps on; without
    // thresholds no pour does.
    if (!ended && !roundChanges.empty() && usefulBottles >= roundChanges[roundChangeIndex]) {
        // Example: with roundChanges [3, 6], the third useful pour moves the index to 1, and the
        // sixth and every later pour keep it at 1 and request a round each time.
        roundChangeIndex = std::min(roundChangeIndex + 1, static_cast<int32_t>(roundChanges.size()) - 1);
        dzTrapRounds::requestNewRound();
        reactAudience(kCheer);
    }
}

void dzGmCauldronManager::pickupRemoved(dzPickup* pickup)
{
    if (!pickup || pickup->type != kDzPickupPotionBottle) {
        return;
    }
    auto* bottle = static_cast<dzFlacon*>(pickup);
    // Poured bottles and bottles lost with their carrier were caught: they cost nothing.
    if (bottle->carried) {
        return;
    }
    // operator[] gives a colour with no cauldron an entry of 0, so its first loss takes it to -1
    // and loses.
    int32_t& slack = slackPerColour[bottle->colour];
    --slack;
    if (slack < 0) {
        // There is no return here: the counter still shows - and the loss is still counted.
        finish(false);
    }
    const auto counter = counterPerColour.find(bottle->colour);
    if (counter != counterPerColour.end()) {
        counter->second->setText(slack >= 0 ? dzToString(slack + 1) : "-");
        // The icon pulses to 1.5 times its size and back over 0.2 s.
        counter->second->icon->runAction(engine::Sequence::createWithTwoActions(
            engine::ScaleTo::create(0.1f, 1.5f), engine::ScaleTo::create(0.1f, 1.0f)));
    }
    ++bottlesLost;
    // A loss also uses a bottle, which counts toward the every-bottle-used loss in update.
    ++bottlesUsed;
}
