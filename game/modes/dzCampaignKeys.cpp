#include "game/modes/dzCampaignKeys.h"

#include "engine/foundation/Log.h"
#include "game/arena/player/gbxPlayer.h"

namespace {

float readNumber(const Json::Value& value, const char* key)
{
    if (value.isNull()) {
        return 0.0f;
    }
    if (!value.isNumeric()) {
        engine::logMessage("campaign configuration: \"%s\" is not a number, read as 0", key);
        return 0.0f;
    }
    return value.asFloat();
}

} // namespace

dzCampaignKeys dzCampaignKeys::read(const Json::Value& config)
{
    dzCampaignKeys keys;
    if (!config.isObject()) {
        return keys;
    }
    const Json::Value& spawn = config["player_spawn_position"];
    if (spawn.isArray()) {
        keys.playerSpawnPosition.x = readNumber(spawn.get(0u, Json::Value()), "player_spawn_position");
        keys.playerSpawnPosition.y = readNumber(spawn.get(1u, Json::Value()), "player_spawn_position");
    } else if (!spawn.isNull()) {
        engine::logMessage("campaign configuration: \"player_spawn_position\" is not a list, read as (0, 0)");
    }
    keys.audienceFill
        = static_cast<float>(static_cast<int>(readNumber(config["audience_fill"], "audience_fill"))) / 100.0f;
    return keys;
}

void dzCampaignKeys::placePlayers(const std::vector<gbxPlayer*>& players) const
{
    for (gbxPlayer* player : players) {
        if (player) {
            player->setPosition(playerSpawnPosition);
        }
    }
}
