#pragma once

#include "platform/fmod/BankManifest.h"
#include "platform/fmod/Fmod.h"

#include <cstdint>
#include <memory>
#include <string>

namespace FMOD::Studio {

// One event of a loaded bank; owned by the System. Immutable once loaded.
class EventDescription {
public:
    // Makes a new instance, stopped, volume 1, not paused.
    Result createInstance(EventInstance** instance);
    // The sample data is read with the bank; this only confirms it.
    Result loadSampleData();
    Result getPath(std::string* path) const;
    // Timeline length in milliseconds.
    Result getLength(int* lengthMs) const;
    EventKind kind() const { return _definition.kind; }

private:
    friend class System;
    friend struct std::default_delete<EventDescription>;
    friend class EventInstance;
    friend class CueInstance;
    friend class Bus;
    EventDescription(System* system, EventDefinition definition, Bus* bus, uint32_t buffer);
    ~EventDescription() = default;

    System* _system;
    EventDefinition _definition;
    Bus* _bus;
    uint32_t _buffer; // 0: silent
};

} // namespace FMOD::Studio
