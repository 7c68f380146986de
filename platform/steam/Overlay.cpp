/*
 * Keeps overlay receivers in one process-wide list in registration order, with registrations
 * counted up from 1. notify walks a copy of the list but checks each entry against the live list
 * first. So a receiver withdrawn during the walk is skipped, and one added during it waits for the
 * next notify.
 */
#include "platform/steam/Overlay.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace steam::Overlay {

namespace {

struct Receiver {
    Registration registration;
    Callback callback;
};

std::vector<Receiver>& receivers()
{
    static std::vector<Receiver> list;
    return list;
}

Registration nextRegistration = 1;

bool isRegistered(Registration registration)
{
    const auto& list = receivers();
    return std::any_of(list.begin(), list.end(),
        [registration](const Receiver& receiver) { return receiver.registration == registration; });
}

} // namespace

Registration registerCallback(Callback callback)
{
    const Registration registration = nextRegistration++;
    receivers().push_back({ registration, std::move(callback) });
    return registration;
}

void unregisterCallback(Registration registration)
{
    auto& list = receivers();
    // Removes every entry with this registration; an unknown one leaves the list unchanged.
    list.erase(std::remove_if(list.begin(), list.end(),
                   [registration](const Receiver& receiver) { return receiver.registration == registration; }),
        list.end());
}

void notify(const GameOverlayActivated& payload)
{
    // A receiver may withdraw itself or others while it runs: walk a copy.
    const std::vector<Receiver> snapshot = receivers();
    for (const Receiver& receiver : snapshot) {
        // An entry with an empty function stays registered but is never called.
        if (isRegistered(receiver.registration) && receiver.callback) {
            receiver.callback(payload);
        }
    }
}

int receiverCount()
{
    return static_cast<int>(receivers().size());
}

} // namespace steam::Overlay
