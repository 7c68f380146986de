/*
 * Formats with snprintf into a 64-byte buffer, ample for any int32_t.
 */
#include "game/app/dzToString.h"

#include <cstdio>

std::string dzToString(int32_t value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}
