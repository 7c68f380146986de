#pragma once

#include "engine/foundation/Ref.h"

class dzEntityWorld;

// Reference-counted base of the arena's managers (game modes, cards, rails).
// The entity world is not owned and is null until a set-up stores it.
class dzBaseManager : public engine::Ref {
public:
    ~dzBaseManager() override = default;

    dzEntityWorld* entityWorld = nullptr;
};
