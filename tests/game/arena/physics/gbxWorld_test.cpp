/*
 * Tests gbxWorld: its pool of bodies held on a free list and a doubly linked active list, and the
 * step that moves each active body under gravity, force and damping and resolves it against the
 * grid. It also covers delegates changing both lists mid-step, and a raycast over the grid. The
 * fixture points the world at the arena grid with gravity 45. spawn follows the order bodies need:
 * acquireBody, reset, place, addBody. releaseBody undoes this and leaves the body's fields as they
 * were.
 */
#include "game/arena/physics/gbxWorld.h"

#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxMovableObjectDelegate.h"
#include "tests/game/arena/physics/PhysicsTestSupport.h"
#include "tests/support/CountingNew.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::Vec2;
using tvtest::kStep;


namespace {

constexpr float kTolerance = 1e-3f;

// Runs its action at the first contact it hears of, once.
class OnceDelegate : public gbxMovableObjectDelegate {
public:
    // The action is moved out and cleared before it runs, so any later contact, including one
    // raised while the action runs, finds it empty.
    explicit OnceDelegate(std::function<void(gbxMovableObject*)> action)
        : _action(std::move(action))
    {
    }

    void didCollideWithCell(
        gbxMovableObject* body, gbxGrid*, const gbxAABB&, const gbxContact&, int32_t, int32_t) override
    {
        if (_action) {
            auto action = std::move(_action);
            _action = nullptr;
            action(body);
        }
    }

private:
    std::function<void(gbxMovableObject*)> _action;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tvtest::initArenaGrid(grid);
        world.grid = &grid;
        // Gravity is taken off the vertical velocity once per step without scaling by the step, as
        // the (900 - 45) * 0.98 expectation below shows.
        world.gravity = 45.0f;
    }

    // A floor along row 0 plus the listed cells.
    void setLevel(std::initializer_list<tvtest::CellValue> listed)
    {
        std::vector<int32_t> cells = tvtest::levelCells(listed);
        tvtest::fillRow(cells, 0, 3);
        grid.setCells(cells.data());
    }

    gbxMovableObject* spawn(const Vec2& centre, const Vec2& size = Vec2(32, 32))
    {
        // A pooled body keeps its old fields, so reset comes before placing it; position and box
        // centre are set together.
        gbxMovableObject* body = world.acquireBody();
        body->reset(size.x, size.y, 1.0f);
        body->position = centre;
        body->box.centre = centre;
        world.addBody(body);
        return body;
    }

    std::vector<gbxMovableObject*> activeList() const
    {
        std::vector<gbxMovableObject*> bodies;
        // Walks from the head, checking that each prev link names the entry before it (null for
        // the head) and that the length equals activeCount.
        for (gbxMovableObject* body = world.activeBodies; body; body = body->next) {
            EXPECT_EQ(bodies.empty() ? nullptr : bodies.back(), body->prev);
            bodies.push_back(body);
        }
        EXPECT_EQ(world.activeCount, static_cast<int32_t>(bodies.size()));
        return bodies;
    }

    int32_t freeListLength() const
    {
        int32_t length = 0;
        // The free list is followed through the same next links the active list uses.
        for (gbxMovableObject* body = world.freeBodies; body; body = body->next) {
            ++length;
        }
        return length;
    }

    gbxGrid grid;
    gbxWorld world;
};

} // namespace

// The world builds 400 bodies up front, all free. Once the free list is empty, acquireBody creates
// body 401. Releasing it returns it to the free list, and the next acquire hands back that same
// body without creating another.
TEST(World, PoolsFourHundredBodiesAndMakesMoreOnDemand)
{
    gbxWorld world;
    EXPECT_EQ(400, world.createdCount);
    EXPECT_EQ(400, world.freeCount);
    EXPECT_EQ(0, world.activeCount);

    for (int i = 0; i < 400; ++i) {
        world.addBody(world.acquireBody());
    }
    EXPECT_EQ(400, world.createdCount);
    EXPECT_EQ(0, world.freeCount);
    EXPECT_EQ(nullptr, world.freeBodies);

    gbxMovableObject* extra = world.acquireBody();
    EXPECT_EQ(401, world.createdCount);
    world.addBody(extra);
    EXPECT_EQ(401, world.activeCount);

    world.releaseBody(extra);
    EXPECT_EQ(1, world.freeCount);
    EXPECT_EQ(400, world.activeCount);
    EXPECT_EQ(extra, world.acquireBody());
    EXPECT_EQ(401, world.createdCount);
    EXPECT_EQ(0, world.freeCount);
    world.addBody(extra);
}

