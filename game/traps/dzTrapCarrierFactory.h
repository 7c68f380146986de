#pragma once

#include "game/arena/traps/dzCarrierSpawnInfo.h"

class dzTrapCarrier;

// Turns a spawn request into a carrier of the cart's kind. Stateless.
//
// Types and their carrier classes: 0, 19 rocket; 11, 12 rocket row; 26
// rocket tripod; 2, 3, 28, 29 boulder; 4 water cannon; 5 water filler; 7, 8
// sweeper; 17, 18 loop blocker; 14 lightning; 20 gattler; 9 goo; 21 barrel
// manipulator; 24 beehive; 27 birds; 10 sand worm; 15 nail gun; 23 obstacle
// dropper; 13 shredder; 25 sticky smoke. Laser (1), wind (6), laser row (16),
// sweeper array (22) and anything outside 0..29 have no carrier. Each kind
// adds its create to the switch when it is built; until then its types give
// null as well.
class dzTrapCarrierFactory {
public:
    // The new carrier, autoreleased, or null (no info or cart, no carrier for
    // the type, or its init failed).
    static dzTrapCarrier* createCarrier(const dzCarrierSpawnInfo* info);
    // Hands createCarrier, and the versus bombs' heat-seeking rockets, to every
    // traps controller.
    static void install();
};
