/*
 * Drives one arena character: a sprite entity with a physics body, child sprites for card effects,
 * and input flags set by handleControl. Each fixed step, update clamps and wraps the body, reports
 * idling, counts down air underwater, drops bombs, turns held directions into run forces, runs the
 * jetpack and any pending jump, and then picks an animation. Deaths go through kill, which lets
 * protection, a still invisible player, invincibility or a shield refuse them, and then die, which
 * spends a life, schedules respawn and shows effects. Every delayed step (respawn, end of
 * protection or stun) goes through restartTimer, so a newer timer replaces the one pending.
 */
#include "game/arena/player/gbxPlayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/data/dzCardType.h"
#include "game/app/data/dzTrapType.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/effects/dzOneShotEntity.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/gore/dzPlayerGibs.h"
#include "game/arena/grid/dzGrid.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzActiveCardDelegate.h"
#include "game/arena/pickups/dzBarrel.h"
#include "game/arena/pickups/dzBomb.h"
#include "game/arena/traps/dzTrap.h"

#include <cmath>

using engine::Vec2;

namespace {

// Made once at start: an idle report in a quiet frame builds no string.
const std::string kIdleEvent = "event_player_idle";

// Seconds without a handled control before the idle event fires; the counter stops here until
// input resets it.
constexpr float kIdleSeconds = 5.0f;
// Air given on each entry into water; airTimer above it drowns the player.
constexpr float kAirSeconds = 7.0f;
constexpr float kWaterKick = 100.0f;
// Jetpack thrust starts at 100 and loses 180 per second while it stays above 5: at dt 1/60 it
// loses 3 per step, so it pushes for 32 steps, about half a second.
constexpr float kJetpackThrust = 100.0f;
constexpr float kJetpackDecay = 180.0f;
constexpr float kJetpackMinThrust = 5.0f;
// A swim animation keeps showing for 0.3 seconds of downward speed before the fall takes over.
constexpr float kSwimFallDelay = 0.3f;
// The punch holds while punchTimer is below 0.5; a landing sets it to 1.0, which ends any punch.
constexpr float kPunchSeconds = 0.5f;
constexpr float kAthleteFrameSeconds = 0.05f;
// Tag of the landing animation; while an action with it runs, the landing is left to finish.
constexpr int kLandActionTag = 1;
constexpr int32_t kIcicleAchievement = 20;
constexpr int32_t kBurstZ = 43;
// Drawn above every sibling so the blood covers the arena.
constexpr int kBloodZ = 99999;

// The same recording for both characters.
const char* deathSound(int32_t cause)
{
    // Causes without a case of their own share the rocket recording.
    switch (cause) {
    case kDzTrapTypeLaser:
    case kDzTrapTypeSweeper:
        return "event:/Character/willy/dead_sweeper";
    case kDzTrapTypeBoulder:
    case kDzTrapTypeBoulderBouncing:
        return "event:/Character/willy/dead_boulder";
    case kDzTrapTypeSun:
        return "event:/Character/willy/dead_shredder";
    case kDzTrapTypeNailgun:
        return "event:/Character/willy/dead_nailgun";
    default:
        return "event:/Character/willy/dead_rocket";
    }
}

bool bleeds(int32_t cause)
{
    // These four causes leave no blood burst.
    return cause != kDzTrapTypeSweeper && cause != kDzTrapTypeSweeperReverse && cause != kDzTrapTypeLightning
        && cause != kDzTrapTypeNailgun;
}

// Dust plays readied per kind: two sprites a landing, for two players.
constexpr int kPreparedDustPlays = 8;

// The dust frames, named once: a landing or a jump makes no name string.
const std::string kDustJumpFrame = "TVL_willy_dust_jump_01.png";
const std::string kDoubleJumpDustFrame = "TVL_willy_doublejump_dust_01.png";
const std::string kDustLandFrame = "TVL_willy_dust_land_01.png";

} // namespace

