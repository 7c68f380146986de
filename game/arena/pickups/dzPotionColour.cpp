/*
 * Maps a potion colour to its name by a table lookup, else null.
 */
#include "game/arena/pickups/dzPotionColour.h"

const char* dzPotionColour::name(int32_t colour)
{
    static const char* const kNames[] = { "blue", "red", "yellow" };
    return colour >= kBlue && colour <= kYellow ? kNames[colour] : nullptr;
}
