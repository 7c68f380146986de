#pragma once

#include "game/frontend/dzMenuChallengeBoard.h"

// The board of a lost campaign challenge: retry (current) and main menu. The
// round constructs it, calls init and autoreleases it; input counts once the
// board has dropped in (0.5 s). Main thread only.
class dzMenuChallengeFailed : public dzMenuChallengeBoard {
public:
    static constexpr float kMainMenuX = 297.0f;

    dzMenuChallengeFailed() = default;

    bool init() override;
};
