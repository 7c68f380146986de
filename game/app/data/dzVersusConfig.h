#pragma once

// The tuning of a two-player round (versus buttons, versus bombs, co-op
// buttons): every key reads 0 or false when it is missing.
struct dzVersusConfig {
    // Seconds a respawned player stays protected.
    float respawnProtectionDuration = 0.0f;
    // Seconds from a death to the respawn.
    float respawnDuration = 0.0f;
    // Seconds on a floor button that capture it.
    float buttonFillDuration = 0.0f;
    // Seconds between two bombs a player drops, and from a drop to the burst.
    float bombDropInterval = 0.0f;
    float bombExplodeTimer = 0.0f;
    bool playerCollision = false;
    // A stomp from above stuns the other player.
    bool playerStun = false;
};

// Replaces the configuration with the document's values. False, with a log
// line naming the source and the member, when the text is not a JSON object or
// a member has the wrong kind; the configuration is then unchanged.
bool parseVersusConfigData(
    const char* text, dzVersusConfig& config, const char* source = "versus configuration");
