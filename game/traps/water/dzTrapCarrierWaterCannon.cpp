/*
 * Builds and runs the water cannon. Init reads the phase lengths and jet power, picks a first
 * nozzle, builds three body sprites spread across kWidth and starts the ground and splash loops,
 * which updateLoopVolumes silences at once because both flags are false. The base's phase
 * callbacks charge and close the chosen nozzle's body and play the open, stream and close sounds;
 * onIdlePhase picks the next nozzle. Each update sets the loop volumes from the previous step's
 * flags, clears them and, in the attack phase, pours drops into the drop layer.
 */
#include "game/traps/water/dzTrapCarrierWaterCannon.h"

#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/traps/projectiles/dzTrapPojectileWaterDrup.h"

namespace {

constexpr const char* kBodyFrame = "TVL_water_cannon_body_01.png";
constexpr const char* kChargeAnimation = "TVL_waterCannon_body_charge";

void stopKept(int32_t& handle)
{
    if (handle != -1) {
        dzArenaServices::get().stopEvent(handle);
        handle = -1;
    }
}

void setLoopVolume(int32_t handle, bool heard)
{
    if (handle != -1) {
        dzArenaServices::get().setEventVolume(handle, heard ? 1.0f : 0.0f);
    }
}

} // namespace

dzTrapCarrierWaterCannon* dzTrapCarrierWaterCannon::create(const dzCarrierSpawnInfo* info)
{
    auto* cannon = new dzTrapCarrierWaterCannon();
    if (!cannon->initWithSpawnInfo(info)) {
        delete cannon;
        return nullptr;
    }
    cannon->autorelease();
    return cannon;
}

dzTrapCarrierWaterCannon::~dzTrapCarrierWaterCannon()
{
    stopKept(splashLoop);
    stopKept(groundLoop);
    stopKept(stream);
}

bool dzTrapCarrierWaterCannon::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier("TVL_emptyPixel.png", info)) {
        return false;
    }
    warningDuration = levelWarningDuration(level);
    attackDuration = getParameter("carrierSpurtDuration");
    idleDuration = 0.0f;
    // The recover is shortened by the warning so that warning plus recover equals the break, e.g.
    // a break of 3 s with a warning of 0.4 s leaves 2.6 s.
    recoverDuration = getParameter("carrierBreakDuration") - warningDuration;
    jetPower = getParameter("objectJetPower");
    setScale(1.0f);
    width = kWidth;
    // random() % 3 gives 0, 1 or 2, read by pour as the left, centre or right nozzle.
    nozzle = dzArenaServices::get().random() % kNozzles;

    for (size_t i = 0; i < bodies.size(); ++i) {
        engine::Sprite* body = createFrameSprite(kBodyFrame);
        body->setScale(2.0f);
        body->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        if (engine::Texture2D* texture = body->getTexture()) {
            // Nearest-pixel sampling keeps the frame sharp at scale 2.
            texture->setAliasTexParameters();
        }
        addChild(body);
        // With width 700 the bodies sit at x -350, 0 and 350.
        body->setPositionX((static_cast<float>(i) - 1.0f) * width / 2.0f);
        bodies[i] = body;
    }

    // Both loops start at once and stay running; updateLoopVolumes only turns them up or down.
    groundLoop = dzArenaServices::get().playEvent("event:/Traps/watercannon/stream_hit_ground");
    splashLoop = dzArenaServices::get().playEvent("event:/Traps/watercannon/splash_loop");
    updateLoopVolumes();
    return true;
}

engine::Node* dzTrapCarrierWaterCannon::dropLayer() const
{
    // With no entity world there is no layer, and pour does nothing.
    if (!entityWorld) {
        return nullptr;
    }
    return entityWorld->trapsController.waterDropLayer ? entityWorld->trapsController.waterDropLayer
                                                       : entityWorld->layer;
}