gbxPlayer* gbxPlayer::create(gbxWorld* world, int32_t index, const Vec2& position)
{
    // Two-phase creation: a failed init deletes the player outright and returns null; success
    // hands it back autoreleased.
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
    // Ends a held stun sound, so it does not keep playing after the player is gone.
    releaseSound(stunSound);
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
    // Index 0 plays Willy and every other index plays Najib; characterName then picks the frame
    // names of the looks.
    character = index == 0 ? kDzCharacterWilly : kDzCharacterNajib;
    characterName = character == kDzCharacterWilly ? "willy" : "najib";

    const int32_t gameMode = dzArenaServices::get().gameMode();
    // In game modes 0 and 1, handleControl accepts input meant for any player index.
    acceptsAnyPlayerInput = gameMode == 0 || gameMode == 1;

    setCardEventsEnabled(true);
    kind = kDzEntityKindPlayer;
    // A negative x scale makes the sprite face left; updateAnimation flips it with the held
    // direction.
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
    // Each decoration starts hidden (see addChildSprite) and is shown by the card or state that
    // needs it.
    cardOverlay = addChildSprite("TVL_willy_powerup_greed_tier_1_land_02.png", Vec2(16, 16), 0);
    cardEffect = addChildSprite("TVL_emptyPixel.png", Vec2(16, 16), 0);
    airBubble = addChildSprite("TVL_barrel_airbubble_01.png", Vec2(16, 16), 0);
    poof = addChildSprite("TVL_emptyPixel.png", Vec2(16, 13), 4);
    poof->setScale(1.5f);
    cardIcon = addChildSprite("TVL_icon_spincard_01.png", Vec2(16, 34), 0);
    // Dust for the landings and jumps of both players at once, made here so
    // that a round's steady frames make none.
    for (const char* dust : { "willy_dust_land", "willy_dust_jump", "willy_doublejump_dust" }) {
        dzArenaServices::get().preparePlays(dust, kPreparedDustPlays, true);
    }
    // The spin card animation loops on the hidden icon, ready for when the icon is shown.
    dzArenaServices::get().playAnimation(cardIcon, "TVL_card_spincard", true, -1, false, 0.0f);

    // Shows the first look at once, before any step has run.
    updateAnimation(0.0f);
    return true;
}

engine::Sprite* gbxPlayer::makeSprite(const std::string& frameName)
{
    engine::SpriteFrame* frame = findFrame(frameName);
    // A missing frame gives an empty sprite, so callers can place and animate the result without
    // checking it.
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
}

engine::Sprite* gbxPlayer::addChildSprite(const std::string& frameName, const Vec2& position, int z)
{
    engine::Sprite* sprite = makeSprite(frameName);
    sprite->setPosition(position);
    // Hidden until a card or state shows it; drawn with a wrap copy like the player.
    sprite->setVisible(false);
    sprite->setDrawWrapCopy(true);
    addChild(sprite, z);
    return sprite;
}

void gbxPlayer::onEnter()
{
    dzSpriteEntity::onEnter();
    // Input is live only while the player is in the scene.
    setInputEnabled(true);
}

void gbxPlayer::onExit()
{
    setInputEnabled(false);
    dzSpriteEntity::onExit();
}

void gbxPlayer::setInputEnabled(bool enabled)
{
    inputEnabled = enabled;
    if (!enabled) {
        // Held directions are cleared because a release that comes while input is off is never
        // seen; without this the player would keep running.
        leftHeld = false;
        rightHeld = false;
    }
}

void gbxPlayer::handleControl(const dzControlInput* input)
{
    // Ignored while disabled, or when meant for another player unless this mode accepts any
    // player's input.
    if (!input || !inputEnabled || (input->player != playerIndex && !acceptsAnyPlayerInput)) {
        return;
    }
    switch (input->control) {
    case kDzControlJump:
        jumpPressed = input->pressed;
        // A press both queues a jump (jumpPressed, used up by jump) and marks the button held
        // (jumpHeld, read by the jetpack); a new press also ends the current jetpack burst.
        jumpHeld = input->pressed;
        if (input->pressed) {
            jetpackActive = false;
        }
        break;
    case kDzControlLeft:
        leftHeld = input->pressed;
        break;
    case kDzControlRight:
        rightHeld = input->pressed;
        break;
    default:
        // Other controls return here, so they neither end idling nor reset the idle counter.
        return;
    }
    if (idleReported) {
        getEventDispatcher()->dispatchCustomEvent("event_player_active", nullptr);
    }
    idleReported = false;
    idleTimer = 0.0f;
}

