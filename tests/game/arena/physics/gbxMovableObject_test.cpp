/*
 * Tests how a gbxMovableObject meets one grid cell. collideWithCell builds a contact from the
 * body's box and the cell box, and skips cells below solidThreshold and faces backed by a solid
 * neighbour. It tells the delegate before and after the velocity is resolved, and resolveContact
 * bounds the velocity, sets a correction and sets onGround. The fixture keeps a 32 by 32 body over
 * the arena grid; collide gives collideWithCell the cell's box and value as cellBoxAt and
 * getCellValue produce them.
 */
#include "game/arena/physics/gbxMovableObject.h"

#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObjectDelegate.h"
#include "tests/game/arena/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec2;
using tvtest::kStep;

namespace {

// Loose enough for velocities derived through the 1/60 step, such as 5 / (1 / 60) = 300.
constexpr float kTolerance = 1e-3f;

void expectNear(const Vec2& expected, const Vec2& actual, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, kTolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, kTolerance) << what;
}

// Writes down each callback with the body's velocity at that moment.
class DelegateProbe : public gbxMovableObjectDelegate {
public:
    // The cell box is stored by address so a test can check the delegate got the caller's own box.
    // The velocity is copied so the will and did calls show it before and after resolution.
    struct Call {
        std::string phase;
        gbxMovableObject* body;
        gbxGrid* grid;
        const gbxAABB* cellBox;
        gbxContact contact;
        int32_t col;
        int32_t row;
        Vec2 velocity;
    };

    void willCollideWithCell(gbxMovableObject* body, gbxGrid* grid, const gbxAABB& cellBox,
        const gbxContact& contact, int32_t col, int32_t row) override
    {
        calls.push_back({ "will", body, grid, &cellBox, contact, col, row, body->velocity });
    }
    void didCollideWithCell(gbxMovableObject* body, gbxGrid* grid, const gbxAABB& cellBox,
        const gbxContact& contact, int32_t col, int32_t row) override
    {
        calls.push_back({ "did", body, grid, &cellBox, contact, col, row, body->velocity });
    }

    std::vector<Call> calls;
};

class MovableObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tvtest::initArenaGrid(grid);
        // reset halves the sizes into the box's half size, here 16 by 16, and sets gravity scale
        // 1.
        body.reset(32, 32, 1);
    }

    void setLevel(std::initializer_list<tvtest::CellValue> listed)
    {
        const std::vector<int32_t> cells = tvtest::levelCells(listed);
        grid.setCells(cells.data());
    }

    // Builds a cell's box as the grid lays it out: the centre from the flat index col + row * 30,
    // plus the grid's 16-point half size.
    gbxAABB cellBoxAt(int32_t col, int32_t row) const
    {
        return { grid.getCellCenter(col + row * tvtest::kCols), grid.halfCellSize };
    }

    // Places the body's centre (position and box together).
    void place(const Vec2& centre)
    {
        body.position = centre;
        body.box.centre = centre;
    }

    void collide(int32_t col, int32_t row)
    {
        const gbxAABB cellBox = cellBoxAt(col, row);
        // The value is narrowed to uint8_t as collideWithCell takes it; the step is one 1/60 tick.
        body.collideWithCell(&grid, cellBox, static_cast<uint8_t>(grid.getCellValue(col, row)), kStep, col, row);
    }

    gbxGrid grid;
    gbxMovableObject body;
};

} // namespace

TEST(MovableObject, ResetRestoresTheDefaultsWithTheGivenBox)
{
    gbxMovableObject body;
    DelegateProbe probe;
    // Every field is first moved off its default, so reset must overwrite each one.
    body.onGround = body.wasOnGround = body.useFriction = true;
    body.active = body.gravityEnabled = body.dampingEnabled = body.collidesWithGrid = false;
    body.delegate = &probe;
    body.solidThreshold = 2;
    body.friction = 0.5f;
    body.damping = 1;
    body.position = body.velocity = body.correction = body.force = Vec2(3, 4);
    body.box = { Vec2(3, 4), Vec2(1, 1) };

    // reset(26, 35, 0.5) gives a half size of 13 by 17.5 and a gravity scale of 0.5, and it
    // restores solidThreshold 3, damping 0.98, friction 0 and a null delegate.
    body.reset(26, 35, 0.5f);

    EXPECT_FALSE(body.onGround || body.wasOnGround || body.useFriction);
    EXPECT_TRUE(body.active && body.gravityEnabled && body.dampingEnabled && body.collidesWithGrid);
    EXPECT_EQ(nullptr, body.delegate);
    EXPECT_EQ(3, body.solidThreshold);
    EXPECT_EQ(0.0f, body.friction);
    EXPECT_EQ(0.98f, body.damping);
    EXPECT_EQ(0.5f, body.gravityScale);
    for (const Vec2& v : { body.position, body.velocity, body.correction, body.force, body.box.centre }) {
        EXPECT_EQ(0.0f, v.x);
        EXPECT_EQ(0.0f, v.y);
    }
    EXPECT_EQ(13.0f, body.box.halfSize.x);
    EXPECT_EQ(17.5f, body.box.halfSize.y);
}

