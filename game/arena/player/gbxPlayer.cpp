#include "game/arena/player/gbxPlayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <cmath>

using engine::Vec2;

namespace {

constexpr float kIdleSeconds = 5.0f;
constexpr float kAirSeconds = 7.0f;
constexpr float kWaterKick = 100.0f;
constexpr float kJetpackThrust = 100.0f;
constexpr float kJetpackDecay = 180.0f;
constexpr float kJetpackMinThrust = 5.0f;
constexpr float kSwimFallDelay = 0.3f;
constexpr float kPunchSeconds = 0.5f;
constexpr float kAthleteFrameSeconds = 0.05f;
constexpr int kLandActionTag = 1;

} // namespace

gbxPlayer* gbxPlayer::create(gbxWorld* world, int32_t index, const Vec2& position)
{
    auto* player = new gbxPlayer();
    if (!player->init(world, index, position)) {
        delete player;
        return nullptr;
    }
    player->autorelease();
    return player;
}

gbxPlayer::~gbxPlayer()
{
    aniNode = nullptr;
    stunned = false;
    if (stunSound != -1) {
        dzArenaServices::get().triggerCue(stunSound, "keyOff");
        stunSound = -1;
    }
}

bool gbxPlayer::init(gbxWorld* physicsWorld, int32_t index, const Vec2& position)
{
    if (!physicsWorld) {
        engine::logMessage("gbxPlayer::init: player %d needs a physics world", index);
        return false;
    }
    if (!initWithFrameName("TVL_willy_idle_01.png", physicsWorld)) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.3f));
    playerIndex = index;
    character = index == 0 ? kDzCharacterWilly : kDzCharacterNajib;
    characterName = character == kDzCharacterWilly ? "willy" : "najib";

    const int32_t gameMode = dzArenaServices::get().gameMode();
    acceptsAnyPlayerInput = gameMode == 0 || gameMode == 1;

    setCardEventsEnabled(true);
    kind = kDzEntityKindPlayer;
    setScaleX(-spriteScale);
    setSplashSize(40.0f);
    setPosition(position);
    setMaxSpeedX(kMaxRunSpeed);

    gbxMovableObject* newBody = physicsWorld->acquireBody();
    newBody->reset(26.0f, 35.0f, 1.0f);
    newBody->delegate = this;
    newBody->position = position;
    newBody->box.centre = position;
    setBody(newBody);
    setTopOutOfArenaCheck(false);

    aniNode = engine::Node::create();
    aniNode->setName("gbxPlayer -> aniNode");
    addChild(aniNode);
    cardOverlay = addChildSprite("TVL_willy_powerup_greed_tier_1_land_02.png", Vec2(16, 16), 0);
    cardEffect = addChildSprite("TVL_emptyPixel.png", Vec2(16, 16), 0);
    airBubble = addChildSprite("TVL_barrel_airbubble_01.png", Vec2(16, 16), 0);
    poof = addChildSprite("TVL_emptyPixel.png", Vec2(16, 13), 4);
    poof->setScale(1.5f);
    cardIcon = addChildSprite("TVL_icon_spincard_01.png", Vec2(16, 34), 0);
    dzArenaServices::get().playAnimation(cardIcon, "TVL_card_spincard", true, -1, false, 0.0f);

    updateAnimation(0.0f);
    return true;
}

engine::Sprite* gbxPlayer::makeSprite(const std::string& frameName)
{
    engine::SpriteFrame* frame = findFrame(frameName);
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
}

engine::Sprite* gbxPlayer::addChildSprite(const std::string& frameName, const Vec2& position, int z)
{
    engine::Sprite* sprite = makeSprite(frameName);
    sprite->setPosition(position);
    sprite->setVisible(false);
    sprite->setDrawWrapCopy(true);
    addChild(sprite, z);
    return sprite;
}

void gbxPlayer::onEnter()
{
    dzSpriteEntity::onEnter();
    inputEnabled = true;
}

void gbxPlayer::onExit()
{
    inputEnabled = false;
    leftHeld = false;
    rightHeld = false;
    dzSpriteEntity::onExit();
}