void gbxPlayer::update(float dt)
{
    // A player that left the scene has no body and nothing to move.
    if (!body) {
        return;
    }
    // Above the arena the body is put back at the ceiling with no vertical speed; both the
    // position and the box centre must move together.
    if (getPositionY() > kArenaHeight) {
        body->velocity.y = 0.0f;
        body->position.y = kCeilingY;
        body->box.centre.y = kCeilingY;
    }

    // The idle event fires once per quiet spell; handleControl resets the flag and the counter.
    if (idleTimer >= kIdleSeconds) {
        if (!idleReported) {
            idleReported = true;
            getEventDispatcher()->dispatchCustomEvent(kIdleEvent, nullptr);
        }
    } else {
        idleTimer += dt;
    }
    if (activeCard == kDzCardTypeShockwave) {
        updateShockwave();
    }

    if (inWater && !removed && !isHiddenStill()) {
        // Drowning: airTimer above maxAir kills. The bubble shrinks with the air used: 3.5 of 7
        // seconds leaves it at scale 0.5.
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
    if (activeCard == kDzCardTypeInvisible) {
        updateInvisible();
    }

    dzSpriteEntity::update(dt);

    // The sprite alone; the body wraps below.
    Sprite::setPosition(body->position);
    // The sprite wraps at the arena's side edges on its own; wrapBody moves the body later in the
    // step.
    if (getPositionX() < 0.0f) {
        Sprite::setPosition(Vec2(kArenaWidth, getPositionY()));
    } else if (getPositionX() > kArenaWidth) {
        Sprite::setPosition(Vec2(0.0f, getPositionY()));
    }
    updateBombs(dt);

    // With wings or in water the jump count resets every step, so jumps never run out.
    if (activeCard == kCardWings || inWater) {
        jumpCount = 0;
    }
    // In the air a stunned player keeps its speed.
    if (!leftHeld && !rightHeld && (body->onGround || !stunned)) {
        // With no direction held the speed halves each step (200, 100, 50), unless a stunned
        // player is airborne.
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
    // Landing gives both jumps back before a pending jump is tried.
    if (body->onGround) {
        jumpCount = 0;
    }
    // While stunned a press stays pending.
    if (jumpPressed && !stunned) {
        jump();
    }

    updateAnimation(dt);
    // These flags last one step: they are cleared after updateAnimation has read them.
    jumpedThisStep = false;
    inGoo = false;
    // The poof hides once its tagged action has ended.
    if (poof->isVisible() && !poof->getActionByTag(kPoofActionTag)) {
        poof->setVisible(false);
    }
}

void gbxPlayer::updateBombs(float dt)
{
    // The dead drop nothing: a player out for good must not bomb the survivor.
    if (!dropsBombs || removed) {
        return;
    }
    // The timer must pass bombInterval: with interval 2 and dt 0.5 it counts 0.5 to 2.5 over five
    // steps and drops on the sixth, so bombs come slightly slower than the interval.
    if (bombTimer <= bombInterval) {
        bombTimer += dt;
        return;
    }
    bombTimer = 0.0f;
    if (!entityWorld) {
        engine::logMessage("gbxPlayer %d: no entity world; no bomb dropped", static_cast<int>(playerIndex));
        return;
    }
    if (dzBomb* bomb = dzBomb::create(world, getPosition())) {
        bomb->setOwner(playerIndex);
        bomb->arm(bombExplodeTimer);
        // Placed at once through the pickups controller, the bomb becomes live from its next
        // update.
        entityWorld->pickupsController.addNow(bomb, kBombZ);
    }
}

void gbxPlayer::wrapBody()
{
    if (body->position.x > kArenaWidth) {
        body->position.x = 0.0f;
    } else if (body->position.x < 0.0f) {
        body->position.x = kArenaWidth;
    }
    // The box centre follows the wrapped x so collisions use the new side.
    body->box.centre.x = body->position.x;
}

void gbxPlayer::updateJetpack(float dt)
{
    // Thrust needs the button held after the jump has used up the press; jump arms the jetpack,
    // and it fires only once the player is falling, once per jump.
    if (jumpHeld && !jumpPressed) {
        if (jetpackArmed && !jetpackActive && body->velocity.y < 0.0f) {
            jetpackActive = true;
            jetpackArmed = false;
            jetpackThrust = kJetpackThrust;
            // The sound starts only if none is held, so a burst does not stack sounds.
            if (jetpackSound == -1) {
                jetpackSound = dzArenaServices::get().playEvent("event:/Cards/jetpack");
            }
        }
        // jetpackActive stays true after the thrust drops to 5 or below; only a new jump press
        // clears it, so one burst cannot restart.
        if (jetpackActive && jetpackThrust > kJetpackMinThrust) {
            jetpackThrust -= kJetpackDecay * dt;
            cardEffect->setVisible(true);
            body->force.y += jetpackThrust;
            return;
        }
    }
    // Every step without thrust ends here; releaseSound does nothing when no sound is held.
    endJetpack();
}

void gbxPlayer::endJetpack()
{
    cardEffect->setVisible(false);
    releaseSound(jetpackSound);
}

void gbxPlayer::jump()
{
    // Walked off a ledge: the first jump is spent.
    if (!body->onGround && jumpCount == 0) {
        jumpCount = 1;
    }
    // At two jumps a press is simply dropped.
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

    // Vertical speed is zeroed so the jump force is not spent on cancelling a fall; the body and
    // its box rise one unit together.
    body->velocity.y = 0.0f;
    body->position.y += 1.0f;
    body->box.centre.y += 1.0f;
    const bool wasOnGround = body->onGround;
    // onGround is cleared now so that updateAnimation in this step treats the player as airborne.
    body->onGround = false;

    // In water every jump uses the second-jump force and makes no dust.
    if (inWater) {
        body->force.y += kSecondJump;
    } else if (jumpCount == 1) {
        body->force.y += kFirstJump;
        if (wasOnGround && entityWorld) {
            // Dust is placed one unit under the bottom of the body's box, only when jumping from
            // the ground.
            const float bottom = body->box.centre.y - body->box.halfSize.y;
            addDust(entityWorld->layer, kDustJumpFrame, "willy_dust_jump",
                Vec2(getPositionX(), bottom - 1.0f));
        }
    } else {
        if (activeCard != kCardWings && getParent()) {
            engine::Sprite* dust = makeSprite(kDoubleJumpDustFrame);
            dust->setPosition(getPosition());
            // The double-jump dust copies the player's scale, and so faces the same way.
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
    // Bottom-anchored so the dust stands on the given point.
    dust->setAnchorPoint(Vec2(0.5f, 0.0f));
    dust->setPosition(position);
    dust->setScale(2.0f);
    parent->addChild(dust);
    dzArenaServices::get().playAnimation(dust, animation, false, -1, true, 0.0f);
}

void gbxPlayer::didCollideWithCell(gbxMovableObject* collider, gbxGrid* grid, const gbxAABB& /*cellBox*/,
    const gbxContact& /*contact*/, int32_t col, int32_t row)
{
    // Acts only in the step a landing starts: on the ground now, and not before.
    if (!collider->onGround || collider->wasOnGround) {
        return;
    }
    if (entityWorld) {
        // The top face of the cell landed on.
        const float top = std::trunc(static_cast<float>(row * grid->cellHeight) + grid->halfCellSize.y)
            + 16.0f + static_cast<float>(grid->originY);
        addDust(
            entityWorld->layer, kDustLandFrame, "willy_dust_land", Vec2(getPositionX(), top));
    }
    if (activeCard == kDzCardTypeShockwave) {
        dzArenaServices::get().playEvent("event:/Cards/cometImpact");
        if (auto* platforms = dynamic_cast<dzGrid*>(grid)) {
            // The wave starts at the landed cell's index (row × cols + col); each cell it reaches
            // has its barrels collected by this player.
            platforms->platformWave(
                row * grid->cols + col, [this](int32_t cellIndex) { collectBarrelsOnCell(cellIndex); });
        }
    }
}

void gbxPlayer::collectBarrelsOnCell(int32_t cellIndex)
{
    if (!entityWorld) {
        return;
    }
    // getBarrels lists live barrels only, so barrels that have not joined the live list yet are
    // skipped.
    for (dzPickup* pickup : entityWorld->pickupsController.getBarrels()) {
        auto* barrel = dynamic_cast<dzBarrel*>(pickup);
        if (barrel && barrel->cell == cellIndex) {
            barrel->collect(this);
        }
    }
}

void gbxPlayer::setInWater(bool isInWater, float damping)
{
    // Entering water refills the air; leaving it gives both jumps back and an upward kick.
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
    if (removed) {
        return;
    }
    dzArenaServices& services = dzArenaServices::get();
    // With the vertical loop card, a fall out of the bottom moves the player to the top edge and
    // it survives.
    if (activeCard == kDzCardTypeVerticalLoop && getPositionY() < 0.0f) {
        services.playEvent("event:/Cards/portal");
        setPosition(getPositionX(), kArenaHeight);
        return;
    }
    if (activeCard == kDzCardTypeInvincible && entityWorld && entityWorld->cardManager) {
        entityWorld->cardManager->deactivateCard();
    }
    if (entityWorld && entityWorld->startShake) {
        entityWorld->startShake(1.0f, 2);
    }
    // Otherwise the invincible card is ended and the screen shaken before the kill.
    kill(kCauseFellOut, nullptr);
}

void gbxPlayer::setRemoved(bool isRemoved)
{
    // The died event (carrying the player) and the hiding happen only on the first removal.
    if (isRemoved && !removed) {
        getEventDispatcher()->dispatchCustomEvent("event_player_died", this);
        setVisible(false);
    }
    dzSpriteEntity::setRemoved(isRemoved);
}

void gbxPlayer::kill(int32_t cause, dzSpriteEntity* killer)
{
    if (removed) {
        return;
    }
    // Nothing saves a player from falling out of the bottom.
    if (getPositionY() >= 0.0f) {
        if (isProtected || isHiddenStill() || activeCard == kDzCardTypeInvincible) {
            return;
        }
        if (activeCard == kDzCardTypeShield) {
            absorbHit();
            return;
        }
    }
    die(cause, killer);
}

void gbxPlayer::absorbHit()
{
    ++shieldHits;
    airTimer = 0.0f;
    isProtected = true;
    dzArenaServices::get().playEvent("event:/Cards/theShield");
    // Every absorbed hit protects for a while, not only the breaking one, so
    // a shield of several hits never leaves the player protected for good.
    restartTimer(schedule_selector(gbxPlayer::endProtection), kShieldProtection);
    // Each hit counts: with shieldMaxHits 3, the third hit ends the card and shows the burst.
    if (shieldHits < shieldMaxHits) {
        return;
    }
    if (entityWorld && entityWorld->cardManager) {
        entityWorld->cardManager->deactivateCard();
    }
    if (entityWorld) {
        entityWorld->addEntity(dzOneShotEntity::create("TVL_card_shield_explode_01.png",
                                   "TVL_card_shield_explode", getPosition(), 0.2f, 3.0f),
            kBurstZ);
    }
}

void gbxPlayer::die(int32_t cause, dzSpriteEntity* killer)
{
    if (entityWorld && entityWorld->cardManager) {
        entityWorld->cardManager->deactivateCard();
    }
    // Arcade and campaign leave both at 0: a death there is final.
    const bool unlimited = maxLives == -1.0f;
    // Lives 2 becomes 1 and respawn is scheduled; 1 becomes 0 with no respawn; 0 is left as it is.
    // An unlimited player keeps counting down and always respawns.
    if (livesLeft > 0.0f || unlimited) {
        livesLeft -= 1.0f;
        if (livesLeft > 0.0f || unlimited) {
            restartTimer(schedule_selector(gbxPlayer::respawn), respawnDelay);
        }
    }
    endStun();
    dropCyclopsLaser();
    // Stored before setRemoved, so a listener to its died event can read this death's cause.
    lastDeathCause = cause;
    setRemoved(true);
    if (body) {
        // The body is turned off so the dead player takes no part in collisions.
        body->active = false;
    }
    showDeathEffects(cause, killer);
}

void gbxPlayer::showDeathEffects(int32_t cause, dzSpriteEntity* killer)
{
    const bool sweeper = cause == kDzTrapTypeSweeper || cause == kDzTrapTypeSweeperReverse;
    if (sweeper && entityWorld && entityWorld->startShake) {
        entityWorld->startShake(0.7f, 20);
    }
    engine::Node* parent = getParent();
    dzArenaServices& services = dzArenaServices::get();
    if (bleeds(cause) && parent) {
        engine::Sprite* blood = makeSprite("TVL_whitePixel.png");
        if (engine::Texture2D* texture = blood->getTexture()) {
            // Alias filtering keeps the scaled pixel hard-edged.
            texture->setAliasTexParameters();
        }
        blood->setScale(2.0f);
        blood->setPosition(getPosition());
        parent->addChild(blood, kBloodZ);
        services.playAnimation(blood, "playerBloodDeadRadial", false, -1, false, 0.0f);
    }
    services.playEvent(deathSound(cause));
    if (cause == kDzTrapTypeSweeper && entityWorld && entityWorld->flashScreen) {
        entityWorld->flashScreen(0.001f, engine::Color3B::WHITE);
    }
    if (cause == kDzTrapTypeNailgun) {
        auto* nail = dynamic_cast<dzTrap*>(killer);
        // The achievement needs the killing nail to be in flight.
        if (nail && nail->isFlying()) {
            services.unlockAchievement(kIcicleAchievement);
        }
    }
    spawnPlayerGibs(cause, static_cast<kDzCharacter>(character), world, entityWorld, parent, getPosition());
}

void gbxPlayer::respawn(float /*dt*/)
{
    // When respawn is blocked the timer fires without reviving the player.
    if (respawnBlocked) {
        return;
    }
    isProtected = true;
    jumpPressed = false;
    // Jump input is cleared so a press held through death does not fire at once.
    jumpHeld = false;
    if (body) {
        body->active = true;
        body->velocity = Vec2();
    }
    setPosition(kRespawnX, kRespawnY);
    setVisible(true);
    setRemoved(false);
    restartTimer(schedule_selector(gbxPlayer::endProtection), respawnProtection);
    // Opacity 200 marks protection until endProtection restores 255.
    setOpacity(200);
}

void gbxPlayer::endProtection(float /*dt*/)
{
    setOpacity(255);
    isProtected = false;
}

void gbxPlayer::stun(float duration)
{
    // A stun is refused while already stunned or in the immunity that follows one.
    if (stunned || stunImmune) {
        return;
    }
    if (stunSound == -1) {
        stunSound = dzArenaServices::get().playEvent("event:/Character/willy/stun");
    }
    stunned = true;
    leftHeld = false;
    rightHeld = false;
    restartTimer(schedule_selector(gbxPlayer::endStun), duration);
}

void gbxPlayer::endStun(float /*dt*/)
{
    // Unscheduled first so a direct call (as from die) also cancels the pending timer.
    unschedule(schedule_selector(gbxPlayer::endStun));
    stunned = false;
    stunImmune = true;
    if (aniNode) {
        // Immunity runs as an action on aniNode, a child of the player, so stopAllActions in
        // updateAnimation does not cut it short.
        aniNode->runAction(engine::Sequence::create(engine::DelayTime::create(kStunImmunity),
            engine::CallFunc::create([this] { stunImmune = false; }), nullptr));
    }
    releaseSound(stunSound);
}

void gbxPlayer::restartTimer(engine::SEL_SCHEDULE selector, float delay)
{
    // Unscheduling first replaces any pending timer for this selector, so the delay counts from
    // now.
    unschedule(selector);
    scheduleOnce(selector, delay);
}

void gbxPlayer::stopSound(int32_t& handle)
{
    if (handle != -1) {
        dzArenaServices::get().stopEvent(handle);
        handle = -1;
    }
}

void gbxPlayer::releaseSound(int32_t& handle)
{
    if (handle != -1) {
        // Unlike stopSound, this lets the sound play out through its keyOff cue; both reset the
        // handle to -1.
        dzArenaServices::get().triggerCue(handle, "keyOff");
        handle = -1;
    }
}

bool gbxPlayer::isHiddenStill() const
{
    // Hidden means the invisible card with speed under 1 on both axes.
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
    // Downward speed shows the fall, except while a swim is in its first 0.3 seconds.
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
        // A stun that has ended falls back to idle; facing only follows input while not stunned.
        if (next == kDzPlayerAnimStunned) {
            next = kDzPlayerAnimIdle;
        }
        if (leftHeld) {
            setScaleX(-spriteScale);
        } else if (rightHeld) {
            setScaleX(spriteScale);
        }
    }
    // The look is changed only on a new state, or when animRefresh asks for a replay.
    if (next == animState && !animRefresh) {
        return;
    }
    animState = next;
    animRefresh = false;
    stopAllActions();

    // The random source is drawn only for a punch, so other states replay
    // without touching it.
    const char letter = next == kDzPlayerAnimPunch ? "abc"[dzArenaServices::get().random() % 3] : 'a';
    // An athlete walk plays at 0.05 seconds a frame; 0 lets playAnimation use its own speed.
    const bool athleteWalk = next == kDzPlayerAnimWalk && activeCard == kCardAthlete;
    gbxPlayerLook::fill(currentLook, next, characterName, activeCard, letter);
    applyLook(currentLook, athleteWalk ? kAthleteFrameSeconds : 0.0f);
}

void gbxPlayer::applyLook(const gbxPlayerLook& look, float delayPerFrame)
{
    // An empty look name leaves both the player and the overlay unchanged.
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
    // Only the overlay's own tagged action is stopped before it changes.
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
    // A missing frame leaves the sprite's current frame in place.
    if (engine::SpriteFrame* frame = findFrame(frameName)) {
        sprite->setSpriteFrame(frame);
    }
}