TEST_F(WorldTest, ActiveListKeepsTheNewestFirstThroughReleases)
{
    gbxMovableObject* a = spawn(Vec2(100, 300));
    gbxMovableObject* b = spawn(Vec2(200, 300));
    gbxMovableObject* c = spawn(Vec2(300, 300));
    // addBody puts each body at the head, so the newest comes first.
    EXPECT_EQ((std::vector<gbxMovableObject*> { c, b, a }), activeList());

    // Releasing the middle body, then the head, then the last keeps the prev and next links
    // consistent, which activeList checks.
    world.releaseBody(b);
    EXPECT_EQ((std::vector<gbxMovableObject*> { c, a }), activeList());
    world.releaseBody(c);
    EXPECT_EQ((std::vector<gbxMovableObject*> { a }), activeList());
    world.releaseBody(a);
    EXPECT_TRUE(activeList().empty());

    // a was released last, so it heads the free list.
    EXPECT_EQ(a, world.freeBodies);
    EXPECT_EQ(400, world.freeCount);
    EXPECT_EQ(400, freeListLength());
    // A released body is returned as it was; the next user resets it.
    gbxMovableObject* reused = world.acquireBody();
    EXPECT_EQ(300.0f, reused->position.y);
    world.addBody(reused);
}

TEST_F(WorldTest, StepOracles)
{
    setLevel({});
    // Each step adds gravity, resolves grid contacts, damps by 0.98 and then moves by velocity /
    // 60. For y 53: -555 - 45 = -600, limited by the 5-point gap to -300, damped to -294, then
    // moved 4.9 to 48.1. For y 47.7: the -0.3 penetration floors to -1, a correction of 60 per
    // second lifts it 1 point to 48.7, and the correction is 0 again afterwards. In the open: -45
    // * 0.98 = -44.1.
    struct Case {
        const char* name;
        float y;
        float velocityY;
        float nextY;
        float nextVelocityY;
    };
    // The floor's top is at y 32; the bodies are 32 high and stand over one
    // floor cell only (the next cell's side face is skipped).
    const Case cases[] = {
        { "resting on the floor", 48, 0, 48, 0 },
        { "600 down with the floor 5 below", 53, -555, 48.1f, -294 },
        { "0.3 into the floor", 47.7f, 0, 48.7f, 0 },
        { "falling in the open", 300, 0, 300 - 44.1f / 60, -44.1f },
    };
    for (const Case& c : cases) {
        // One body per case, released at the end, so each case steps a single active body.
        gbxMovableObject* body = spawn(Vec2(112, c.y));
        body->velocity.y = c.velocityY;
        world.step(kStep);
        EXPECT_NEAR(c.nextY, body->position.y, kTolerance) << c.name;
        EXPECT_NEAR(c.nextVelocityY, body->velocity.y, kTolerance) << c.name;
        EXPECT_EQ(body->position.y, body->box.centre.y) << c.name;
        EXPECT_EQ(c.y < 100, body->onGround) << c.name;
        EXPECT_EQ(0.0f, body->correction.y) << c.name;
        world.releaseBody(body);
    }
}

TEST_F(WorldTest, RestingBodyStaysOnTheGroundEveryStep)
{
    setLevel({});
    gbxMovableObject* body = spawn(Vec2(100, 48));
    // At rest, the -45 added each step is cancelled by the zero-distance floor, so y stays exactly
    // 48 for all 120 ticks.
    for (int step = 0; step < 120; ++step) {
        world.step(kStep);
        ASSERT_TRUE(body->onGround) << step;
        ASSERT_EQ(48.0f, body->position.y) << step;
    }
    EXPECT_TRUE(body->wasOnGround);
}

