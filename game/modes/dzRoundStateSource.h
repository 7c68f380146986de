#pragma once

#include <cstdint>

class dzBackground;

// kDzSceneState of the round: 0 none, 1 intro, 2 card selection, 3 playing,
// 5 game over, 6 challenge failed, 7 challenge won.
enum kDzSceneState : int32_t {
    kDzSceneStateNone = 0,
    kDzSceneStateIntro = 1,
    kDzSceneStateCardSelection = 2,
    kDzSceneStatePlaying = 3,
    kDzSceneStateGameOver = 5,
    kDzSceneStateChallengeFailed = 6,
    kDzSceneStateChallengeWon = 7,
};

// The part of the round's scene a game-mode manager reads: its state. The
// scene implements it; the manager holds it without owning it.
class dzRoundStateSource {
public:
    virtual int32_t getState() const = 0;
    // The arena's scenery, whose stands the managers fill; null without one.
    virtual dzBackground* getBackground() const { return nullptr; }

protected:
    ~dzRoundStateSource() = default;
};
