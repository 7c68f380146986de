#pragma once

#include "game/arena/entities/dzSpriteEntity.h"
#include "game/arena/physics/gbxMovableObjectDelegate.h"
#include "game/arena/player/gbxPlayerLook.h"

#include <cstdint>
#include <string>

struct dzCardActivation;
class dzGrid;
class dzFlacon;
class dzTrap;
struct dzControlInput;

// kDzCharacter: who a player is drawn as.
enum kDzCharacter : int32_t {
    kDzCharacterNajib = 0,
    kDzCharacterWilly = 1,
};

// A character steered through the arena: takes its controls, runs, jumps and
// double-jumps, swims, wears the power-up cards, gets stunned, dies with a
// cause and respawns while lives allow. Player index 0 plays willy, every
// other index najib. Stepped by the entity world once per fixed step, after
// the physics step, so every impulse it adds (to its body's force) acts in the
// next physics step. Timers (respawn, end of protection, end of stun) run on
// the player's scheduler. The player owns its body through dzSpriteEntity and
// its child sprites through the scene graph.
//
// Events: "event_player_died" (this player; on every death, before any death
// effect), "event_player_idle" (5 s without move or jump input, once) and
// "event_player_active" (the first such input after it).
// Units: arena points, points per second, seconds.
class gbxPlayer : public dzSpriteEntity, public gbxMovableObjectDelegate {
public:
    // Card types the player reads (kDzCardType); 15 is no card.
    static constexpr int32_t kCardMagnet = 1;
    static constexpr int32_t kCardAthlete = 3;
    static constexpr int32_t kCardRocketBoots = 5;
    static constexpr int32_t kCardWings = 8;
    static constexpr int32_t kCardInvisible = 9;
    static constexpr int32_t kCardMini = 10;
    static constexpr int32_t kCardNone = 15;

    static constexpr float kMaxRunSpeed = 245.0f;
    static constexpr float kRunImpulse = 75.0f;
    static constexpr float kFirstJump = 800.0f;
    static constexpr float kSecondJump = 700.0f;
    static constexpr float kCeilingY = 639.0f;
    static constexpr int kOverlayActionTag = 123;
    // Where every respawn puts the player.
    static constexpr float kRespawnX = 480.0f;
    static constexpr float kRespawnY = 600.0f;
    // Seconds a stun-free player stays immune after a stun ends.
    static constexpr float kStunImmunity = 0.2f;
    // Seconds of protection after an absorbed shield hit.
    static constexpr float kShieldProtection = 1.0f;
    // Action tag of the card icon's warning blinks.
    static constexpr int kCardIconActionTag = 124;
    // Action tag of the poof's animation; the poof hides once it ends.
    static constexpr int kPoofActionTag = 125;
    // Death cause of drowning.
    static constexpr int32_t kCauseDrowned = 5;
    // Death cause of a fall out of the bottom of the arena.
    static constexpr int32_t kCauseFellOut = 31;
    // z of a dropped bomb in the arena layer.
    static constexpr int32_t kBombZ = 2;

    // An initialised player at the position, autoreleased; null when init
    // fails (no world).
    static gbxPlayer* create(gbxWorld* world, int32_t playerIndex, const engine::Vec2& position);

    ~gbxPlayer() override;

    using dzSpriteEntity::init;
    bool init(gbxWorld* world, int32_t playerIndex, const engine::Vec2& position);

    void onEnter() override;
    void onExit() override;
    // One fixed step: ceiling, idle clock, the comet card, drowning, the
    // invisible card, the entity update, the sprite wrap, the bombs, braking,
    // the body wrap, run, jetpack and jump, then the animation.
    void update(float dt) override;
    // Unless removed: with vertical_loop worn the player re-enters at the top
    // (y 640); otherwise invincible ends, the screen shakes (1 s, 2) and the
    // fall kills with cause 31, whatever protects the player.
    void fellOutOfArena() override;
    // Becoming removed first sends "event_player_died" (the listeners still
    // see the player alive), then hides the player, then stores the flag.
    void setRemoved(bool isRemoved) override;
    void onCardActivated(dzCardActivation* activation) override;
    void onCardDeactivated(dzCardActivation* activation) override;
    // Entering resets the air clock; leaving kicks the player up by 100 and
    // gives back its jumps. Then the entity's water state and damping.
    void setInWater(bool inWater, float damping) override;
    using dzSpriteEntity::setInWater;
    // One land dust under every cell the body lands on in its landing step.
    void didCollideWithCell(gbxMovableObject* body, gbxGrid* grid, const gbxAABB& cellBox,
        const gbxContact& contact, int32_t col, int32_t row) override;

    // Picks the animation state from the body and controls and applies it
    // when it changed (or animRefresh is set).
    void updateAnimation(float dt);
    // A control of the scene's control listener. Ignored while input is off,
    // and for another player's controls unless acceptsAnyPlayerInput. Jump,
    // left and right (pressed or released) set their flags and reset the idle
    // clock; a jump press ends a jetpack burst; other controls do nothing.
    void handleControl(const dzControlInput* input);
    // Off also releases left and right.
    void setInputEnabled(bool enabled);
    // A hit with a death cause (kDzTrapType, 5 drowned, 31 fell out); killer,
    // the trap object, may be null. A removed player is not hit again. Above
    // the bottom edge a hit is ignored while protected, hidden still or
    // invincible, and a shield absorbs it. Otherwise the player dies: the card
    // ends, a respawn is scheduled while lives allow, "event_player_died" goes
    // out, then the shake, blood, death sound and gibs.
    virtual void kill(int32_t cause, dzSpriteEntity* killer);
    // Scheduled after a death: back at (480, 600), protected for
    // respawnProtection seconds. Nothing once respawnBlocked is set.
    void respawn(float dt = 0.0f);
    // Full opacity, protection off.
    void endProtection(float dt = 0.0f);
    // Stuns the player for duration seconds: the move controls drop and the
    // run and jump steps are skipped. Ignored while stunned or stun-immune.
    virtual void stun(float duration);
    // Ends a stun (a death does too): stun-immune for 0.2 s, the stun sound
    // let go.
    void endStun(float dt = 0.0f);
    // The magnet sound follows the changes: on starts it, off lets it go.
    void setMagnetPulling(bool pulling);
    // Every barrel of the entity world standing on the cell is collected by
    // this player (the comet's platform wave).
    void collectBarrelsOnCell(int32_t cellIndex);
    // The invisible card is worn and both body velocity components are below 1
    // in magnitude.
    bool isHiddenStill() const;

