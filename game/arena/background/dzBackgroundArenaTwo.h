#pragma once

#include "game/arena/background/dzBackground.h"

// Arena two: an evening sky with three cloud strips under a roof, four
// pulsing light rays, poles and griddles, one long stand of 70 spectators
// and four short ones of 10, and the stilts. Ignores carriers.
class dzBackgroundArenaTwo : public dzBackground {
public:
    static constexpr const char* kSheet = "spritesheets/backgrounds/TVL_background_arena_2.plist";

    static dzBackgroundArenaTwo* create();
    ~dzBackgroundArenaTwo() override;

    bool init() override;

protected:
    dzBackgroundArenaTwo() = default;

private:
    // Fades out and back in forever, over 4 to 7 s each way (drawn once).
    void addLightRay(const char* frameName, const engine::Vec2& position);
};
