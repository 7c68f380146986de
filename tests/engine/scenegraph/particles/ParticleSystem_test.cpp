/*
 * Checks the core particle simulation without drawing. It covers emission timing, duration, the
 * order and number of random draws per particle in gravity and radius modes, movement, position
 * types, slot reuse when particles die, reset, flipped Y, reading and caching property lists, bad
 * definitions, and removal when finished. ProbeSystem replaces the quad builder with a recorder of
 * drawn positions and can report its own destruction through a flag. Tests feed random values
 * through ScriptedRandom to fix the sign of each draw, or stop a system and add particles one at a
 * time with addParticle. The fixture releases every system it made and then drains the autorelease
 * pool.
 */
#include "engine/scenegraph/particles/ParticleSystem.h"

#include "engine/foundation/AutoreleasePool.h"
#include "tests/engine/scenegraph/particles/ParticleSystemTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using engine::Node;
using engine::Particle;
using engine::ParticleSystem;
using engine::ValueMap;
using engine::Vec2;
using tvtest::kMinus;
using tvtest::kPlus;
using tvtest::particleDefinition;
using tvtest::ScriptedRandom;

namespace {

// A system that records the positions it is asked to draw, and its own end.
class ProbeSystem : public ParticleSystem {
public:
    ProbeSystem() = default;
    // Sets the test's flag, when one was given, so a test can tell exactly when the system was
    // deleted.
    ~ProbeSystem() override
    {
        if (destroyed) {
            *destroyed = true;
        }
    }

    // Positions handed to the drawing step since the last clear.
    std::vector<Vec2> drawn;
    // Points at a flag owned by the test; null means nothing is reported.
    bool* destroyed = nullptr;

protected:
    // Records the position instead of building a quad, so tests can count draws per update.
    void updateQuadWithParticle(Particle&, const Vec2& newPosition) override { drawn.push_back(newPosition); }
};

// Systems made here are released when the test ends.
class ParticleSystemTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (ProbeSystem* system : _systems) {
            system->release();
        }
        // Drains objects left to the pool, such as parent nodes, after the systems are released.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // A system initialised from the definition (null when that fails), drawing
    // its random values from `random`.
    ProbeSystem* make(const ValueMap& definition, ScriptedRandom* random = nullptr)
    {
        auto* system = new ProbeSystem();
        _systems.push_back(system);
        // Without a script the system draws from the shared generator, which the last test seeds.
        if (random) {
            system->setRandomFunction(random->function());
        }
        return system->initWithDictionary(definition) ? system : nullptr;
    }

    // A system that does not emit by itself: particles come from addParticle().
    ProbeSystem* makeStopped(const ValueMap& definition, ScriptedRandom* random = nullptr)
    {
        ProbeSystem* system = make(definition, random);
        // Stopping the system right after initialisation means update() never emits, so only
        // addParticle() creates particles.
        system->stopSystem();
        return system;
    }

private:
    std::vector<ProbeSystem*> _systems;
};

TEST_F(ParticleSystemTest, EmitsTotalOverLifePerSecondOnceTheCounterPassesAPeriod)
{
    ProbeSystem* system = make(particleDefinition(10, 2.0f));
    ASSERT_NE(system, nullptr);
    // 10 particles over 2 s of life gives 5 per second, one every 0.2 s.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 5.0f);

    // The counter must exceed 0.2 s: 0.1 and 0.2 do not, 0.3 does.
    system->update(0.1f);
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 1u);
    // The new particle is moved and drawn in the update that emits it.
    EXPECT_EQ(system->drawn.size(), 1u);
    EXPECT_EQ(system->getParticleIndex(), 1);
}

