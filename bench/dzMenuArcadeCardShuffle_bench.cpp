// The arcade card selector's spinning frame: the machine at rest, its reel of
// 60 card sprites moving, one test of player one's body box against the
// button (the player stands clear of it), then visit and render. Its counter
// "allocations_per_frame" must stay 0. Sound runs on a manual clock without
// banks. Needs a display (run under xvfb-run without one).
#include "bench/BenchMenuStage.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/frontend/dzMenuArcadeCardShuffle.h"
#include "game/modes/cards/dzCardManager.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CardShuffleSpinningFrame(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    gbxGrid grid;
    grid.init(32, 32, 960, 640, 0, 0);
    gbxWorld world;
    world.grid = &grid;
    gbxPlayer* player = gbxPlayer::create(&world, 0, engine::Vec2(100.0f, 100.0f));
    player->retain();
    dzCardManager cards;
    cards.ownedCards = { kDzCardTypeShield, kDzCardTypeMagnet, kDzCardTypeGreed, kDzCardTypeAthlete,
        kDzCardTypeWings };
    const int coins = getTotalCurrency();
    setTotalCurrency(1000);
    auto* overlay = dzMenuArcadeCardShuffle::create(&cards, nullptr, &grid, player);
    stage->addChild(overlay, 888);
    // Past the drop and one round of the button's idle animation.
    tvbench::measureSteadyFrames(state, tvbench::frameOf(stage), 240);
    state.counters["reel_sprites"] = static_cast<double>(overlay->reel->getChildrenCount());
    state.counters["spinning"] = overlay->spinning ? 1.0 : 0.0;
    overlay->removeFromParent();
    tvbench::emptyPool();
    player->release();
    setTotalCurrency(coins);
}
BENCHMARK(BM_CardShuffleSpinningFrame)->Unit(benchmark::kMicrosecond);

} // namespace