TEST_F(WorldTest, ForceIsAddedOnceAndFallingBodiesLand)
{
    setLevel({});
    gbxMovableObject* body = spawn(Vec2(100, 300));
    // Force is added to the velocity for one step and then cleared: y becomes (900 - 45) * 0.98 =
    // 837.9 and x becomes 60 * 0.98 = 58.8.
    body->force = Vec2(60, 900);
    world.step(kStep);
    EXPECT_NEAR((900 - 45) * 0.98f, body->velocity.y, kTolerance);
    EXPECT_NEAR(60 * 0.98f, body->velocity.x, kTolerance);
    EXPECT_EQ(0.0f, body->force.y);

    // 180 more steps bring the body down onto the floor top at 32, with its centre between 48 and
    // 49.
    for (int step = 0; step < 180; ++step) {
        world.step(kStep);
    }
    EXPECT_TRUE(body->onGround);
    EXPECT_GE(body->position.y, 48.0f);
    EXPECT_LT(body->position.y, 49.0f);
}

TEST_F(WorldTest, NothingMovesWithoutAGridOrWhileInactive)
{
    setLevel({});
    // An inactive body is not stepped at all, so even its velocity is untouched.
    gbxMovableObject* idle = spawn(Vec2(100, 300));
    idle->active = false;
    idle->velocity = Vec2(10, 20);
    world.step(kStep);
    EXPECT_EQ(300.0f, idle->position.y);
    EXPECT_EQ(20.0f, idle->velocity.y);

    // With no grid an active body is not stepped either, and its force is not consumed.
    world.grid = nullptr;
    idle->active = true;
    idle->force = Vec2(0, 5);
    world.step(kStep);
    EXPECT_EQ(100.0f, idle->position.x);
    EXPECT_EQ(300.0f, idle->position.y);
    EXPECT_EQ(20.0f, idle->velocity.y);
    EXPECT_EQ(5.0f, idle->force.y);
}

// A body running along a floor of many cells must not stop at the seams;
// a wall still stops it.
TEST_F(WorldTest, SlidesOverFloorSeamsAndStopsAtAWall)
{
    // A floor along row 0 plus a wall cell at (20, 1), which spans x 640 to 672 and y 32 to 64.
    // The 26 by 35 body at y 49.5 rests with its bottom on y 32.
    setLevel({ { 20, 1, 3 } });
    for (const float speed : { 300.0f, 420.0f, 600.0f, -600.0f }) {
        gbxMovableObject* body = spawn(Vec2(speed > 0 ? 40 : 600, 49.5f), Vec2(26, 35));
        // Without damping, each step moves exactly speed / 60. At 600, 40 steps take the body from
        // 40 to 440, short of the wall; the leftward run goes from 600 to 200.
        body->dampingEnabled = false;
        body->velocity.x = speed;
        for (int step = 0; step < 40; ++step) {
            const float x = body->position.x;
            world.step(kStep);
            ASSERT_NEAR(x + speed / 60, body->position.x, kTolerance) << speed << ", step " << step;
            ASSERT_EQ(49.5f, body->position.y) << speed << ", step " << step;
            ASSERT_TRUE(body->onGround) << speed << ", step " << step;
        }
        if (speed > 0) {
            for (int step = 0; step < 120; ++step) {
                world.step(kStep);
            }
            // The wall's left face is at x 640.
            EXPECT_EQ(0.0f, body->velocity.x) << speed;
            // The half width is 13, so the centre stops near 640 - 13 = 627.
            EXPECT_NEAR(640 - 13, body->position.x, 1.0f) << speed;
            EXPECT_TRUE(body->onGround) << speed;
        }
        world.releaseBody(body);
    }
}