TEST_F(MovableObjectTest, ContactFacesTheBodyFromTheCurrentBox)
{
    // The normal lies on the axis where the centres are farther apart, with ties going vertical,
    // and points from the cell toward the body. The distance is that offset less both half sizes
    // (32), floored. Above with a gap: 213.3 - 176 - 32 = 5.3, floored to 5. At 207.7 the result
    // is -0.3, floored to -1. With equal centres the expected normal is (0, -1) and the distance 0
    // - 32 = -32.
    setLevel({ { 5, 5, 3 } });
    // Cell (5, 5) has its centre at (176, 176); both boxes are 32 x 32.
    struct Case {
        const char* name;
        Vec2 centre;
        Vec2 normal;
        float distance;
    };
    const Case cases[] = {
        { "resting on top", { 176, 208 }, { 0, 1 }, 0 },
        { "above with a gap", { 180, 213.3f }, { 0, 1 }, 5 },
        { "beside, right", { 216, 176 }, { 1, 0 }, 8 },
        { "beside, left", { 143, 170 }, { -1, 0 }, 1 },
        { "below", { 176, 136 }, { 0, -1 }, 8 },
        { "a tie goes to the vertical axis", { 206, 206 }, { 0, 1 }, -2 },
        { "penetration is floored", { 176, 207.7f }, { 0, 1 }, -1 },
        { "a zero offset counts as positive", { 176, 176 }, { 0, -1 }, -32 },
    };
    for (const Case& c : cases) {
        place(c.centre);
        // The swept position is not used for the contact.
        body.position = c.centre + Vec2(100, 100);
        collide(5, 5);
        expectNear(c.normal, body.contact.normal, c.name);
        // The contact point is the body's box centre.
        expectNear(c.centre, body.contact.point, c.name);
        EXPECT_EQ(c.distance, body.contact.distance) << c.name;
    }
}

TEST_F(MovableObjectTest, CellsBelowTheThresholdAreIgnored)
{
    // Values 2 and 1 are below the default threshold 3. The body sits 2 points above cell (5, 5),
    // yet no callback fires, the velocity is kept and the normal stays zero, so no contact is
    // built.
    setLevel({ { 5, 5, 2 }, { 6, 5, 1 } });
    DelegateProbe probe;
    body.delegate = &probe;
    body.velocity = Vec2(0, -600);
    place(Vec2(176, 210));
    collide(5, 5);
    collide(6, 5);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_EQ(-600.0f, body.velocity.y);
    EXPECT_EQ(0.0f, body.contact.normal.y);
}

TEST_F(MovableObjectTest, DelegateHearsTheContactBeforeAndAfterItIsResolved)
{
    setLevel({ { 5, 5, 3 } });
    DelegateProbe probe;
    body.delegate = &probe;
    // The body's bottom is 5 points above the cell top (213 - 176 - 32). Covering 5 points in one
    // 1/60 step allows 300 per second, so -600 becomes -300 between the will and did calls.
    body.velocity = Vec2(0, -600);
    place(Vec2(176, 213));
    const gbxAABB cellBox = cellBoxAt(5, 5);
    // Called directly, not through collide, so the probe can compare the box address with this
    // local.
    body.collideWithCell(&grid, cellBox, 3, kStep, 5, 5);

    ASSERT_EQ(2u, probe.calls.size());
    EXPECT_EQ("will", probe.calls[0].phase);
    EXPECT_EQ("did", probe.calls[1].phase);
    EXPECT_EQ(-600.0f, probe.calls[0].velocity.y);
    EXPECT_NEAR(-300.0f, probe.calls[1].velocity.y, kTolerance);
    for (const DelegateProbe::Call& call : probe.calls) {
        EXPECT_EQ(&body, call.body);
        EXPECT_EQ(&grid, call.grid);
        EXPECT_EQ(&cellBox, call.cellBox);
        EXPECT_EQ(1.0f, call.contact.normal.y);
        EXPECT_EQ(5.0f, call.contact.distance);
        EXPECT_EQ(5, call.col);
        EXPECT_EQ(5, call.row);
    }
}

