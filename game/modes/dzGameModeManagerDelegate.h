#pragma once

class dzGmBaseManager;
class dzPickup;

// What a game-mode manager reports to the round's scene, its only listener.
// The manager holds the delegate without owning it.
class dzGameModeManagerDelegate {
public:
    // The round is over; raised at most once per manager.
    virtual void gameModeDidFinish(dzGmBaseManager* manager, bool won) = 0;
    // A pickup that matters to the round (the arcade's first barrel, a coin).
    virtual void gameModeDidCollectPickup(dzGmBaseManager* manager, dzPickup* pickup) = 0;

protected:
    ~dzGameModeManagerDelegate() = default;
};