// Past x 960 the walk meets column 0 of the same row, where the arena wraps,
// and past x 0 column 29. Read by flat index, the row above would stand there
// (a wall from the platform at (0, 2) going right, from the floor cell (29, 0)
// going left) and the floor would end.
TEST_F(WorldTest, CrossesTheSideEdgesOnItsOwnRow)
{
    // The 26 by 30 body at y 47 spans y 32 to 62, below the platform's row at y 64 to 96.
    setLevel({ { 0, 2, 3 } });
    struct Case {
        const char* name;
        float x;
        float velocityX;
    };
    const Case cases[] = {
        { "right", 930, 300 },
        { "left", 30, -300 },
    };
    for (const Case& c : cases) {
        // Rows 0 and 1 only: the platform is out of reach.
        gbxMovableObject* body = spawn(Vec2(c.x, 47), Vec2(26, 30));
        body->dampingEnabled = false;
        body->velocity.x = c.velocityX;
        for (int step = 0; step < 14; ++step) {
            world.step(kStep);
            ASSERT_EQ(47.0f, body->position.y) << c.name << ' ' << step;
            ASSERT_TRUE(body->onGround) << c.name << ' ' << step;
        }
        // 14 steps of 300 / 60 = 5 give 70 points, so 930 ends at 1000 and 30 at -40; the position
        // itself is left unwrapped.
        EXPECT_NEAR(c.x + 70 * (c.velocityX > 0 ? 1 : -1), body->position.x, kTolerance) << c.name;
        world.releaseBody(body);
    }
}

TEST_F(WorldTest, CloudsAreOneWayFloorsForThresholdTwo)
{
    // Row 0 is floor (3) and row 5 is cloud (2).
    std::vector<int32_t> cells = tvtest::levelCells({});
    tvtest::fillRow(cells, 0, 3);
    tvtest::fillRow(cells, 5, 2);
    grid.setCells(cells.data());
    // The cloud row spans y 160 to 192.
    struct Case {
        const char* name;
        int32_t threshold;
        Vec2 start;
        Vec2 velocity;
        bool gravity;
        Vec2 end;
    };
    // Landing on the cloud's top at 192 puts the centre at 192 + 16 = 208. At threshold 3 the
    // cloud is skipped and the body drops to the floor at 48. Without gravity, 300 per second for
    // 60 steps moves exactly 300 points, through the cloud from below or along it.
    const Case cases[] = {
        { "lands from above", 2, { 100, 300 }, { 0, 0 }, true, { 100, 208 } },
        { "ignored at threshold 3", 3, { 100, 300 }, { 0, 0 }, true, { 100, 48 } },
        { "passed from below", 2, { 100, 100 }, { 0, 300 }, false, { 100, 400 } },
        { "passed sideways", 2, { 100, 176 }, { 300, 0 }, false, { 400, 176 } },
    };
    for (const Case& c : cases) {
        gbxMovableObject* body = spawn(c.start);
        body->solidThreshold = c.threshold;
        body->velocity = c.velocity;
        body->gravityEnabled = c.gravity;
        // Damping follows gravity, so the cases without gravity move undamped.
        body->dampingEnabled = c.gravity;
        for (int step = 0; step < 60; ++step) {
            world.step(kStep);
        }
        EXPECT_NEAR(c.end.x, body->position.x, 1.0f) << c.name;
        EXPECT_NEAR(c.end.y, body->position.y, 1.0f) << c.name;
        EXPECT_EQ(c.gravity, body->onGround) << c.name;
        world.releaseBody(body);
    }
}

// Delegates may release bodies, their own or others, and add new ones while
// the world is stepping.
TEST_F(WorldTest, StepWalksOnWhenDelegatesReleaseAndAddBodies)
{
    setLevel({});
    gbxMovableObject* added = nullptr;
    OnceDelegate releaseSelf([this](gbxMovableObject* body) { world.releaseBody(body); });
    gbxMovableObject* self = spawn(Vec2(100, 48));
    self->delegate = &releaseSelf;
    gbxMovableObject* skipped = spawn(Vec2(300, 300));
    OnceDelegate releaseNextAndAdd([&](gbxMovableObject*) {
        added = spawn(Vec2(500, 300));
        world.releaseBody(skipped);
    });
    gbxMovableObject* first = spawn(Vec2(700, 48));
    first->delegate = &releaseNextAndAdd;

    // From the head the list runs first, skipped, self. first's contact adds a body, which goes to
    // the head behind the walk, and releases skipped, the next body the walk would reach; self
    // then releases itself on its own contact.
    world.step(kStep);

    // skipped is not stepped after its release, and added is not stepped until the next call, so
    // both keep velocity 0, while self still lands.
    EXPECT_TRUE(first->onGround);
    EXPECT_TRUE(self->onGround);
    EXPECT_EQ(0.0f, skipped->velocity.y);
    ASSERT_NE(nullptr, added);
    ASSERT_NE(skipped, added);
    EXPECT_EQ(0.0f, added->velocity.y);
    EXPECT_EQ((std::vector<gbxMovableObject*> { added, first }), activeList());
    EXPECT_EQ(world.freeCount, freeListLength());
    // spawn ran before skipped was released, so added came from the free list and the pool still
    // totals 400 with no new body.
    EXPECT_EQ(400, world.freeCount + world.activeCount);

    // On the second step added falls, while skipped, now free, stays untouched.
    world.step(kStep);
    EXPECT_LT(added->velocity.y, 0.0f);
    EXPECT_EQ(0.0f, skipped->velocity.y);
}