void gbxPlayer::update(float dt)
{
    // A player that left the scene has no body and nothing to move.
    if (!body) {
        return;
    }
    if (getPositionY() > kArenaHeight) {
        body->velocity.y = 0.0f;
        body->position.y = kCeilingY;
        body->box.centre.y = kCeilingY;
    }

    if (idleTimer >= kIdleSeconds) {
        if (!idleReported) {
            idleReported = true;
            getEventDispatcher()->dispatchCustomEvent("event_player_idle", nullptr);
        }
    } else {
        idleTimer += dt;
    }

    if (inWater && !removed && !isHiddenStill()) {
        if (airTimer > maxAir) {
            kill(kCauseDrowned, nullptr);
        } else {
            airTimer += dt;
        }
        airBubble->setVisible(true);
        airBubble->setScale(1.0f - airTimer / maxAir);
    } else {
        airBubble->setVisible(false);
    }

    dzSpriteEntity::update(dt);

    // The sprite alone; the body wraps below.
    Sprite::setPosition(body->position);
    if (getPositionX() < 0.0f) {
        Sprite::setPosition(Vec2(kArenaWidth, getPositionY()));
    } else if (getPositionX() > kArenaWidth) {
        Sprite::setPosition(Vec2(0.0f, getPositionY()));
    }

    if (activeCard == kCardWings || inWater) {
        jumpCount = 0;
    }
    // In the air a stunned player keeps its speed.
    if (!leftHeld && !rightHeld && (body->onGround || !stunned)) {
        body->velocity.x *= 0.5f;
    }
    wrapBody();
    setMaxSpeedX(activeCard == kCardAthlete ? athleteMaxSpeed : kMaxRunSpeed);
    if (!stunned) {
        if (leftHeld) {
            body->force.x -= kRunImpulse;
        }
        if (rightHeld) {
            body->force.x += kRunImpulse;
        }
    }
    if (activeCard == kCardRocketBoots) {
        updateJetpack(dt);
    }
    if (body->onGround) {
        jumpCount = 0;
    }
    // While stunned a press stays pending.
    if (jumpPressed && !stunned) {
        jump();
    }

    updateAnimation(dt);
    jumpedThisStep = false;
    inGoo = false;
}

void gbxPlayer::wrapBody()
{
    if (body->position.x > kArenaWidth) {
        body->position.x = 0.0f;
    } else if (body->position.x < 0.0f) {
        body->position.x = kArenaWidth;
    }
    body->box.centre.x = body->position.x;
}

void gbxPlayer::updateJetpack(float dt)
{
    if (jumpHeld && !jumpPressed) {
        if (jetpackArmed && !jetpackActive && body->velocity.y < 0.0f) {
            jetpackActive = true;
            jetpackArmed = false;
            jetpackThrust = kJetpackThrust;
            if (jetpackSound == -1) {
                jetpackSound = dzArenaServices::get().playEvent("event:/Cards/jetpack");
            }
        }
        if (jetpackActive && jetpackThrust > kJetpackMinThrust) {
            jetpackThrust -= kJetpackDecay * dt;
            cardEffect->setVisible(true);
            body->force.y += jetpackThrust;
            return;
        }
    }
    endJetpack();
}

void gbxPlayer::endJetpack()
{
    cardEffect->setVisible(false);
    if (jetpackSound != -1) {
        dzArenaServices::get().triggerCue(jetpackSound, "keyOff");
        jetpackSound = -1;
    }
}

void gbxPlayer::jump()
{
    // Walked off a ledge: the first jump is spent.
    if (!body->onGround && jumpCount == 0) {
        jumpCount = 1;
    }
    if (jumpCount >= 2) {
        jumpPressed = false;
        return;
    }
    ++jumpCount;
    jetpackArmed = true;
    dzArenaServices& services = dzArenaServices::get();
    if (activeCard == kCardWings) {
        services.playEvent("event:/Cards/icarus");
    }
    if (activeCard == kCardMini) {
        services.playEvent("event:/Cards/shrinkJump");
    }

    body->velocity.y = 0.0f;
    body->position.y += 1.0f;
    body->box.centre.y += 1.0f;
    const bool wasOnGround = body->onGround;
    body->onGround = false;

    if (inWater) {
        body->force.y += kSecondJump;
    } else if (jumpCount == 1) {
        body->force.y += kFirstJump;
        if (wasOnGround && entityWorld) {
            const float bottom = body->box.centre.y - body->box.halfSize.y;
            addDust(entityWorld->layer, "TVL_willy_dust_jump_01.png", "willy_dust_jump",
                Vec2(getPositionX(), bottom - 1.0f));
        }
    } else {
        if (activeCard != kCardWings && getParent()) {
            engine::Sprite* dust = makeSprite("TVL_willy_doublejump_dust_01.png");
            dust->setPosition(getPosition());
            dust->setScale(getScaleX(), getScaleY());
            dust->setOpacity(125);
            getParent()->addChild(dust);
            dzArenaServices::get().playAnimation(dust, "willy_doublejump_dust", false, -1, true, 0.0f);
        }
        body->force.y += kSecondJump;
    }
    jumpedThisStep = true;
    jumpPressed = false;
}

void gbxPlayer::addDust(
    engine::Node* parent, const std::string& frameName, const std::string& animation, const Vec2& position)
{
    if (!parent) {
        return;
    }
    engine::Sprite* dust = makeSprite(frameName);
    dust->setAnchorPoint(Vec2(0.5f, 0.0f));
    dust->setPosition(position);
    dust->setScale(2.0f);
    parent->addChild(dust);
    dzArenaServices::get().playAnimation(dust, animation, false, -1, true, 0.0f);
}

