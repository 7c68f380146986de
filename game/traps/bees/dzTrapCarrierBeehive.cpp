/*
 * Builds a beehive carrier that stands still and, once, kReleaseDelay seconds after it is made,
 * lets out up to three bee swarms. The swarms it lets out are chosen by three numeric parameters.
 * Initialisation schedules the release on the scheduler under kReleaseKey and starts a blink
 * sequence. The scheduled lambda captures this, so cancelRelease removes it by the same key. Both
 * the destructor and startLeaving call cancelRelease, which keeps the callback from running on a
 * freed or departing hive. releaseSwarms hands each swarm to the entity world's traps controller
 * and then to releaseObject.
 */
#include "game/traps/bees/dzTrapCarrierBeehive.h"

#include "engine/foundation/Scheduler.h"
#include "engine/foundation/Vector.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/actions/TintTo.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/traps/bees/dzTrapPojectileBees.h"

namespace {

constexpr int32_t kStandStill = 3;
constexpr float kWidth = 30.0f;
constexpr float kSpawnInset = 10.0f;
constexpr float kFirstBlink = 1.5f;
constexpr float kBlinkStep = 0.1f;
constexpr int kBlinks = 3;

struct SwarmKey {
    const char* parameter;
    int32_t index;
};
// Each entry pairs a cart parameter with the swarm index given to the bees, which picks that
// swarm's waypoint loop.
constexpr SwarmKey kSwarms[] = { { "oneActive", 0 }, { "twoActive", 1 }, { "threeActive", 2 } };

} // namespace

dzTrapCarrierBeehive* dzTrapCarrierBeehive::create(const dzCarrierSpawnInfo* info)
{
    auto* hive = new dzTrapCarrierBeehive();
    if (!hive->initWithSpawnInfo(info)) {
        delete hive;
        return nullptr;
    }
    hive->autorelease();
    return hive;
}

dzTrapCarrierBeehive::~dzTrapCarrierBeehive()
{
    cancelRelease();
}

bool dzTrapCarrierBeehive::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier("TVL_beehive_carrier.png", info)) {
        return false;
    }
    width = kWidth;
    speed = 0.0f;
    motion = kStandStill;
    if (isBottom == 1) {
        setRotation(180.0f);
    }
    // Interval 0, repeat 0 and delay kReleaseDelay make this a single call rather than a repeating
    // one.
    getScheduler()->schedule(
        [this](float elapsed) { releaseSwarms(elapsed); }, this, 0.0f, 0, kReleaseDelay, false, kReleaseKey);

    // Timeline of the three rounds: red at 1.5, 1.7 and 1.9 s and white again at 1.6, 1.8 and 2.0
    // s. Only the first delay is kFirstBlink; the later rounds start after kBlinkStep.
    engine::Vector<engine::FiniteTimeAction*> blinks;
    for (int blink = 0; blink < kBlinks; ++blink) {
        blinks.pushBack(engine::DelayTime::create(blink == 0 ? kFirstBlink : kBlinkStep));
        blinks.pushBack(engine::TintTo::create(0.0f, 255, 0, 0));
        blinks.pushBack(engine::DelayTime::create(kBlinkStep));
        blinks.pushBack(engine::TintTo::create(0.0f, 255, 255, 255));
    }
    runAction(engine::Sequence::create(blinks));
    return true;
}

void dzTrapCarrierBeehive::cancelRelease()
{
    if (engine::Scheduler* scheduler = getScheduler()) {
        scheduler->unschedule(kReleaseKey, this);
    }
}

void dzTrapCarrierBeehive::startLeaving()
{
    // Swarms released on the way out would outlive the round's dismissal.
    cancelRelease();
    dzTrapCarrier::startLeaving();
}

void dzTrapCarrierBeehive::releaseSwarms(float /*elapsed*/)
{
    if (!entityWorld) {
        return;
    }
    // The spawn point is shifted 10 points up when isBottom is 1 and 10 points down otherwise.
    const engine::Vec2 spawn = getPosition() + engine::Vec2(0.0f, isBottom == 1 ? kSpawnInset : -kSpawnInset);
    const float flyingSpeed = getParameter("objectMoveSpeed");
    for (const SwarmKey& swarm : kSwarms) {
        // The comparison is exact, so a parameter of 0.5 or 2 releases nothing for that swarm.
        if (getParameter(swarm.parameter) != 1.0f) {
            continue;
        }
        dzTrapPojectileBees* bees = dzTrapPojectileBees::create(spawn, swarm.index, flyingSpeed);
        // releaseObject runs only for a swarm that was both created and accepted by the traps
        // controller.
        if (bees && entityWorld->trapsController.addTrapObject(bees, dzTrapPojectileBees::kBeesZ)) {
            releaseObject(bees);
        }
    }
}
