#pragma once

#include <cstdint>
#include <functional>

namespace steam {

// The storefront's in-game overlay: the game hears when it opens and closes.
struct GameOverlayActivated {
    // 1 when the overlay opened, 0 when it closed.
    uint8_t active = 0;
};

// Receivers of the overlay callback, registered and withdrawn by the objects
// that want it (the round's scene). The storefront stand-in has no overlay of
// its own: the overlay's appearance is reported through notify (tests do).
// Main thread only.
namespace Overlay {

using Callback = std::function<void(const GameOverlayActivated&)>;
using Registration = uint64_t;

// Adds a receiver; the returned registration (never 0) withdraws it.
Registration registerCallback(Callback callback);
// Withdraws a receiver; an unknown or spent registration is ignored.
void unregisterCallback(Registration registration);
// Calls every receiver registered when the call starts, in registration
// order; one withdrawn meanwhile is skipped.
void notify(const GameOverlayActivated& payload);
int receiverCount();

} // namespace Overlay

} // namespace steam