void gbxPlayer::didCollideWithCell(gbxMovableObject* collider, gbxGrid* grid, const gbxAABB& /*cellBox*/,
    const gbxContact& /*contact*/, int32_t /*col*/, int32_t row)
{
    if (!collider->onGround || collider->wasOnGround || !entityWorld) {
        return;
    }
    // The top face of the cell landed on.
    const float top = std::trunc(static_cast<float>(row * grid->cellHeight) + grid->halfCellSize.y) + 16.0f
        + static_cast<float>(grid->originY);
    addDust(entityWorld->layer, "TVL_willy_dust_land_01.png", "willy_dust_land", Vec2(getPositionX(), top));
}

void gbxPlayer::setInWater(bool isInWater, float damping)
{
    if (isInWater && !inWater) {
        airTimer = 0.0f;
        maxAir = kAirSeconds;
    } else if (!isInWater && inWater) {
        jumpCount = 0;
        if (body) {
            body->force.y += kWaterKick;
        }
    }
    dzSpriteEntity::setInWater(isInWater, damping);
}

void gbxPlayer::fellOutOfArena()
{
    kill(kCauseFellOut, nullptr);
}

void gbxPlayer::kill(int32_t cause, dzSpriteEntity* /*killer*/)
{
    lastDeathCause = cause;
    setRemoved(true);
}

void gbxPlayer::stun(float /*duration*/)
{
    if (stunned || stunImmune) {
        return;
    }
    stunned = true;
    leftHeld = false;
    rightHeld = false;
}

bool gbxPlayer::isHiddenStill() const
{
    return activeCard == kCardInvisible && body && std::fabs(body->velocity.x) < 1.0f
        && std::fabs(body->velocity.y) < 1.0f;
}

void gbxPlayer::updateAnimation(float dt)
{
    if (invisibleShown || !body) {
        return;
    }
    int32_t next = animState;
    if (animState == kDzPlayerAnimSwim) {
        swimTimer += dt;
    }
    if (body->velocity.y < 0.0f && (animState != kDzPlayerAnimSwim || swimTimer > kSwimFallDelay)) {
        next = kDzPlayerAnimFall;
    }
    if (body->onGround) {
        if (next == kDzPlayerAnimFall) {
            next = kDzPlayerAnimLand;
            punchTimer = 1.0f;
        } else if (next == kDzPlayerAnimLand && getActionByTag(kLandActionTag)) {
            punchTimer = 1.0f;
        } else if (punchTimer < kPunchSeconds) {
            punchTimer += dt;
            next = kDzPlayerAnimPunch;
        } else if (!leftHeld && !rightHeld) {
            next = kDzPlayerAnimIdle;
        } else {
            next = inGoo ? kDzPlayerAnimGooWalk : kDzPlayerAnimWalk;
        }
    }
    if (jumpedThisStep) {
        if (inWater) {
            next = kDzPlayerAnimSwim;
            swimTimer = 0.0f;
        } else {
            next = jumpCount == 2 ? kDzPlayerAnimDoubleJump : kDzPlayerAnimJump;
        }
    }
    if (stunned) {
        next = kDzPlayerAnimStunned;
    } else {
        if (next == kDzPlayerAnimStunned) {
            next = kDzPlayerAnimIdle;
        }
        if (leftHeld) {
            setScaleX(-spriteScale);
        } else if (rightHeld) {
            setScaleX(spriteScale);
        }
    }
    if (next == animState && !animRefresh) {
        return;
    }
    animState = next;
    animRefresh = false;
    stopAllActions();

    // The random source is drawn only for a punch, so other states replay
    // without touching it.
    const char letter = next == kDzPlayerAnimPunch ? "abc"[dzArenaServices::get().random() % 3] : 'a';
    const bool athleteWalk = next == kDzPlayerAnimWalk && activeCard == kCardAthlete;
    applyLook(gbxPlayerLook::forState(next, characterName, activeCard, letter),
        athleteWalk ? kAthleteFrameSeconds : 0.0f);
}

void gbxPlayer::applyLook(const gbxPlayerLook& look, float delayPerFrame)
{
    if (look.name.empty()) {
        return;
    }
    dzArenaServices& services = dzArenaServices::get();
    if (look.isFrame) {
        showFrame(this, look.name);
    } else {
        services.playAnimation(this, look.name, look.forever, look.tag, false, delayPerFrame);
    }
    if (look.overlay == gbxPlayerLook::Overlay::Unchanged) {
        return;
    }
    cardOverlay->stopActionByTag(kOverlayActionTag);
    if (look.overlay == gbxPlayerLook::Overlay::Hidden) {
        cardOverlay->setVisible(false);
    } else if (look.isFrame) {
        showFrame(cardOverlay, look.overlayName);
    } else {
        services.playAnimation(
            cardOverlay, look.overlayName, look.forever, kOverlayActionTag, false, delayPerFrame);
    }
}

void gbxPlayer::showFrame(engine::Sprite* sprite, const std::string& frameName)
{
    if (engine::SpriteFrame* frame = findFrame(frameName)) {
        sprite->setSpriteFrame(frame);
    }
}
