#pragma once

#include "engine/foundation/math/Vec2.h"

#include <json/value.h>

#include <vector>

class gbxPlayer;

// The keys every campaign challenge's configuration shares: "director_idx"
// (a cell), "player_spawn_position" (two numbers, x and y) and "audience_fill"
// (a whole percentage). A missing or mistyped key reads as 0 (a mistyped one
// is logged).
struct dzCampaignKeys {
    static dzCampaignKeys read(const Json::Value& config);
    // A whole number of the configuration, cut towards zero; 0 when missing
    // or mistyped (logged), or when the configuration is not an object.
    static int readInt(const Json::Value& config, const char* key);
    // A number of the configuration; 0 when missing or mistyped (logged), or
    // when the configuration is not an object.
    static float readFloat(const Json::Value& config, const char* key);

    // Stands every player at the spawn position.
    void placePlayers(const std::vector<gbxPlayer*>& players) const;

    // The cell the director stands on during the intro.
    int directorCell = 0;
    engine::Vec2 playerSpawnPosition;
    // audience_fill / 100, for the arena background's stands.
    float audienceFill = 0.0f;
};