TEST_F(ParticleSystemTest, DurationStopsEmissionInTheFirstUpdatePastIt)
{
    struct Case {
        float duration;
        int updatesStillActive;
    };
    // At 0.25 s per update, a 0.5 s duration holds through the updates ending at 0.25 s and 0.5 s
    // and stops at 0.75 s. A duration of −1 never stops, which 40 updates (10 s) check.
    for (const Case& c : { Case { 0.5f, 2 }, Case { -1.0f, 40 } }) {
        ValueMap definition = particleDefinition(100, 1.0f);
        definition["duration"] = static_cast<double>(c.duration);
        ProbeSystem* system = make(definition);
        for (int i = 0; i < c.updatesStillActive; ++i) {
            system->update(0.25f);
            EXPECT_TRUE(system->isActive()) << "duration " << c.duration << ", update " << i + 1;
        }
        if (c.duration > 0.0f) {
            system->update(0.25f);
            EXPECT_FALSE(system->isActive());
            const unsigned int live = system->getParticleCount();
            system->update(0.25f);
            EXPECT_LE(system->getParticleCount(), live) << "a stopped system emits nothing";
        }
    }
}

TEST_F(ParticleSystemTest, DrawsAFixedNumberOfRandomValuesPerParticle)
{
    struct Case {
        const char* name;
        int emitterType;
        double endSize;
        std::size_t draws;
    };
    // life, 2 position, 8 colour, start size, [end size], 2 spin, angle, then
    // speed + 2 accelerations or start radius + end radius + rotation.
    const Case cases[] = {
        { "gravity", 0, 5.0, 19 },
        { "gravity, end size kept", 0, -1.0, 18 },
        { "radius", 1, 5.0, 19 },
    };
    // 1 + 2 + 8 + 1 + 1 + 2 + 1 = 16 common draws, plus 3 per mode, gives 19. A finish size of −1
    // skips the end-size draw, giving 18.
    for (const Case& c : cases) {
        ValueMap definition = particleDefinition();
        definition["emitterType"] = c.emitterType;
        definition["finishParticleSize"] = c.endSize;
        // A fresh script for each case, so its draw count starts at 0.
        ScriptedRandom random;
        ProbeSystem* system = makeStopped(definition, &random);
        ASSERT_TRUE(system->addParticle());
        EXPECT_EQ(random.draws, c.draws) << c.name;
    }
}

