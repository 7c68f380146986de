/*
 * Runs the goo carrier. Init sets the phase lengths so that warning plus idle equals
 * "carrierAttackInterval". onWarningPhase plays the spit animation. The base class reaches spitGoo
 * through releaseHeldObject. spitGoo spawns the whole attack's balls and ends the attack itself by
 * setting the recover phase.
 */
#include "game/traps/goo/dzTrapCarrierGoo.h"

#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/traps/goo/dzTrapPojectileGoo.h"

namespace {

constexpr const char* kBodyFrame = "TVL_goo_body_spit_shoot_01.png";
// A draw d gives a sideways lean of d / 20 - 0.5, from -0.5 to 0.45 in steps of 0.05. A draw of 13
// gives 0.15.
constexpr int kSidewaysSteps = 20;

} // namespace

dzTrapCarrierGoo* dzTrapCarrierGoo::create(const dzCarrierSpawnInfo* info)
{
    auto* carrier = new dzTrapCarrierGoo();
    if (!carrier->initWithSpawnInfo(info)) {
        delete carrier;
        return nullptr;
    }
    carrier->autorelease();
    return carrier;
}

bool dzTrapCarrierGoo::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier(kBodyFrame, info)) {
        return false;
    }
    width = 30.0f;
    speed = getParameter("carrierMoveSpeed");
    minimumMoveDistance = getParameter("carrierMinMoveDistance");
    // Read like the other kinds; the patrol keeps its own timing.
    getParameter("carrierMoveInterval");
    motion = kDzCarrierPatrol;
    spitCount = 0.0f;

    warningDuration = kWarningSeconds;
    recoverDuration = kRecoverSeconds;
    attackDuration = -1.0f;
    // With an attack interval of 3, idle lasts 2.4 s, so idle plus the 0.6 s warning is 3 s.
    idleDuration = getParameter("carrierAttackInterval") - kWarningSeconds;
    setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    return true;
}

void dzTrapCarrierGoo::onWarningPhase()
{
    dzArenaServices& services = dzArenaServices::get();
    services.playEvent("event:/Traps/goo/charge");
    services.playAnimation(this, "TVL_goo_body_spit", false, engine::Node::INVALID_TAG, false, 0.0f);
}

void dzTrapCarrierGoo::spitGoo()
{
    // Outside the attack phase nothing is spat, and the phase is left alone.
    if (phase != kDzCarrierAttack) {
        return;
    }
    // The spit animation is stopped, and the body frame and colour are restored, before the balls
    // leave.
    stopAllActions();
    setColor(engine::Color3B(255, 255, 255));
    if (engine::SpriteFrame* frame = findFrame(kBodyFrame)) {
        setSpriteFrame(frame);
    }
    dzArenaServices& services = dzArenaServices::get();
    const float amount = getParameter("carrierSpitAmount");
    const float drag = getParameter("objectDrag");
    dzTrapsController* controller = entityWorld ? &entityWorld->trapsController : nullptr;
    // A fractional amount rounds up: with 2.5, the count goes 1, 2, 3, since 2 < 2.5 still spits a
    // third ball.
    while (spitCount < amount) {
        spitCount += 1.0f;
        const float sideways
            = static_cast<float>(services.random() % kSidewaysSteps) / static_cast<float>(kSidewaysSteps)
            - 0.5f;
        const engine::Vec2 position = getPosition() + engine::Vec2(0.0f, -kMouthDrop);
        dzTrapPojectileGoo* ball
            = dzTrapPojectileGoo::create(world, drag, position, engine::Vec2(sideways, -1.0f));
        // Without an entity world's controller the balls are created but never added.
        if (ball && controller && controller->addTrapObject(ball, kBallZ)) {
            releaseObject(ball);
        }
    }
    spitCount = 0.0f;
    phase = kDzCarrierRecover;
}
