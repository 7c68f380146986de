#pragma once

class dzGmBaseManager;
class dzPickup;

// What a game-mode manager reports to the round's scene, its only listener.
// The manager holds the delegate without owning it.
class dzGameModeManagerDelegate {
public:
    // The round is over. Raised once through dzGmBaseManager::finish, but the
    // versus-buttons and co-op managers raise it at every step (or capture)
    // while their end holds: the listener acts on the first.
    virtual void gameModeDidFinish(dzGmBaseManager* manager, bool won) = 0;
    // A pickup that matters to the round (the arcade's first barrel, a coin).
    virtual void gameModeDidCollectPickup(dzGmBaseManager* manager, dzPickup* pickup) = 0;

protected:
    ~dzGameModeManagerDelegate() = default;
};