TEST_F(ParticleSystemTest, GravityParticleTakesItsRandomValuesInOrder)
{
    ValueMap d = particleDefinition();
    d["particleLifespan"] = 2.0;
    d["particleLifespanVariance"] = 0.5;
    d["sourcePositionVariancex"] = 3.0;
    d["sourcePositionVariancey"] = 4.0;
    d["startColorRed"] = d["startColorGreen"] = d["startColorBlue"] = d["startColorAlpha"] = 0.5;
    d["startColorVarianceRed"] = d["startColorVarianceGreen"] = 0.25;
    d["startColorVarianceBlue"] = d["startColorVarianceAlpha"] = 0.25;
    d["finishColorRed"] = d["finishColorGreen"] = d["finishColorBlue"] = d["finishColorAlpha"] = 0.5;
    d["finishColorVarianceRed"] = d["finishColorVarianceGreen"] = 0.25;
    d["finishColorVarianceBlue"] = d["finishColorVarianceAlpha"] = 0.75;
    d["startParticleSize"] = 10.0;
    d["startParticleSizeVariance"] = 2.0;
    d["finishParticleSize"] = 20.0;
    d["finishParticleSizeVariance"] = 4.0;
    d["rotationStart"] = 30.0;
    d["rotationStartVariance"] = 10.0;
    d["rotationEnd"] = 90.0;
    d["rotationEndVariance"] = 10.0;
    d["angle"] = 90.0;
    d["angleVariance"] = 90.0;
    d["speed"] = 100.0;
    d["speedVariance"] = 10.0;
    d["radialAcceleration"] = 5.0;
    d["radialAccelVariance"] = 1.0;
    d["tangentialAcceleration"] = 7.0;
    d["tangentialAccelVariance"] = 2.0;

    // One sign per draw, in the documented order.
    ScriptedRandom random;
    random.values = { kPlus, kMinus, kPlus, // life, x, y
        kMinus, kPlus, kMinus, kPlus, // start r g b a
        kMinus, kPlus, kMinus, kPlus, // end r g b a
        kPlus, kMinus, // start size, end size
        kPlus, kMinus, // start spin, end spin
        kMinus, // angle
        kMinus, kPlus, kMinus }; // speed, radial, tangential
    ProbeSystem* system = makeStopped(d, &random);
    ASSERT_TRUE(system->addParticle());
    const Particle& p = system->getParticles()[0];

    // Life is 2 + 0.5; x is −3 and y is +4, from variances of 3 and 4.
    EXPECT_FLOAT_EQ(p.timeToLive, 2.5f);
    EXPECT_FLOAT_EQ(p.pos.x, -3.0f);
    EXPECT_FLOAT_EQ(p.pos.y, 4.0f);
    // Start (0.25, 0.75, 0.25, 0.75); end clamped to (0.25, 0.75, 0, 1).
    EXPECT_FLOAT_EQ(p.color.r, 0.25f);
    EXPECT_FLOAT_EQ(p.color.g, 0.75f);
    EXPECT_FLOAT_EQ(p.color.b, 0.25f);
    EXPECT_FLOAT_EQ(p.color.a, 0.75f);
    // Each delta is (end − start) / life, with a life of 2.5: blue is (0 − 0.25) / 2.5 and alpha
    // is (1 − 0.75) / 2.5.
    EXPECT_FLOAT_EQ(p.deltaColor.r, 0.0f);
    EXPECT_FLOAT_EQ(p.deltaColor.b, -0.25f / 2.5f);
    EXPECT_FLOAT_EQ(p.deltaColor.a, 0.25f / 2.5f);
    // Size starts at 10 + 2 and ends at 20 − 4.
    EXPECT_FLOAT_EQ(p.size, 12.0f);
    EXPECT_FLOAT_EQ(p.deltaSize, (16.0f - 12.0f) / 2.5f);
    // Spin starts at 30 + 10 and ends at 90 − 10.
    EXPECT_FLOAT_EQ(p.rotation, 40.0f);
    EXPECT_FLOAT_EQ(p.deltaRotation, (80.0f - 40.0f) / 2.5f);
    // Angle 0 degrees, speed 90.
    EXPECT_NEAR(p.dir.x, 90.0f, 1e-3f);
    EXPECT_NEAR(p.dir.y, 0.0f, 1e-3f);
    // Radial is 5 + 1; tangential is 7 − 2.
    EXPECT_FLOAT_EQ(p.radialAccel, 6.0f);
    EXPECT_FLOAT_EQ(p.tangentialAccel, 5.0f);
}

TEST_F(ParticleSystemTest, RadiusParticleTakesItsRandomValuesInOrder)
{
    ValueMap d = particleDefinition();
    d["emitterType"] = 1;
    d["finishParticleSize"] = -1.0;
    d["angle"] = 180.0;
    d["maxRadius"] = 40.0;
    d["maxRadiusVariance"] = 10.0;
    d["minRadius"] = 10.0;
    d["minRadiusVariance"] = 5.0;
    d["rotatePerSecond"] = 90.0;
    d["rotatePerSecondVariance"] = 30.0;

    // 14 draws before the angle (no end size), then angle, radii, rotation.
    ScriptedRandom random;
    random.values.assign(14, kPlus);
    random.values.insert(random.values.end(), { kPlus, kMinus, kPlus, kMinus });
    ProbeSystem* system = makeStopped(d, &random);
    ASSERT_TRUE(system->addParticle());
    const Particle& p = system->getParticles()[0];

    EXPECT_FLOAT_EQ(p.timeToLive, 2.0f);
    // Start radius is 40 − 10 = 30, from maxRadius; end radius is 10 + 5 = 15, from minRadius. So
    // the radius shrinks by 7.5 per second.
    EXPECT_FLOAT_EQ(p.radius, 30.0f);
    EXPECT_FLOAT_EQ(p.deltaRadius, (15.0f - 30.0f) / 2.0f);
    // Angle 180 + 0, in radians, is π.
    EXPECT_NEAR(p.angle, 3.14159265f, 1e-5f);
    // Rotation is 90 − 30 = 60 degrees per second, stored in radians per second.
    EXPECT_NEAR(p.degreesPerSecond, 60.0f * 0.017453292f, 1e-6f);

    system->update(0.5f);
    // Half a second on: radius 30 - 7.5 x 0.5, turned by 60 deg/s x 0.5 s.
    const float angle = 3.14159265f + 30.0f * 0.017453292f;
    // The position is the negated cosine and sine of the angle, times the radius, measured from
    // the emitter.
    EXPECT_NEAR(system->getParticles()[0].pos.x, -std::cos(angle) * 26.25f, 1e-3f);
    EXPECT_NEAR(system->getParticles()[0].pos.y, -std::sin(angle) * 26.25f, 1e-3f);
}

