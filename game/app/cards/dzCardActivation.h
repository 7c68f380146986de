#pragma once

#include "game/app/data/dzCardDefinition.h"

#include <cstdint>

class dzCardManager;

// The user data of "cardmanager_card_activated" and
// "cardmanager_card_deactivated". It lives on the dispatcher's stack for the
// duration of the dispatch: listeners copy what they need.
struct dzCardActivation {
    dzCardManager* manager = nullptr;
    // Inside the manager's definition map.
    dzCardDefinition* definition = nullptr;
    int32_t levelIndex = 0;
    // Seconds; on activation the card's "duration" or -1 (no limit), on
    // deactivation 0.
    float duration = 0.0f;

    // The named parameter's value at the level index; -1 when the definition
    // lacks the parameter or a value for the level, or there is no definition.
    float getParameter(const char* name) const;
};
