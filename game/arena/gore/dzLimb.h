#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/arena/entities/dzSpriteEntity.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class ParticleSystemQuad;
class Sprite;
} // namespace engine

class dzGrid;

// One gib of a dead player: a tumbling, bouncing sprite entity of kind 4 with
// its own body. A bleeding gib (every death cause but the sweepers, lightning
// and the nail gun) sprays blood while it flies, leaves a blood trail while
// it slides fast and one puddle per platform cell it rests on (a cell holds
// one puddle at a time, dzGridCell::hasPuddle). Puddles leave with their
// cell when it is destroyed; the gib then falls through.
//
// The entity world steps it once per fixed step (dzEntityWorld::addEntity).
// It lives 45 s, fades for 3 s, then removes its puddles and marks itself
// removed, which the entity world acts on. Spray, trail, splash and puddles
// go to the gib's parent (the spray to the entity world's layer); the gib
// keeps a reference to its spray, trail and puddles while it refers to them.
// Pure decoration: no hit test involves it.
class dzLimb : public dzSpriteEntity {
public:
    // Which piece of the body; also the order spawnPlayerGibs makes them in.
    enum Part : int32_t {
        kHead = 0,
        kBelly = 1,
        kArmLeft = 2,
        kArmRight = 3,
        kLegLeft = 4,
        kLegRight = 5,
        kPartCount = 6,
    };

    // New, init, autoreleased; null (logged) when the frame is missing or
    // there is no world.
    static dzLimb* create(
        int32_t cause, int32_t character, gbxWorld* world, int32_t limbIndex, const engine::Vec2& position);

    ~dzLimb() override;

    using dzSpriteEntity::init;
    // The gib's frame with a body of the frame's unscaled size (gravity
    // scale 1) at position + the limb's offset, and the 45 s + 3 s life.
    bool init(
        int32_t cause, int32_t character, gbxWorld* world, int32_t limbIndex, const engine::Vec2& position);

    // Sprite frame of a gib: ash for the sweepers, willy's skeleton for
    // lightning, ice for the nail gun, blood otherwise; the character name is
    // "najib" for 0 and "willy" for any other value.
    static std::string frameName(int32_t cause, int32_t character, int32_t limbIndex);
    // Whether a death of this cause bleeds (spray, trail, puddles).
    static bool causeBleeds(int32_t cause);
    // Body offset of the limb from the death position.
    static engine::Vec2 bodyOffsetOf(int32_t limbIndex);

    // Starts the spray (bleeding gibs) and hears "event_grid_cell_destroyed".
    void onEnter() override;
    // Drops the listener and forgets spray, trail and puddles without
    // removing them.
    void onExit() override;
    // One fixed step: spray, landing bounce, trail, puddle, spin, then the
    // entity update.
    void update(float dt) override;
    // Becoming removed takes the gib's puddles away first.
    void setRemoved(bool isRemoved) override;
    // Below the bottom edge and falling: gone for good. A gib that is still
    // rising (after a fall the burst starts below the edge) flies back in.
    void fellOutOfArena() override;
    // Removes this gib's puddles on the destroyed cell.
    void onGridCellDestroyed(engine::EventCustom* event);

    engine::ParticleSystemQuad* spatter = nullptr;
    bool firstUpdate = true;
    bool leavesTrail = false;
    bool bleeds = false;
    engine::Vec2 lastVelocity;
    engine::Sprite* trail = nullptr;
    engine::EventListenerCustom* trailListener = nullptr;
    // Puddles this gib left, tagged with their cell index.
    std::vector<engine::Sprite*> decals;
    // A bleeding gib's first puddles, trails and splashes, made with the gib
    // (retained until used or the gib goes), so that its landings and slides
    // make nothing anew: the sprite, its life (a puddle's, a trail's) and,
    // where the animation registry has them, its animation (a puddle's for
    // each of the two variants). Used from the back; more than these are
    // made as they come.
    static constexpr int kSparePuddles = 8;
    static constexpr int kSpareTrails = 4;
    static constexpr int kSpareSplashes = 4;
    struct Spare {
        engine::Sprite* sprite = nullptr;
        engine::Action* life = nullptr;
        engine::Action* plays[2] = { nullptr, nullptr };
    };
    Spare sparePuddles[kSparePuddles];
    Spare spareTrails[kSpareTrails];
    Spare spareSplashes[kSpareSplashes];
    int sparePuddleCount = 0;
    int spareTrailCount = 0;
    int spareSplashCount = 0;
    int32_t cause = 0;
    int32_t limbIndex = kHead;

protected:
    dzLimb() = default;

private:
    void updateSpray();
    void updateTrail();
    void leavePuddle();
    void makeSpares();
    void dropSpares();
    // The puddle for a cell, variant 0 ("one") or 1 ("two"): the spare one
    // when it is still there, else a new one; null when its frame is missing.
    engine::Sprite* puddleFor(int variant, int32_t index, dzGrid* grid);
    void startTrail();
    void dropTrail();
    void dropSpray(bool remove);
    // The platform grid of the gib's world, or null.
    dzGrid* platformGrid() const;
    // Removes the puddle from its parent and clears its cell's flag.
    void removeDecal(engine::Sprite* decal);
    void removeDecals();
    void forgetDecals();
    // Drops the cell listener, the decals, the trail and the spray, when the
    // gib leaves the scene or is destroyed.
    void detachFromArena();
};
