/*
 * Ends the owning sustained instance through the system's endInstance, under the system lock, and
 * only while that instance is playing.
 */
#include "platform/fmod/CueInstance.h"

#include "platform/fmod/EventInstance.h"
#include "platform/fmod/System.h"

namespace FMOD::Studio {

Result CueInstance::trigger()
{
    System* system = _owner->_system;
    std::lock_guard<std::mutex> lock(system->_mutex);
    if (_owner->_state == PlaybackState::Playing) {
        system->endInstance(_owner);
    }
    return OK;
}

} // namespace FMOD::Studio
