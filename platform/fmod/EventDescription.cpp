#include "platform/fmod/EventDescription.h"

#include "platform/fmod/EventInstance.h"
#include "platform/fmod/System.h"

#include <atomic>

namespace FMOD::Studio {

EventDescription::EventDescription(System* system, EventDefinition definition, Bus* bus, uint32_t buffer)
    : _system(system)
    , _definition(std::move(definition))
    , _bus(bus)
    , _buffer(buffer)
{
}

namespace {

// Serials are unique across all systems of the process, so a report about an
// instance of a released system never matches one of a later system.
std::atomic<uint64_t> s_lastSerial { 0 };

} // namespace

Result EventDescription::createInstance(EventInstance** instance)
{
    if (!instance) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    auto& spare = _system->_spareInstances;
    if (spare.empty()) {
        _system->_instances.push_back(
            std::unique_ptr<EventInstance>(new EventInstance(_system, this, ++s_lastSerial)));
    } else {
        // A destroyed instance's storage and list node, taken over whole.
        spare.front()->renew(this, ++s_lastSerial);
        _system->_instances.splice(_system->_instances.end(), spare, spare.begin());
    }
    *instance = _system->_instances.back().get();
    return OK;
}

Result EventDescription::loadSampleData()
{
    return OK;
}

Result EventDescription::getPath(std::string* path) const
{
    if (!path) {
        return ERR_INVALID_PARAM;
    }
    *path = _definition.path;
    return OK;
}

Result EventDescription::getLength(int* lengthMs) const
{
    if (!lengthMs) {
        return ERR_INVALID_PARAM;
    }
    *lengthMs = _definition.lengthMs;
    return OK;
}

} // namespace FMOD::Studio
