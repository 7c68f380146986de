// Feeds arbitrary bytes to the sound-bank manifest reader and checks what the
// audio system relies on of an accepted bank: event paths begin "event:/",
// lengths are positive, every event's bus is one of the bank's buses.

#include "fuzz/FuzzSupport.h"
#include "platform/fmod/BankManifest.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

using FMOD::Studio::BankManifest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BankManifest manifest;
    std::string error;
    if (!FMOD::Studio::parseBankManifest(fuzz::asText(data, size), "media/", &manifest, &error)) {
        fuzz::check(!error.empty(), "a refused manifest says why");
        return 0;
    }
    for (const auto& event : manifest.events) {
        fuzz::check(event.path.rfind("event:/", 0) == 0, "an event path begins \"event:/\"");
        fuzz::check(event.lengthMs > 0, "an event has a positive length");
        fuzz::check(event.bus == FMOD::Studio::kMasterBus
                || std::find(manifest.buses.begin(), manifest.buses.end(), event.bus) != manifest.buses.end(),
            "an event's bus belongs to the bank");
    }
    return 0;
}
