#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct dzCoinConfigEntry {
    int32_t value = 0;
    // Seconds.
    float decayDuration = 0.0f;
    float friction = 0.0f;
};

// A parsed arcade coin configuration.
struct dzCoinConfig {
    // Coin kind ("gold") -> its tuning.
    std::map<std::string, dzCoinConfigEntry> coins;
    // Per round; the last entry serves every later round.
    std::vector<int32_t> rounds;
};

// Replaces the configuration: one coin per member of "values", with its
// "frictions" and "decayDuration" members (0 when absent), and "rounds" in
// order. False, with a log line naming the source and the member, when the
// text is not a JSON object or a member has the wrong kind; the
// configuration is then unchanged.
bool parseCoinConfigData(const char* text, dzCoinConfig& config, const char* source = "coin configuration");
