/*
 * Mutes or unmutes a bus under the system lock, then reapplies the gain of each instance routed to
 * it, so the bus's voices change at once.
 */
#include "platform/fmod/Bus.h"

#include "platform/fmod/EventDescription.h"
#include "platform/fmod/EventInstance.h"
#include "platform/fmod/System.h"

namespace FMOD::Studio {

Result Bus::setMute(bool mute)
{
    std::lock_guard<std::mutex> lock(_system->_mutex);
    // An unchanged state returns early and skips the walk over all instances.
    if (_muted == mute) {
        return OK;
    }
    _muted = mute;
    for (auto& instance : _system->_instances) {
        if (instance->_description->_bus == this) {
            _system->applyGain(instance.get());
        }
    }
    return OK;
}

Result Bus::getMute(bool* mute) const
{
    if (!mute) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    *mute = _muted;
    return OK;
}

} // namespace FMOD::Studio
