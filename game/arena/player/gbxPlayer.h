#pragma once

#include "game/arena/entities/dzSpriteEntity.h"
#include "game/arena/physics/gbxMovableObjectDelegate.h"

#include <cstdint>

// A player character of the arena, stepped once per fixed step by the entity
// world. Player index 0 plays willy, every other index najib.
class gbxPlayer : public dzSpriteEntity, public gbxMovableObjectDelegate {
public:
    // Card types the arena reads (kDzCardType); 15 is no card.
    static constexpr int32_t kCardMagnet = 1;
    static constexpr int32_t kCardAthlete = 3;
    static constexpr int32_t kCardRocketBoots = 5;
    static constexpr int32_t kCardWings = 8;
    static constexpr int32_t kCardInvisible = 9;
    static constexpr int32_t kCardMini = 10;
    static constexpr int32_t kCardNone = 15;

    // An initialised player, autoreleased; null when init fails.
    static gbxPlayer* create(gbxWorld* world, int32_t playerIndex, const engine::Vec2& position);

    bool init(gbxWorld* world, int32_t playerIndex, const engine::Vec2& position);

    // Records the cause and marks the player removed. killer may be null.
    virtual void kill(int32_t cause, dzSpriteEntity* killer);
    // Stuns the player for duration seconds: the move controls drop and the
    // run and jump steps are skipped. Ignored while stunned or stun-immune.
    virtual void stun(float duration);
    void setMagnetPulling(bool pulling) { magnetPulling = pulling; }
    // The invisible card is worn and both body velocity components are below 1
    // in magnitude.
    bool isHiddenStill() const;

    int32_t activeCard = kCardNone;
    int32_t playerIndex = 0;
    int32_t lastDeathCause = 0;
    bool playerCollision = false;
    bool playerStun = false;
    bool leftHeld = false;
    bool rightHeld = false;
    bool inGoo = false;
    bool stunned = false;
    bool stunImmune = false;
    bool isProtected = false;
    bool magnetPulling = false;
    float magnetRadius = 0.0f;
    float magnetForce = 0.0f;

protected:
    gbxPlayer() = default;
};
