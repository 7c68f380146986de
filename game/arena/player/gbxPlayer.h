#pragma once

#include "game/arena/entities/dzSpriteEntity.h"
#include "game/arena/physics/gbxMovableObjectDelegate.h"
#include "game/arena/player/gbxPlayerLook.h"

#include <cstdint>
#include <string>

class dzFlacon;
class dzTrapPojectileLaser;

// kDzCharacter: who a player is drawn as.
enum kDzCharacter : int32_t {
    kDzCharacterNajib = 0,
    kDzCharacterWilly = 1,
};

// A character steered through the arena: runs, jumps and double-jumps, swims,
// flies the rocket-boots jetpack and shows the animation of its state. Player
// index 0 plays willy, every other index najib. Stepped by the entity world
// once per fixed step, after the physics step, so every impulse it adds (to
// its body's force) acts in the next physics step. The player owns its body
// through dzSpriteEntity and its child sprites through the scene graph.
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
    // Death cause of drowning.
    static constexpr int32_t kCauseDrowned = 5;
    // Death cause of a fall out of the bottom of the arena.
    static constexpr int32_t kCauseFellOut = 31;

    // An initialised player at the position, autoreleased; null when init
    // fails (no world).
    static gbxPlayer* create(gbxWorld* world, int32_t playerIndex, const engine::Vec2& position);

    ~gbxPlayer() override;

    bool init(gbxWorld* world, int32_t playerIndex, const engine::Vec2& position);

    void onEnter() override;
    void onExit() override;
    // One fixed step: ceiling, idle clock, drowning, the entity update, the
    // sprite and body wrap, braking, run, jetpack and jump, then the animation.
    void update(float dt) override;
    // A fall out of the bottom kills with cause 31.
    void fellOutOfArena() override;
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
    // Records the cause and marks the player removed. killer may be null.
    virtual void kill(int32_t cause, dzSpriteEntity* killer);
    // Stuns the player: the move controls drop and the run and jump steps are
    // skipped. Ignored while stunned or stun-immune.
    virtual void stun(float duration);
    void setMagnetPulling(bool pulling) { magnetPulling = pulling; }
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
    float magnetRadius = 0.0f;
    float magnetForce = 0.0f;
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
    dzTrapPojectileLaser* cyclopsLaser = nullptr;
    // The potion bottle carried in the cauldrons challenge.
    dzFlacon* carriedPickup = nullptr;

protected:
    gbxPlayer() = default;

private:
    // A sprite of the frame, or an empty one when the frame is missing.
    static engine::Sprite* makeSprite(const std::string& frameName);
    engine::Sprite* addChildSprite(const std::string& frameName, const engine::Vec2& position, int z);
    void wrapBody();
    void updateJetpack(float dt);
    void endJetpack();
    void jump();
    // A dust sprite that plays its animation once and removes itself.
    void addDust(engine::Node* parent, const std::string& frameName, const std::string& animation,
        const engine::Vec2& position);
    void applyLook(const gbxPlayerLook& look, float delayPerFrame);
    void showFrame(engine::Sprite* sprite, const std::string& frameName);
};
