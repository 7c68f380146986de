#pragma once

#include <cstdint>

struct dzCartDefinition;

// What the rail manager asks of the carrier factory: which cart, at which
// level, on which rail. Lives on the caller's stack for the call.
struct dzCarrierSpawnInfo {
    // Inside the rail manager's cart map; not owned.
    const dzCartDefinition* cart = nullptr;
    // Index into each of the cart's parameter value lists.
    int32_t level = 0;
    // 1 bottom rail, 0 top rail.
    int32_t isBottom = 0;
};