TEST_F(ParticleSystemTest, ParticleAtTheEmitterGetsNoRadialOrTangentialPush)
{
    ValueMap d = particleDefinition();
    d["radialAcceleration"] = 100.0;
    d["tangentialAcceleration"] = 50.0;
    // Without a script the shared generator is used, but every variance is 0 here, so the particle
    // starts at the emitter.
    ProbeSystem* system = makeStopped(d);
    ASSERT_TRUE(system->addParticle());
    system->update(0.1f);
    // At the emitter there is no direction to push along, so the position stays exactly 0.
    EXPECT_EQ(system->getParticles()[0].pos.x, 0.0f);
    EXPECT_EQ(system->getParticles()[0].pos.y, 0.0f);

    // At (10, 0) both push it: outwards along x, a quarter turn on along y.
    d["sourcePositionVariancex"] = 10.0;
    ScriptedRandom random;
    ProbeSystem* away = makeStopped(d, &random);
    ASSERT_TRUE(away->addParticle());
    away->update(0.1f);
    // The default script's +1 puts the particle at x = 10. Radial 100 × 0.1 s gives a speed of 10,
    // which moves it 1 in the step. Tangential 50 gives 5, which moves it 0.5.
    EXPECT_FLOAT_EQ(away->getParticles()[0].pos.x, 11.0f);
    EXPECT_FLOAT_EQ(away->getParticles()[0].pos.y, 0.5f);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter)
{
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 drawnAfterMove;
    };
    // Emitted at (100, 0), the emitter then moves to (150, 0).
    const Case cases[] = {
        { ParticleSystem::PositionType::FREE, Vec2(-50.0f, 0.0f) },
        { ParticleSystem::PositionType::RELATIVE, Vec2(-50.0f, 0.0f) },
        { ParticleSystem::PositionType::GROUPED, Vec2(0.0f, 0.0f) },
    };
    for (const Case& c : cases) {
        // The parent is left to the autorelease pool that tear-down drains.
        Node* parent = Node::create();
        ProbeSystem* system = makeStopped(particleDefinition());
        parent->addChild(system);
        system->setPositionType(c.type);
        system->setPosition(Vec2(100.0f, 0.0f));
        ASSERT_TRUE(system->addParticle());
        system->setPosition(Vec2(150.0f, 0.0f));
        // Free and relative particles stay at 100 while the emitter is at 150, so they are drawn
        // at −50 from it. Grouped particles move with the emitter and are drawn at 0.
        system->update(0.1f);
        ASSERT_EQ(system->drawn.size(), 1u);
        EXPECT_FLOAT_EQ(system->drawn[0].x, c.drawnAfterMove.x) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(system->drawn[0].y, c.drawnAfterMove.y) << static_cast<int>(c.type);
        parent->removeChild(system);
    }
}

