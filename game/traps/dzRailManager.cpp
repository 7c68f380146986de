/*
 * Runs the trap rounds on top of the cart table and trap plan that init loads. Round events change
 * `round`, send every trap object away and set `spawnRequested`. `update` then waits until no
 * carrier is left in the traps controller's live list and calls `spawnCarriersForRound`, which
 * asks the plan for a top and a bottom pick. `spawn` looks the kind up in `carts` and hands a
 * `dzCarrierSpawnInfo` to the traps controller. The destructor unregisters whichever listener
 * handles exist.
 */
#include "game/traps/dzRailManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "game/app/data/dzScrambledDataFile.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/traps/dzCarrierSpawnInfo.h"
#include "game/arena/traps/dzTrap.h"
#include "game/traps/dzTrapCarrierFactory.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr int32_t kListenerPriority = -1;

// Looked up on each call, so registration and removal both use the dispatcher the director holds
// at that moment.
engine::EventDispatcher* dispatcher()
{
    return engine::Director::getInstance()->getEventDispatcher();
}

} // namespace

dzRailManager::~dzRailManager()
{
    // Walks the addresses of the five handles so each can be nulled. A handle that was never
    // created is skipped, so a manager that was never initialised touches no dispatcher.
    for (engine::EventListenerCustom** listener :
        { &newRoundListener, &prevRoundListener, &nRoundListener, &dismissAllListener, &spawnTrapListener }) {
        if (*listener) {
            dispatcher()->removeEventListener(*listener);
            *listener = nullptr;
        }
    }
}

void dzRailManager::init(dzEntityWorld* world, const std::string& progressionPath)
{
    entityWorld = world;
    started = false;
    round = 1;
    spawnRequested = false;
    // Emptied before loading, so a repeated init starts from a fresh table.
    carts.clear();
    loadDataFile("TVL_carts.dat", &parseCartsData, carts);
    plan.load(progressionPath, "TVL_exclusions.dat");
    dzTrapCarrierFactory::install();
    // addListeners only creates handles that are still null, so a second init registers nothing
    // twice.
    addListeners();
}

void dzRailManager::addListeners()
{
    const auto add = [](engine::EventListenerCustom*& handle, const char* name,
                         const std::function<void(engine::EventCustom*)>& callback) {
        if (!handle) {
            handle = engine::EventListenerCustom::create(name, callback);
            dispatcher()->addEventListenerWithFixedPriority(handle, kListenerPriority);
        }
    };
    // Widened to int64_t, so round + 1 at the int32_t maximum cannot overflow before changeRound
    // clamps it. Likewise "event_prev_round" at round 1 gives 0, which is clamped back to 1.
    add(newRoundListener, "event_new_round",
        [this](engine::EventCustom*) { changeRound(int64_t(round) + 1); });
    add(prevRoundListener, "event_prev_round",
        [this](engine::EventCustom*) { changeRound(int64_t(round) - 1); });
    add(nRoundListener, "event_n_round", [this](engine::EventCustom* event) { onNthRound(event); });
    // Only sends the trap objects away; unlike a round change it requests no spawn.
    add(dismissAllListener, "event_dimiss_all_cards", [this](engine::EventCustom*) {
        if (started) {
            dismissAll();
        }
    });
    add(spawnTrapListener, "event_spawn_trap", [this](engine::EventCustom* event) { onSpawnTrap(event); });
}

void dzRailManager::changeRound(int64_t newRound)
{
    if (!started) {
        return;
    }
    round = static_cast<int32_t>(std::clamp<int64_t>(newRound, 1, std::numeric_limits<int32_t>::max()));
    // Dismissal comes before the request, so update holds the new pair back while the old carriers
    // are still listed.
    dismissAll();
    spawnRequested = true;
}

void dzRailManager::onNthRound(engine::EventCustom* event)
{
    const auto* number = static_cast<const int32_t*>(event->getUserData());
    if (!number) {
        engine::logMessage("dzRailManager: \"event_n_round\" without a round number; ignored");
        return;
    }
    changeRound(*number);
}

void dzRailManager::onSpawnTrap(engine::EventCustom* event)
{
    const auto* request = static_cast<const dzSpawnTrapRequest*>(event->getUserData());
    if (!request) {
        engine::logMessage("dzRailManager: \"event_spawn_trap\" without a request; ignored");
        return;
    }
    // Goes straight to spawn, ignoring both `started` and `spawnRequested`.
    spawn(request->type, request->level, request->isBottom);
}

void dzRailManager::dismissAll()
{
    if (entityWorld) {
        entityWorld->trapsController.dismissAll();
    }
}

void dzRailManager::update(float /*dt*/)
{
    if (!spawnRequested || !entityWorld) {
        return;
    }
    const std::vector<dzTrap*>& live = entityWorld->trapsController.liveObjects;
    // Any carrier still in the live list, whether it is working or already leaving, holds the
    // spawn back until it is gone from the list.
    const bool carrierLeft = std::any_of(
        live.begin(), live.end(), [](const dzTrap* trap) { return trap->kind == kDzEntityKindTrapCarrier; });
    if (!carrierLeft) {
        spawnCarriersForRound(round);
    }
}

void dzRailManager::spawnCarriersForRound(int32_t roundNumber)
{
    // Plan rounds count from 0, so round 1 reads index 0; max() turns a round of 0 or below into
    // index 0.
    const dzTrapPick pick = plan.pickTraps(std::max(roundNumber, 1) - 1, false, true);
    if (pick.first) {
        // The first pick rides the top rail (0) and the second rides the bottom rail (1).
        spawn(pick.first->type, pick.first->level, 0);
    }
    if (pick.second) {
        spawn(pick.second->type, pick.second->level, 1);
    }
    // Cleared even when both picks are empty, so update does not retry on every step.
    spawnRequested = false;
}

void dzRailManager::spawn(int32_t type, int32_t level, int32_t isBottom)
{
    const auto cart = carts.find(static_cast<kDzTrapType>(type));
    if (cart == carts.end()) {
        engine::logMessage(
            "dzRailManager: no active cart for trap type %d (level %d, %s rail); nothing spawned",
            static_cast<int>(type), static_cast<int>(level), isBottom == 1 ? "bottom" : "top");
        return;
    }
    if (!entityWorld) {
        engine::logMessage(
            "dzRailManager: no entity world; trap type %d not spawned", static_cast<int>(type));
        return;
    }
    // The info lives only for this call, but it points at the entry in `carts`, so the table must
    // outlive the carrier.
    const dzCarrierSpawnInfo info { &cart->second, level, isBottom };
    entityWorld->trapsController.spawnCarrier(&info);
}