    int32_t animState = kDzPlayerAnimNone;
    int32_t activeCard = kCardNone;
    int32_t playerIndex = 0;
    int32_t character = kDzCharacterWilly;
    // Host of timed actions only.
    engine::Node* aniNode = nullptr;
    engine::Sprite* cardOverlay = nullptr;
    engine::Sprite* cardEffect = nullptr;
    engine::Sprite* cardIcon = nullptr;
    engine::Sprite* airBubble = nullptr;
    engine::Sprite* poof = nullptr;
    std::string characterName = "willy";
    int32_t lastDeathCause = 0;
    bool playerCollision = false;
    bool playerStun = false;
    // A jump press not yet consumed, and the jump control held.
    bool jumpPressed = false;
    bool jumpHeld = false;
    bool jumpedThisStep = false;
    bool leftHeld = false;
    bool rightHeld = false;
    // Set by the entity world for each step the player touches goo.
    bool inGoo = false;
    bool respawnBlocked = false;
    bool stunned = false;
    bool stunImmune = false;
    bool isProtected = false;
    bool animRefresh = false;
    bool jetpackActive = false;
    bool jetpackArmed = false;
    bool inputEnabled = false;
    bool magnetPulling = false;
    bool invisibleShown = false;
    // Single-player modes answer to both control sets.
    bool acceptsAnyPlayerInput = false;
    float maxLives = 0.0f;
    float livesLeft = 0.0f;
    int32_t shieldHits = 0;
    int32_t shieldMaxHits = 0;
    float magnetRadius = 0.0f;
    float magnetForce = 0.0f;
    float coinMultiplier = 1.0f;
    float jetpackThrust = 0.0f;
    float athleteMaxSpeed = 0.0f;
    float respawnProtection = 3.0f;
    float respawnDelay = 5.0f;
    // 1 while the mini card is worn.
    float spriteScale = 2.0f;
    // Seconds since the last move or jump input.
    float idleTimer = 0.0f;
    bool idleReported = false;
    float maxAir = 7.0f;
    float airTimer = 0.0f;
    bool dropsBombs = false;
    float bombExplodeTimer = 4.0f;
    float bombInterval = 3.0f;
    float bombTimer = 0.0f;
    // Jumps since the player last stood on the ground (0, 1, 2).
    int32_t jumpCount = 0;
    // Seconds since the last barrel punch.
    float punchTimer = 100.0f;
    float swimTimer = 0.0f;
    // Sound handles, -1 when none.
    int32_t cometSound = -1;
    int32_t cyclopsSound = -1;
    int32_t jetpackSound = -1;
    int32_t magnetSound = -1;
    int32_t stunSound = -1;
    // The cyclops card's laser (the traps room's dzTrapPojectileLaser), which
    // clears this when it leaves the scene.
    dzTrap* cyclopsLaser = nullptr;
    // Flags the laser removed and forgets it.
    void dropCyclopsLaser();
    // The potion bottle carried in the cauldrons challenge.
    dzFlacon* carriedPickup = nullptr;

protected:
    gbxPlayer() = default;

private:
    // A sprite of the frame, or an empty one when the frame is missing.
    static engine::Sprite* makeSprite(const std::string& frameName);
    engine::Sprite* addChildSprite(const std::string& frameName, const engine::Vec2& position, int z);
    void wrapBody();
    // While dropsBombs and alive: a bomb at the player's feet, owned and
    // armed, once more than bombInterval seconds have passed since the last.
    void updateBombs(float dt);
    void updateJetpack(float dt);
    void endJetpack();
    void jump();
    // A dust sprite that plays its animation once and removes itself.
    void addDust(engine::Node* parent, const std::string& frameName, const std::string& animation,
        const engine::Vec2& position);
    void applyLook(const gbxPlayerLook& look, float delayPerFrame);
    void showFrame(engine::Sprite* sprite, const std::string& frameName);
    // A pending run of the timer is dropped before it is scheduled anew.
    void restartTimer(engine::SEL_SCHEDULE selector, float delay);
    // Stops a sound at once and forgets its handle.
    static void stopSound(int32_t& handle);
    // Lets a sustained sound finish ("keyOff") and forgets its handle.
    static void releaseSound(int32_t& handle);
    // A hit absorbed by the shield; the shield breaks on its last hit.
    void absorbHit();
    void die(int32_t cause, dzSpriteEntity* killer);
    void showDeathEffects(int32_t cause, dzSpriteEntity* killer);
    void updateShockwave();
    void updateInvisible();
    void startCardEffect(int32_t card, const dzCardActivation& activation);
    void setMini(bool mini);
    // The platform grid of the world, or null.
    dzGrid* platformGrid() const;

    // The look of the current animation state, refilled on each change.
    gbxPlayerLook currentLook;
};
