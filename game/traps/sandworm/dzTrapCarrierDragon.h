#pragma once

#include "game/traps/dzTrapCarrier.h"

#include <vector>

namespace engine {
class Sprite;
}

// The sand worm (type 10): an invisible carrier patrolling its rail between
// two holes. At each attack it stops and a worm of twelve segments (a laughing
// head and eleven body pieces, each trailing the one before by 5 degrees)
// sweeps a half-ellipse out of one hole into the arena, as deep as the y of
// the player it aims at (at least 150), then drifts back. The sweep runs
// 0 -> 280 degrees the first time, then alternates towards -100 and 280, at
// 100 degrees/s; the drift back runs at 10 degrees/s. Segments 0 to 9 kill a
// player within 30 points during the attack. On the bottom rail the whole
// worm is mirrored upwards. It warns 1.2 / (4 - level) s, never attacking
// from level 4 on. The segments belong to the node tree.
class dzTrapCarrierDragon : public dzTrapCarrier {
public:
    static constexpr int kSegments = 12;
    static constexpr int kHittingSegments = 10;
    static constexpr float kHitDistance = 30.0f;
    static constexpr float kSweepSpeed = 100.0f;
    static constexpr float kDriftSpeed = 10.0f;
    static constexpr float kMinArcHeight = 150.0f;

    // Autoreleased; null when init fails.
    static dzTrapCarrierDragon* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // The sweep, the segments placed by it, then the carrier's step.
    void update(float dt) override;
    // Only in the attack phase and for an entity with a body: whether the
    // centre of its box lies within 30 points of one of segments 0 to 9, both
    // in the arena layer's space.
    bool overlaps(dzSpriteEntity* other) override;
    // Patrols again, the laugh ends and the worm drifts back.
    void onRecoverPhase() override;
    // The head laughs.
    void onIdlePhase() override;
    // Stops and sweeps; releases nothing.
    void onAttackPhase() override;

    // A segment's position in the arena layer's space (the carrier's parent),
    // screen shake included on neither side.
    engine::Vec2 segmentPosition(int index) const;

    engine::Sprite* leftHole = nullptr;
    engine::Sprite* rightHole = nullptr;
    engine::Sprite* head = nullptr;
    float sweepAngle = 0.0f;
    float sweepSpeed = kSweepSpeed;
    float sweepTarget = 0.0f;
    std::vector<engine::Sprite*> segments;
    float objectWidth = 0.0f;
    float arcHeight = 300.0f;

protected:
    dzTrapCarrierDragon() = default;

private:
    void placeSegments();
};
