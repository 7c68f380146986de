#pragma once

#include "engine/foundation/math/Vec2.h"

#include <json/value.h>

#include <vector>

class gbxPlayer;

// The keys every campaign challenge's configuration shares: "player_spawn_position"
// (two numbers, x and y) and "audience_fill" (a whole percentage). A missing
// or mistyped key reads as 0 (a mistyped one is logged).
struct dzCampaignKeys {
    static dzCampaignKeys read(const Json::Value& config);

    // Stands every player at the spawn position.
    void placePlayers(const std::vector<gbxPlayer*>& players) const;

    engine::Vec2 playerSpawnPosition;
    // audience_fill / 100, for the arena background's stands.
    float audienceFill = 0.0f;
};