TEST_F(ParticleSystemTest, ADeadParticlesSlotTakesTheLastLiveOneInTheSameUpdate)
{
    ValueMap d = particleDefinition();
    d["particleLifespanVariance"] = 1.0;
    d["sourcePositionVariancex"] = 1.0;
    ScriptedRandom random;
    ProbeSystem* system = makeStopped(d, &random);
    // Lives 1, 3, 3 and x positions -1, +1, -1 (first draws of each particle).
    for (int life : { kMinus, kPlus, kPlus }) {
        // Each particle gets a fresh script of 19 draws, all +1 except life and x.
        random.values.assign(19, kPlus);
        random.values[0] = life;
        // x is −1 for the short-lived particle and for the third one, and +1 for the second.
        random.values[1] = life == kMinus || system->getParticleCount() == 2 ? kMinus : kPlus;
        random.draws = 0;
        ASSERT_TRUE(system->addParticle());
    }
    // After 1.5 s the particle in slot 0, with a life of 1, has died; the two with a life of 3
    // survive with 1.5 left.
    system->update(1.5f);
    EXPECT_EQ(system->getParticleCount(), 2u);
    // Each survivor moved and drawn exactly once; the last one now sits in slot 0.
    EXPECT_EQ(system->drawn.size(), 2u);
    EXPECT_EQ(system->getParticleIndex(), 2);
    EXPECT_FLOAT_EQ(system->getParticles()[0].pos.x, -1.0f);
    EXPECT_FLOAT_EQ(system->getParticles()[1].pos.x, 1.0f);
    EXPECT_FLOAT_EQ(system->getParticles()[0].timeToLive, 1.5f);
}

TEST_F(ParticleSystemTest, ResetKillsLiveParticlesAtTheNextUpdateAndRestartsTheClock)
{
    ProbeSystem* system = make(particleDefinition(10, 2.0f));
    // Eight updates of 0.1 s at 5 per second leave some particles alive.
    for (int i = 0; i < 8; ++i) {
        system->update(0.1f);
    }
    ASSERT_GT(system->getParticleCount(), 0u);
    system->resetSystem();
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.0f);
    system->drawn.clear();
    // A zero-length update is enough to clear the particles the reset killed.
    system->update(0.0f);
    // The reset removes the particles without drawing them, so nothing is recorded.
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->drawn.empty());
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, FlippedYMirrorsTheMotion)
{
    for (int flipped : { 1, -1 }) {
        ValueMap d = particleDefinition();
        d["angle"] = 90.0;
        d["speed"] = 100.0;
        d["yCoordFlipped"] = flipped;
        ProbeSystem* system = makeStopped(d);
        ASSERT_TRUE(system->addParticle());
        system->update(0.1f);
        // Angle 90 at speed 100 moves the particle 10 in 0.1 s; with yCoordFlipped at −1, it ends
        // at −10 instead.
        EXPECT_NEAR(system->getParticles()[0].pos.y, 10.0f * static_cast<float>(flipped), 1e-4f);
        EXPECT_GT(system->getParticles()[0].dir.y, 0.0f) << "the direction itself is not flipped";
    }
}

