#pragma once

#include "engine/scenegraph/Layer.h"

class dzCardManager;
class dzEntityWorld;
class gbxGrid;
class gbxPlayer;

// The card selector over the start of an arcade round. Until the shuffle
// screen exists it shows nothing and keeps what it was given; the round
// starts with the first barrel either way. The card manager's deck is
// topped up on creation. Nothing given is owned.
class dzMenuArcadeCardShuffle : public engine::Layer {
public:
    static dzMenuArcadeCardShuffle* create(
        dzCardManager* cardManager, dzEntityWorld* entityWorld, gbxGrid* grid, gbxPlayer* firstPlayer);

    dzCardManager* cardManager = nullptr;
    dzEntityWorld* entityWorld = nullptr;
    gbxGrid* grid = nullptr;
    gbxPlayer* player = nullptr;

private:
    dzMenuArcadeCardShuffle() = default;
};
