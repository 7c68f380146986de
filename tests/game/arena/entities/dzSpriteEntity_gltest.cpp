/*
 * Tests dzSpriteEntity through the TestEntity subclass. The areas covered are wrapping at the 0
 * and 960 edges, speed limits, out-of-arena checks, water damping, and how sprite and body
 * positions are kept in step through a body offset. Further tests cover borrowing bodies from the
 * world, card event listeners, overlap and creation from a frame. addEntity gives each entity a 10
 * × 10 body from the fixture's world and puts it on the layer, so removing it from its parent
 * returns the body.
 */
#include "game/arena/entities/dzSpriteEntity.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using tvtest::giveBody;
using tvtest::TestEntity;

class SpriteEntityTest : public tvtest::ArenaTest {
protected:
    // An entity on the layer with a 10 x 10 body.
    TestEntity* addEntity(float x, float y)
    {
        TestEntity* entity = TestEntity::create();
        giveBody(entity, &world, x, y, 10, 10);
        layer->addChild(entity);
        return entity;
    }
};

TEST_F(SpriteEntityTest, WrapsOnlyPastTheEdgesAndTheBodyFollows)
{
    struct Case {
        float x;
        float wrappedX;
    };
    // −0.5 wraps to 960 and 960.5 wraps to 0, while exactly 0 and 960 stay, so wrapping happens
    // only strictly past an edge.
    const Case cases[] = { { -0.5f, 960.0f }, { 960.5f, 0.0f }, { 0.0f, 0.0f }, { 960.0f, 960.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        TestEntity* entity = addEntity(c.x, 300);
        entity->setBodyOffset(Vec2(0, 5));
        // The body sits 5 above the sprite, at y 305 against a sprite at 300.
        entity->body->position = Vec2(c.x, 305);
        entity->body->velocity = Vec2(-40, 0);
        entity->update(tvtest::kArenaStep);
        EXPECT_FLOAT_EQ(entity->getPositionX(), c.wrappedX);
        EXPECT_FLOAT_EQ(entity->getPositionY(), 300.0f);
        EXPECT_FLOAT_EQ(entity->body->position.x, c.wrappedX);
        // The collision box's centre moves with the body.
        EXPECT_FLOAT_EQ(entity->body->box.centre.x, c.wrappedX);
        EXPECT_FLOAT_EQ(entity->body->position.y, 305.0f);
        EXPECT_FLOAT_EQ(entity->body->velocity.x, -40.0f);
    }
}

TEST_F(SpriteEntityTest, SpeedLimitsClampUnlessExactlyMinusOne)
{
    struct Case {
        float limit;
        Vec2 velocity;
        Vec2 clamped;
    };
    // A limit of 0 stops all motion and −1 lifts the limit. A limit of 100 clamps by magnitude on
    // both signs, so 150 becomes 100 and −150 becomes −100; speeds already within the limit are
    // left alone.
    const Case cases[] = {
        { 0.0f, Vec2(50, -50), Vec2(0, 0) },
        { -1.0f, Vec2(5000, -5000), Vec2(5000, -5000) },
        { 100.0f, Vec2(150, -150), Vec2(100, -100) },
        { 100.0f, Vec2(-20, 30), Vec2(-20, 30) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        TestEntity* entity = addEntity(300, 300);
        entity->setMaxSpeedX(c.limit);
        entity->setMaxSpeedY(c.limit);
        entity->body->velocity = c.velocity;
        entity->update(tvtest::kArenaStep);
        EXPECT_FLOAT_EQ(entity->body->velocity.x, c.clamped.x);
        EXPECT_FLOAT_EQ(entity->body->velocity.y, c.clamped.y);
    }
}

TEST_F(SpriteEntityTest, FallsOutOfTheArenaBelowAndAboveWithTheRightFlags)
{
    struct Case {
        float y;
        bool check;
        bool topCheck;
        int falls;
    };
    // Below 0, an entity falls only with the bottom check on. Above 640 it needs both checks.
    // Exactly 0 and 640 never fall.
    const Case cases[] = {
        { -0.5f, true, false, 1 },
        { -0.5f, false, true, 0 },
        { 0.0f, true, true, 0 },
        { 640.0f, true, true, 0 },
        { 640.5f, true, true, 1 },
        { 640.5f, true, false, 0 },
        { 640.5f, false, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        TestEntity* entity = addEntity(300, c.y);
        entity->setOutOfArenaCheck(c.check);
        entity->setTopOutOfArenaCheck(c.topCheck);
        entity->update(tvtest::kArenaStep);
        EXPECT_EQ(entity->falls, c.falls);
        // A fall also marks the entity removed.
        EXPECT_EQ(entity->removed, c.falls > 0);
    }
}

TEST_F(SpriteEntityTest, WaterDampingChangesOnlyWithTheState)
{
    TestEntity* entity = addEntity(300, 300);
    entity->setInWater(true, 0.5f);
    EXPECT_FLOAT_EQ(entity->body->damping, 0.5f);
    // A second call in the same state keeps the first damping, 0.5.
    entity->setInWater(true, 0.7f);
    EXPECT_FLOAT_EQ(entity->body->damping, 0.5f);
    EXPECT_FLOAT_EQ(entity->waterDamping, 0.5f);

    // A water filler going away takes every entity out of the water.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "event_cart_waterfiller_removed", nullptr);
    EXPECT_FALSE(entity->inWater);
    // Leaving the water restores the damping to 0.98.
    EXPECT_FLOAT_EQ(entity->body->damping, 0.98f);
}

TEST_F(SpriteEntityTest, MovingTheSpriteMovesTheBodyAndTheUpdateFollowsTheBody)
{
    TestEntity* entity = addEntity(100, 100);
    // From a sprite at (100, 100) with offset (3, −4), setting y to 200 puts the body at (103,
    // 196). Moving the body to (500, 400) then puts the sprite at (497, 404) after update.
    entity->setBodyOffset(Vec2(3, -4));
    entity->setPositionY(200);
    EXPECT_FLOAT_EQ(entity->body->position.x, 103.0f);
    EXPECT_FLOAT_EQ(entity->body->position.y, 196.0f);
    EXPECT_FLOAT_EQ(entity->body->box.centre.y, 196.0f);

    entity->body->position = Vec2(500, 400);
    entity->update(tvtest::kArenaStep);
    EXPECT_FLOAT_EQ(entity->getPositionX(), 497.0f);
    EXPECT_FLOAT_EQ(entity->getPositionY(), 404.0f);
}

TEST_F(SpriteEntityTest, BodiesAreBorrowedFromTheWorldAndGivenBackOnExit)
{
    TestEntity* loose = TestEntity::create();
    // Neither call has anything to work on.
    loose->releaseBody();
    gbxMovableObject* spare = world.acquireBody();
    loose->setBody(spare);
    EXPECT_EQ(loose->body, nullptr);
    EXPECT_EQ(world.activeCount, 0);
    // The spare is handed back so the world's count stays balanced.
    world.addBody(spare);
    world.releaseBody(spare);

    TestEntity* entity = addEntity(100, 100);
    gbxMovableObject* first = entity->body;
    gbxMovableObject* second = world.acquireBody();
    second->reset(4, 4, 0);
    // Replacing the body returns the first one, leaving only the second active.
    entity->setBody(second);
    EXPECT_EQ(world.activeCount, 1);
    EXPECT_EQ(world.activeBodies, second);
    EXPECT_NE(first, second);

    entity->setCardEventsEnabled(true);
    // Leaving the parent returns the body, clears the world pointer and switches card events off.
    entity->removeFromParent();
    EXPECT_EQ(world.activeCount, 0);
    EXPECT_EQ(entity->body, nullptr);
    EXPECT_EQ(entity->world, nullptr);
    EXPECT_FALSE(entity->cardEventsEnabled);
}

// Records each activation pointer it receives, in order.
class CardProbe : public TestEntity {
public:
    static CardProbe* create()
    {
        auto* probe = new CardProbe();
        probe->initWithFrameName("test_missing_frame.png", nullptr);
        probe->autorelease();
        return probe;
    }
    void onCardActivated(dzCardActivation* activation) override { activated.push_back(activation); }
    void onCardDeactivated(dzCardActivation* activation) override { deactivated.push_back(activation); }
    std::vector<dzCardActivation*> activated;
    std::vector<dzCardActivation*> deactivated;
};

TEST_F(SpriteEntityTest, CardEventsReachTheEntityOnlyWhileEnabled)
{
    CardProbe* probe = CardProbe::create();
    layer->addChild(probe);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The probe's own address serves as an activation pointer, which is only recorded and
    // compared.
    auto* activation = reinterpret_cast<dzCardActivation*>(probe);

    // Card events start disabled, so nothing is recorded.
    dispatcher->dispatchCustomEvent("cardmanager_card_activated", activation);
    EXPECT_TRUE(probe->activated.empty());

    probe->setCardEventsEnabled(true);
    // Enabling twice still delivers each event once.
    probe->setCardEventsEnabled(true);
    dispatcher->dispatchCustomEvent("cardmanager_card_activated", activation);
    dispatcher->dispatchCustomEvent("cardmanager_card_deactivated", activation);
    EXPECT_EQ(probe->activated, std::vector<dzCardActivation*> { activation });
    EXPECT_EQ(probe->deactivated, std::vector<dzCardActivation*> { activation });

    probe->setCardEventsEnabled(false);
    dispatcher->dispatchCustomEvent("cardmanager_card_activated", activation);
    EXPECT_EQ(probe->activated.size(), 1u);
}

TEST_F(SpriteEntityTest, AnEntityThatNeverEnteredTakesItsCardListenersWithIt)
{
    CardProbe* probe = CardProbe::create();
    probe->setCardEventsEnabled(true);
    // The autorelease pool holds the only reference.
    frame();
    // This dispatch comes after the pool released the never-entered entity; the test passes if
    // nothing crashes.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "cardmanager_card_activated", nullptr);
    SUCCEED();
}

TEST_F(SpriteEntityTest, ARemovedEntityOverlapsNothing)
{
    TestEntity* a = addEntity(100, 100);
    TestEntity* b = addEntity(105, 100);
    TestEntity* bodiless = TestEntity::create();
    // The two 10 × 10 bodies, 5 apart, overlap. A bodiless entity or null overlaps nothing.
    EXPECT_TRUE(a->overlaps(b));
    EXPECT_FALSE(a->overlaps(bodiless));
    EXPECT_FALSE(a->overlaps(nullptr));
    b->setRemoved(true);
    // Removal stops overlap in both directions.
    EXPECT_FALSE(a->overlaps(b));
    EXPECT_FALSE(b->overlaps(a));
}

TEST_F(SpriteEntityTest, AnEntityWithAFrameIsADoubleSizeWrappingSprite)
{
    engine::Texture2D* texture = tvtest::makeQuadrantTexture(8, 8);
    engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(
        texture, engine::Rect(0, 0, 8, 8), false, Vec2(), engine::Size(8, 8));
    dzSpriteEntity* entity = dzSpriteEntity::create(frame);
    ASSERT_NE(entity, nullptr);
    // An entity made from a frame draws a wrap copy at double scale and gets kind Other; a null
    // frame yields nullptr.
    EXPECT_TRUE(entity->isDrawWrapCopy());
    EXPECT_FLOAT_EQ(entity->getScaleX(), 2.0f);
    EXPECT_EQ(entity->kind, kDzEntityKindOther);
    EXPECT_EQ(dzSpriteEntity::create(nullptr), nullptr);
    texture->release();
}

} // namespace