TEST_F(WorldTest, StepAllocatesNothing)
{
    std::vector<int32_t> cells = tvtest::levelCells({});
    // Rows 0, 6, 12 and 18 are floor (3), and rows 3, 9 and 15 are cloud (2).
    for (int32_t row = 0; row < tvtest::kRows; row += 3) {
        tvtest::fillRow(cells, row, row % 2 == 0 ? 3 : 2);
    }
    grid.setCells(cells.data());
    // All 400 pooled bodies are used, so none is created. Their x velocities run from -120 to 120
    // in steps of 40, and their thresholds alternate between 2 and 3.
    for (int i = 0; i < 400; ++i) {
        gbxMovableObject* body = spawn(Vec2(static_cast<float>(i * 37 % 960), static_cast<float>(i * 53 % 640)));
        body->velocity.x = static_cast<float>(i % 7) * 40 - 120;
        body->solidThreshold = 2 + i % 2;
        body->useFriction = true;
        body->friction = 0.1f;
    }

    // countNewCalls, from the counting support header, must report 0 across 60 full steps.
    EXPECT_EQ(0, tvtest::countNewCalls([&] {
        for (int step = 0; step < 60; ++step) {
            world.step(kStep);
        }
    }));
}

TEST_F(WorldTest, RaycastFindsTheTopOfTheFirstSolidCell)
{
    // The row 0 floor, plus solid cells (3, 9), (6, 3), (9, 1) and (10, 1) and a cloud at (10, 2).
    setLevel({ { 3, 9, 3 }, { 6, 3, 4 }, { 9, 1, 3 }, { 10, 2, 2 }, { 10, 1, 3 } });
    struct Case {
        const char* name;
        Vec2 from;
        Vec2 to;
        float stepLength;
        Vec2 result;
    };
    const Case cases[] = {
        { "light beam onto a platform", { 100, 640 }, { 100, 0 }, 30, { 112, 320 } },
        { "light beam onto the floor", { 500, 640 }, { 500, 0 }, 30, { 496, 32 } },
        { "short steps onto a low platform", { 200, 640 }, { 200, 0 }, 10, { 208, 128 } },
        { "clouds are not solid", { 330, 640 }, { 330, 80 }, 4, { 330, 80 } },
        { "no solid cell before the end", { 700, 640 }, { 700, 100 }, 30, { 700, 100 } },
        // The row is sampled half a cell below the point: the lower half of
        // cell (9, 1) reads row 0, which the point is not in.
        { "lower half of a cell", { 300, 40 }, { 300, 39 }, 30, { 300, 39 } },
        { "upper half of a cell", { 300, 60 }, { 300, 59 }, 30, { 304, 64 } },
        { "horizontal", { 0, 48 }, { 960, 48 }, 10, { 304, 64 } },
    };
    // A hit returns the column's centre x and the top of the solid cell. x 100 is column 3, centre
    // 112, and cell (3, 9) tops out at 10 * 32 = 320. x 200 is column 6, centre 208, with the top
    // of (6, 3) at 128. With no solid cell the end point comes back unchanged, as for x 330
    // stopping in the cloud's row.
    for (const Case& c : cases) {
        const Vec2 result = world.raycast(c.from, c.to, c.stepLength);
        EXPECT_EQ(c.result.x, result.x) << c.name;
        EXPECT_EQ(c.result.y, result.y) << c.name;
    }

    testing::internal::CaptureStdout();
    // A zero step length is logged, and the returned y is 0, the same as the end point's.
    const Vec2 stuck = world.raycast(Vec2(100, 640), Vec2(100, 0), 0);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("step length 0"));
    EXPECT_EQ(0.0f, stuck.y);
}