// The side face of floor cell (6, 0) lies against floor cell (5, 0): a body
// low enough to see that face must not stop on it.
TEST_F(MovableObjectTest, FaceAgainstASolidNeighbourIsSkipped)
{
    struct Case {
        int32_t neighbour;
        int32_t threshold;
        bool skipped;
    };
    const Case cases[] = {
        { 3, 3, true },
        { 4, 3, true },
        { 4, 2, true },
        { 2, 2, false },
        { 1, 3, false },
        { 0, 3, false },
    };
    // The body, 13 by 17.5 half size at (179, 40), meets cell (6, 0), centred at (208, 16). The x
    // offset 29 beats the y offset 24, so it meets the left face at distance 29 - 13 - 16 = 0.
    // Neighbour values 3 and 4 skip that face at either threshold. Values 0, 1 and 2 keep it, even
    // at threshold 2, and the face then stops the motion of 300.
    for (const Case& c : cases) {
        setLevel({ { 5, 0, c.neighbour }, { 6, 0, 3 } });
        DelegateProbe probe;
        // reset also drops the previous case's delegate and sets the half size to 13 by 17.5
        // before this case's probe is attached.
        body.reset(26, 35, 1);
        body.delegate = &probe;
        body.solidThreshold = c.threshold;
        body.velocity = Vec2(300, 0);
        place(Vec2(179, 40));
        collide(6, 0);

        const std::string name = "neighbour " + std::to_string(c.neighbour);
        EXPECT_EQ(-1.0f, body.contact.normal.x) << name;
        EXPECT_EQ(c.skipped, probe.calls.empty()) << name;
        EXPECT_EQ(c.skipped ? 300.0f : 0.0f, body.velocity.x) << name;
    }
}

// Motion into the face is limited to distance / step: 5 / (1 / 60) = 300 and 2 / (1 / 60) = 120. A
// distance of 20 allows 1200, more than the 600 requested, so nothing changes. A negative distance
// zeroes that velocity and sets the correction to the depth per step, 1 * 60 = 60. onGround
// becomes true only in upward-normal cases where the velocity was limited. Value 2 acts only
// through an upward normal and never sets a correction.
TEST_F(MovableObjectTest, ResolveContact)
{
    struct Case {
        const char* name;
        Vec2 normal;
        float distance;
        uint8_t value;
        Vec2 velocity;
        Vec2 resolved;
        float correctionY;
        bool onGround;
    };
    const Case cases[] = {
        { "falling onto a floor 5 below", { 0, 1 }, 5, 3, { 0, -600 }, { 0, -300 }, 0, true },
        { "resting on a floor", { 0, 1 }, 0, 3, { 0, -45 }, { 0, 0 }, 0, true },
        { "pushed out of a floor", { 0, 1 }, -1, 3, { 0, -45 }, { 0, 0 }, 60, true },
        { "a floor out of reach this step", { 0, 1 }, 20, 3, { 0, -600 }, { 0, -600 }, 0, false },
        { "leaving a floor", { 0, 1 }, 0, 3, { 0, 100 }, { 0, 100 }, 0, false },
        { "a wall", { 1, 0 }, 2, 4, { -300, 10 }, { -120, 10 }, 0, false },
        { "a ceiling", { 0, -1 }, 0, 3, { 50, 300 }, { 50, 0 }, 0, false },
        { "a cloud from above", { 0, 1 }, 5, 2, { 0, -600 }, { 0, -300 }, 0, true },
        { "a cloud is not pushed out of", { 0, 1 }, -10, 2, { 0, -45 }, { 0, 0 }, 0, true },
        { "a cloud from below", { 0, -1 }, 0, 2, { 0, 300 }, { 0, 300 }, 0, false },
        { "a cloud from the side", { 1, 0 }, 0, 2, { -300, 0 }, { -300, 0 }, 0, false },
    };
    for (const Case& c : cases) {
        body.reset(32, 32, 1);
        body.velocity = c.velocity;
        // The point is unused here, so it is ZERO; the distance goes both into the contact and
        // into its own argument.
        body.resolveContact({ c.normal, Vec2::ZERO, c.distance }, c.distance, kStep, c.value);
        expectNear(c.resolved, body.velocity, c.name);
        EXPECT_NEAR(c.correctionY, body.correction.y, kTolerance) << c.name;
        EXPECT_EQ(c.onGround, body.onGround) << c.name;
    }
}

// On a floor the velocity into it is zeroed, and friction 0.25 keeps 1 - 0.25 of the slide, so 100
// becomes 75. Against a ceiling the body moves away (y -45 with normal (0, -1)), so neither the
// velocity nor friction changes.
TEST_F(MovableObjectTest, FrictionTakesItsShareOfTheSlideOnFloorsOnly)
{
    struct Case {
        const char* name;
        bool useFriction;
        Vec2 normal;
        Vec2 resolved;
    };
    const Case cases[] = {
        { "floor", true, { 0, 1 }, { 75, 0 } },
        { "friction off", false, { 0, 1 }, { 100, 0 } },
        { "ceiling", true, { 0, -1 }, { 100, -45 } },
    };
    for (const Case& c : cases) {
        body.reset(32, 32, 1);
        body.useFriction = c.useFriction;
        body.friction = 0.25f;
        body.velocity = Vec2(100, -45);
        body.resolveContact({ c.normal, Vec2::ZERO, 0 }, 0, kStep, 3);
        expectNear(c.resolved, body.velocity, c.name);
    }
}