TEST_F(ParticleSystemTest, ReadsAPlistlibRadiusListWithIntegerKeysWhenNamed)
{
    // Made outside the fixture, so it is released by hand at the end.
    auto* system = new ProbeSystem();
    ASSERT_TRUE(system->initWithFile(tvtest::particleFixture("plistlib_radius.plist")));
    EXPECT_EQ(system->getConfigName(), "plistlib_ring");
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_EQ(system->getTotalParticles(), 12);
    // A named list reads these three as integers.
    EXPECT_EQ(system->getStartRadius(), 12.0f);
    EXPECT_EQ(system->getEndRadius(), 3.0f);
    EXPECT_EQ(system->getRotatePerSecond(), 45.0f);
    // The variance is read as a float, so it keeps the value 1.5.
    EXPECT_FLOAT_EQ(system->getStartRadiusVar(), 1.5f);
    EXPECT_EQ(system->getEndRadiusVar(), 0.0f);
    EXPECT_EQ(system->getYCoordFlipped(), -1);
    EXPECT_TRUE(system->getPosition().equals(Vec2(480.0f, 320.0f)));
    EXPECT_EQ(system->getBlendFunc(), engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(system->getTexture(), nullptr);
    system->release();
}

TEST_F(ParticleSystemTest, BadDefinitionsFailOrFallBackToASafePool)
{
    ValueMap badMode = particleDefinition();
    badMode["emitterType"] = 2;
    // Emitter type 2 is neither gravity nor radius, and it fails initialisation.
    EXPECT_EQ(make(badMode), nullptr);

    ValueMap huge = particleDefinition(1 << 30);
    ProbeSystem* capped = make(huge);
    ASSERT_NE(capped, nullptr);
    // A pool of 2^30 is capped at MAX_PARTICLES rather than refused.
    EXPECT_EQ(capped->getTotalParticles(), ParticleSystem::MAX_PARTICLES);
    capped->setTotalParticles(ParticleSystem::MAX_PARTICLES + 1);
    EXPECT_EQ(capped->getTotalParticles(), ParticleSystem::MAX_PARTICLES);

    // Blend factors beyond the int range saturate, named list or not.
    ValueMap outOfRange = particleDefinition();
    outOfRange["configName"] = "far";
    outOfRange["blendFuncSource"] = 1e20;
    outOfRange["blendFuncDestination"] = -1e20;
    ProbeSystem* saturated = make(outOfRange);
    ASSERT_NE(saturated, nullptr);
    EXPECT_EQ(saturated->getBlendFunc().src, static_cast<GLenum>(INT_MAX));
    EXPECT_EQ(saturated->getBlendFunc().dst, static_cast<GLenum>(INT_MIN));

    ProbeSystem* negative = make(particleDefinition(-5));
    ASSERT_NE(negative, nullptr);
    // A negative pool becomes empty instead of failing.
    EXPECT_EQ(negative->getTotalParticles(), 0);

    // An unreadable list leaves an empty pool that never emits.
    auto* missing = new ProbeSystem();
    // Unlike a bad mode, an unreadable file still reports success.
    EXPECT_TRUE(missing->initWithFile("particles/no_such_list.plist"));
    missing->update(1.0f);
    EXPECT_EQ(missing->getParticleCount(), 0u);
    // Zero live particles out of a total of 0 counts as full.
    EXPECT_TRUE(missing->isFull());
    missing->release();
}

TEST_F(ParticleSystemTest, RemovesItselfWhenFinishedWithoutDyingInsideItsUpdate)
{
    Node* parent = Node::create();
    // Retained so the parent outlives the pool drain partway through the test.
    parent->retain();
    bool destroyed = false;
    auto* system = new ProbeSystem();
    system->destroyed = &destroyed;
    ASSERT_TRUE(system->initWithDictionary(particleDefinition(4, 1.0f)));
    parent->addChild(system);
    // The parent now holds the only reference.
    system->release();
    system->stopSystem();
    // One particle with 1 s of life; the stopped system adds no more.
    ASSERT_TRUE(system->addParticle());
    system->setAutoRemoveOnFinish(true);

    // At 0.5 s the particle is still alive, so the system stays.
    system->update(0.5f);
    EXPECT_EQ(system->getParent(), parent);
    // At 1.1 s the particle has died. The system leaves its parent, but its destruction waits for
    // the pool drain below.
    system->update(0.6f);
    EXPECT_FALSE(destroyed) << "deleted in the middle of its own update";
    EXPECT_EQ(parent->getChildrenCount(), 0);
    EXPECT_EQ(system->getParent(), nullptr);

    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(destroyed);
    parent->release();
}

TEST_F(ParticleSystemTest, AStoppedEmptySystemWithAutoRemoveLeavesAtTheNextUpdate)
{
    struct Case {
        const char* what;
        bool stop;
        bool emptiedBeforeAutoRemove;
        bool leaves;
    };
    for (const Case& c : { Case { "stopped before it emitted", true, false, true },
             Case { "stopped, its particles died before auto remove was set", true, true, true },
             Case { "still active, yet to emit", false, false, false } }) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        parent->retain();
        auto* system = new ProbeSystem();
        ASSERT_TRUE(system->initWithDictionary(particleDefinition(4, 1.0f)));
        parent->addChild(system);
        system->release();
        if (c.stop) {
            system->stopSystem();
        }
        if (c.emptiedBeforeAutoRemove) {
            ASSERT_TRUE(system->addParticle());
            // With a life of 1 s, the 1.5 s update kills the particle while auto remove is still
            // off, so the system stays.
            system->update(1.5f);
            ASSERT_EQ(system->getParticleCount(), 0u);
            ASSERT_EQ(system->getParent(), parent);
        }
        system->setAutoRemoveOnFinish(true);

        // Less than one emission period: an active system emits nothing yet.
        system->update(0.1f);
        // An active system stays even with no particles. A stopped, empty system leaves whether or
        // not it was emptied before auto remove was set.
        EXPECT_EQ(parent->getChildrenCount(), c.leaves ? 0 : 1);
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        parent->release();
    }
}

