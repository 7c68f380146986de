/*
 * Reads the two-player round tuning from a JSON document into a scratch record. The scratch record
 * is copied over the caller's configuration only when dzReadDataText reports success.
 */
#include "game/app/data/dzVersusConfig.h"

#include "game/app/data/dzJsonField.h"

bool parseVersusConfigData(const char* text, dzVersusConfig& config, const char* source)
{
    // Starts from the defaults, so a key the document lacks comes back as 0 or false rather than
    // keeping the caller's old value.
    dzVersusConfig parsed;
    const bool ok = dzReadDataText(text, source, [&parsed](const dzJsonField& root) {
        parsed.respawnProtectionDuration = static_cast<float>(root["respawnProtectionDuration"].asDouble());
        parsed.respawnDuration = root["respawnDuration"].asFloat();
        parsed.buttonFillDuration = root["buttonFillDuration"].asFloat();
        parsed.bombDropInterval = root["bombDropInterval"].asFloat();
        parsed.bombExplodeTimer = root["bombExplodeTimer"].asFloat();
        parsed.playerCollision = root["playerCollision"].asBool();
        parsed.playerStun = root["playerStun"].asBool();
    });
    if (ok) {
        config = parsed;
    }
    return ok;
}
