#pragma once

#include "game/frontend/dzMenuBoard.h"

// The board of a lost campaign challenge. The caller constructs it, calls
// init and autoreleases it. Confirm retries the challenge.
class dzMenuChallengeFailed : public dzMenuResultBoard {
public:
    dzMenuChallengeFailed() = default;
};