TEST_F(ParticleSystemTest, AParticleFileIsReadOnceForManySystems)
{
    // Clears readings left by earlier tests, so the first read here comes from the temporary copy.
    ParticleSystem::purgeCachedFiles();
    tvtest::TempDir folder;
    std::ifstream fixture(tvtest::particleFixture("plistlib_radius.plist"), std::ios::binary);
    const std::string list((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(list.empty());
    // The fixture is copied into a temporary folder so the test can rewrite it between systems.
    const std::string path = folder.write("particles/ring.plist", list);

    auto configOfNewSystem = [&path] {
        auto* system = new ProbeSystem();
        EXPECT_TRUE(system->initWithFile(path));
        const std::string config = system->getConfigName();
        const int total = system->getTotalParticles();
        system->release();
        return std::make_pair(config, total);
    };
    EXPECT_EQ(configOfNewSystem(), std::make_pair(std::string("plistlib_ring"), 12));
    // What is on disk now is never read again: every later system takes the first reading.
    folder.write("particles/ring.plist", "not a property list");
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(configOfNewSystem(), std::make_pair(std::string("plistlib_ring"), 12));
    }

    ParticleSystem::purgeCachedFiles();
    // After the purge the junk file is read: the system gets no name and a pool of 0, yet
    // initWithFile still succeeds.
    EXPECT_EQ(configOfNewSystem(), std::make_pair(std::string(), 0)) << "a purge reads the file again";
    // An unreadable list is not kept: once mended it is read.
    folder.write("particles/ring.plist", list);
    EXPECT_EQ(configOfNewSystem(), std::make_pair(std::string("plistlib_ring"), 12));
    // Leaves no cached reading behind for later tests.
    ParticleSystem::purgeCachedFiles();
}

} // namespace

TEST_F(ParticleSystemTest, TheSharedGeneratorReplaysAfterASeed)
{
    ValueMap definition = particleDefinition();
    definition["particleLifespanVariance"] = 1.0;
    // Seeding before each system makes the shared generator repeat the same draws, so equal seeds
    // give the same first life.
    auto lifeAfterSeed = [&](uint32_t seed) {
        ParticleSystem::seedSharedRandom(seed);
        ProbeSystem* system = makeStopped(definition);
        EXPECT_TRUE(system->addParticle());
        return system->getParticles()[0].timeToLive;
    };
    const float first = lifeAfterSeed(7);
    EXPECT_EQ(lifeAfterSeed(7), first);
    // Life is 2 ± 1, and seed 8 draws a different value from seed 7.
    EXPECT_NE(lifeAfterSeed(8), first);
}
