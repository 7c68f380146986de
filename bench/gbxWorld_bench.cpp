/*
 * Measures one fixed physics step of gbxWorld over a grid filled by makeDenseLevel, with bodies
 * placed from one seeded generator so every run starts from the same level and the same bodies.
 * Bodies are taken from the world with acquireBody, sized and placed, then handed back through
 * addBody. Between timed steps the loop makes grounded bodies jump on a staggered schedule and
 * wraps them back into the arena. The body count is reported as a counter.
 */
#include "bench/DenseLevel.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// One 60 Hz frame, passed to every world.step.
constexpr float kStep = 1.0f / 60.0f;
// A fixed seed, so the level and the bodies' places and speeds repeat between runs and between the
// two body counts.
constexpr uint32_t kSeed = 25;

// Steps the world with this many bodies of player and pickup sizes running
// and jumping over the level. After each step the bodies wrap round the arena
// as the entities do, so the load stays the same.
void BM_WorldStep(benchmark::State& state)
{
    std::mt19937 random(kSeed);
    gbxGrid grid;
    // The level takes its draws from the generator before the bodies do, so this order keeps the
    // placements reproducible.
    tvbench::makeDenseLevel(grid, random);

    gbxWorld world;
    // The world only points at the grid; grid is declared before world, so it outlives it.
    world.grid = &grid;
    world.gravity = 45.0f;
    // These ranges match the wrap bounds below: x over the 960-wide arena, y between the floor
    // margin and the respawn height.
    std::uniform_real_distribution<float> x(0.0f, 960.0f);
    std::uniform_real_distribution<float> y(40.0f, 640.0f);
    std::uniform_real_distribution<float> run(-300.0f, 300.0f);
    const auto count = static_cast<int32_t>(state.range(0));
    std::vector<gbxMovableObject*> bodies;
    for (int32_t i = 0; i < count; ++i) {
        gbxMovableObject* body = world.acquireBody();
        // Bodies 0, 4, 8… are player-sized (26 by 35) and run without friction; the rest are 20 by
        // 22.
        const bool player = i % 4 == 0;
        body->reset(player ? 26.0f : 20.0f, player ? 35.0f : 22.0f, 1.0f);
        body->position = body->box.centre = engine::Vec2(x(random), y(random));
        body->velocity.x = run(random);
        // Bodies 0, 8, 16… get 2; every other body gets 3.
        body->solidThreshold = i % 8 == 0 ? 2 : 3;
        body->useFriction = !player;
        body->friction = 0.05f;
        world.addBody(body);
        bodies.push_back(body);
    }

    int64_t step = 0;
    for (auto _ : state) {
        world.step(kStep);
        for (size_t i = 0; i < bodies.size(); ++i) {
            gbxMovableObject* body = bodies[i];
            // Staggered jumps: body 5 may jump at steps 85, 175, 265…, and only when it stands on
            // the ground.
            if (body->onGround && (step + static_cast<int64_t>(i)) % 90 == 0) {
                body->force.y = 700.0f;
            }
            // Horizontal wrap by one arena width, e.g. x = 970 becomes 10.
            if (body->position.x > 960.0f) {
                body->position.x -= 960.0f;
            } else if (body->position.x < 0.0f) {
                body->position.x += 960.0f;
            }
            // A body that falls below -40 respawns at the top with no vertical speed.
            if (body->position.y < -40.0f) {
                body->position.y = 640.0f;
                body->velocity.y = 0.0f;
            }
            // The box follows the wrapped position, so the next step collides at the new place.
            body->box.centre = body->position;
        }
        ++step;
    }
    state.counters["bodies"] = static_cast<double>(count);
}

} // namespace

// 400 and 1000 bodies, timed in microseconds.
BENCHMARK(BM_WorldStep)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);
