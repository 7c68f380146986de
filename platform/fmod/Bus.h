#pragma once

#include "platform/fmod/Fmod.h"

#include <memory>
#include <string>

namespace FMOD::Studio {

// A mixing bus, named by a loaded bank; owned by the System. A muted bus
// silences every instance of the events routed to it (their timing goes on).
class Bus {
public:
    Result setMute(bool mute);
    Result getMute(bool* mute) const;

private:
    friend class System;
    friend struct std::default_delete<Bus>;
    friend class EventInstance;
    Bus(System* system, std::string path)
        : _system(system)
        , _path(std::move(path))
    {
    }
    ~Bus() = default;

    System* _system;
    std::string _path;
    bool _muted = false;
};

} // namespace FMOD::Studio
