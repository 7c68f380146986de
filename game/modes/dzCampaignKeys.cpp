/*
 * Reads the keys shared by campaign configurations from JSON. readNumber turns null into 0
 * silently and anything non-numeric into 0 with a log line, readInt adds a range check before
 * cutting to int, and read builds the keys from them. placePlayers then moves each non-null player
 * to the spawn position that was read.
 */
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

int dzCampaignKeys::readInt(const Json::Value& config, const char* key)
{
    if (!config.isObject()) {
        return 0;
    }
    const Json::Value& value = config[key];
    // Exact ints return directly; other numbers, such as 3.7, go through the range check and are
    // cut to 3.
    if (value.isInt()) {
        return value.asInt();
    }
    if (!value.isNumeric()) {
        // Logs what is there but is not a number.
        readNumber(value, key);
        return 0;
    }
    const double number = value.asDouble();
    // The bounds lie just outside int's range, so any double that truncates into int passes; for
    // example, -2147483648.9 becomes -2147483648. NaN fails both tests and reads 0.
    if (!(number > -2147483649.0 && number < 2147483648.0)) {
        engine::logMessage("campaign configuration: \"%s\" is out of range, read as 0", key);
        return 0;
    }
    return static_cast<int>(number);
}

float dzCampaignKeys::readFloat(const Json::Value& config, const char* key)
{
    return config.isObject() ? readNumber(config[key], key) : 0.0f;
}

dzCampaignKeys dzCampaignKeys::read(const Json::Value& config)
{
    dzCampaignKeys keys;
    if (!config.isObject()) {
        return keys;
    }
    const Json::Value& spawn = config["player_spawn_position"];
    if (spawn.isArray()) {
        // Missing elements come back as null and read as 0 without a log line.
        keys.playerSpawnPosition.x = readNumber(spawn.get(0u, Json::Value()), "player_spawn_position");
        keys.playerSpawnPosition.y = readNumber(spawn.get(1u, Json::Value()), "player_spawn_position");
    } else if (!spawn.isNull()) {
        engine::logMessage("campaign configuration: \"player_spawn_position\" is not a list, read as (0, 0)");
    }
    keys.directorCell = readInt(config, "director_idx");
    // Converts the percentage to a fraction: 75 gives 0.75.
    keys.audienceFill = static_cast<float>(readInt(config, "audience_fill")) / 100.0f;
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
