#pragma once

#include "engine/foundation/Ref.h"

#include <cstdint>

class dzEntityWorld;
class dzPickup;

// Reference-counted base of the arena's managers (game modes, cards, rails).
// The entity world is not owned and is null until a set-up stores it.
class dzBaseManager : public engine::Ref {
public:
    ~dzBaseManager() override = default;

    // Hands the pickup to the entity world's pickups controller at once: it
    // gets the entity world, joins the controller's layer at z and its new
    // pickups, which are live from the next step. False (logged) when there is
    // no entity world or its controller has no layer; the pickup is untouched.
    bool addPickupNow(dzPickup* pickup, int32_t z) const;

    dzEntityWorld* entityWorld = nullptr;
};
