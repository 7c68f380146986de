#pragma once

#include "engine/foundation/math/Vec2.h"

#include <set>
#include <vector>

namespace engine {
class EventListenerCustom;
class Sprite;
} // namespace engine

class dzBarrel;
class dzGmBaseManager;
class dzPickup;
class dzPickupDelegate;
class gbxGrid;

// The barrels a manager keeps on the platforms, shared by the arcade and the
// barrels challenge: barrels stand on free candidate cells (the grid's solid
// runs outside the wrapping edge columns) away from the first player, each
// with the beam's flash as it comes into view; the barrel manipulator's
// events hide them behind dissolve clouds and move them to new cells.
//
// A second base of the manager that owns the barrels (owner and delegate are
// that manager, which outlives this part). The owner's set-up calls
// setUpBarrels; the destructor removes the two listeners and makes every
// pickup of the delegate forget it (and a waiting barrel its appearance), so
// nothing reports to a manager that is gone. Main thread only.
class dzBarrelSupply {
public:
    // How far a new barrel keeps from the player.
    static constexpr float kBarrelMinDistance = 350.0f;

    virtual ~dzBarrelSupply();
    dzBarrelSupply(const dzBarrelSupply&) = delete;
    dzBarrelSupply& operator=(const dzBarrelSupply&) = delete;

    // A barrel on a free cell away from the first player, reporting to the
    // delegate: at once (delay 0) with its beam, or after delay seconds
    // through the pickups controller. Nothing (logged) without a cell.
    void spawnBarrel(float delay);
    // The spawn sound, and the beam's flash over the barrel.
    void showBarrelAppear(dzBarrel* barrel);
    void showDissolveCloud(const engine::Vec2& position);
    // Every live barrel moves to a new free cell and shows again.
    void onBarrelReposition();
    // Every live barrel hides behind a dissolve cloud.
    void onBarrelHide();

    engine::Sprite* beam = nullptr;
    engine::EventListenerCustom* repositionListener = nullptr;
    engine::EventListenerCustom* hideListener = nullptr;
    std::set<int> occupiedCells;
    std::vector<int> candidateCells;

protected:
    dzBarrelSupply(dzGmBaseManager* owner, dzPickupDelegate* delegate);

    // Candidate cells from the owner's grid, no beam yet, and the barrel
    // manipulator's listeners (fixed priority -1) in place of any earlier ones.
    void setUpBarrels();
    // A barrel's cell is free again; other pickups are ignored.
    void freeBarrelCell(const dzPickup* pickup);

    virtual float barrelMinDistance() const { return kBarrelMinDistance; }
    // Whether new barrels are golden.
    virtual bool barrelsGolden() const { return false; }

private:
    void removeListeners();
    // A free cell away from the first player; -1 when none.
    int chooseBarrelCell();

    dzGmBaseManager* _owner;
    dzPickupDelegate* _delegate;
};