void dzTrapCarrierWaterCannon::onEnter()
{
    dzTrapCarrier::onEnter();
    if (entityWorld && entityWorld->trapsController.waterDropLayer) {
        entityWorld->trapsController.waterDropLayer->setVisible(true);
    }
}

void dzTrapCarrierWaterCannon::onExit()
{
    dzTrapCarrier::onExit();
    if (entityWorld && entityWorld->trapsController.waterDropLayer) {
        entityWorld->trapsController.waterDropLayer->setVisible(false);
    }
}

void dzTrapCarrierWaterCannon::updateLoopVolumes()
{
    setLoopVolume(groundLoop, groundFlag);
    setLoopVolume(splashLoop, splashFlag);
}

void dzTrapCarrierWaterCannon::update(float dt)
{
    dzTrapCarrier::update(dt);
    // The volumes follow what the drops reported during the previous step; clearing the flags
    // means a step without reports silences both loops.
    updateLoopVolumes();
    groundFlag = false;
    splashFlag = false;
    if (phase == kDzCarrierAttack) {
        pour();
    }
}

void dzTrapCarrierWaterCannon::pour()
{
    engine::Node* layer = dropLayer();
    if (!layer) {
        return;
    }
    // Nozzle 0 pours at x 484 - 350 = 134 flowing right, nozzle 1 two drops at 484 flowing each
    // way, and any other value one drop at 834 flowing left.
    switch (nozzle) {
    case 0:
        pourDrop(layer, kPourX - width / 2.0f, true);
        break;
    case 1:
        pourDrop(layer, kPourX, false);
        pourDrop(layer, kPourX, true);
        break;
    default:
        pourDrop(layer, kPourX + width / 2.0f, false);
        break;
    }
}

void dzTrapCarrierWaterCannon::pourDrop(engine::Node* layer, float x, bool flowsRight)
{
    dzTrapPojectileWaterDrup* drop
        = dzTrapPojectileWaterDrup::create(world, flowsRight, jetPower, engine::Vec2(x, kPourY));
    // A drop that cannot be made is skipped for this step.
    if (!drop) {
        return;
    }
    drop->setWorld(world);
    drop->setEntityWorld(entityWorld);
    layer->addChild(drop);
    releaseObject(drop);
}

void dzTrapCarrierWaterCannon::onWarningPhase()
{
    // Only the chosen nozzle's body plays the charge.
    dzArenaServices::get().playAnimation(
        bodies[static_cast<size_t>(nozzle)], kChargeAnimation, true, engine::Node::INVALID_TAG, false, 0.0f);
    dzArenaServices::get().playEvent("event:/Traps/watercannon/open");
}

void dzTrapCarrierWaterCannon::onAttackPhase()
{
    engine::Sprite* body = bodies[static_cast<size_t>(nozzle)];
    // Ends the charge animation and sets the body's colour back to white.
    body->stopAllActions();
    body->setColor(engine::Color3B(255, 255, 255));
    // Started only once; the handle is kept until onRecoverPhase or the destructor stops it.
    if (stream == -1) {
        stream = dzArenaServices::get().playEvent("event:/Traps/watercannon/stream");
    }
}

void dzTrapCarrierWaterCannon::onRecoverPhase()
{
    stopKept(stream);
    dzArenaServices::get().playEvent("event:/Traps/watercannon/close");
    dzArenaServices::get().playEvent("event:/Traps/watercannon/stream_stop");
    if (engine::FiniteTimeAction* charge = dzArenaServices::get().animationAction(kChargeAnimation)) {
        // The charge is played twice backwards on the same body as its closing.
        if (engine::Repeat* closing = engine::Repeat::create(charge, 2)->reverse()) {
            bodies[static_cast<size_t>(nozzle)]->runAction(closing);
        }
    }
}

void dzTrapCarrierWaterCannon::onIdlePhase()
{
    // One random draw per cycle chooses the nozzle for the next warning and attack.
    nozzle = dzArenaServices::get().random() % kNozzles;
}
