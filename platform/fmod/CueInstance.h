#pragma once

#include "platform/fmod/Fmod.h"

namespace FMOD::Studio {

// The "keyOff" cue of a sustained event's instance; lives as long as it.
class CueInstance {
public:
    // Ends the sustained instance now (its stopped callback follows on the
    // engine thread); nothing when it is not playing.
    Result trigger();

private:
    friend class EventInstance;
    explicit CueInstance(EventInstance* owner)
        : _owner(owner)
    {
    }

    EventInstance* _owner;
};

} // namespace FMOD::Studio
