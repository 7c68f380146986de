#include "platform/fmod/EventDescription.h"

#include "platform/fmod/EventInstance.h"
#include "platform/fmod/System.h"

namespace FMOD::Studio {

EventDescription::EventDescription(System* system, EventDefinition definition, Bus* bus, uint32_t buffer)
    : _system(system)
    , _definition(std::move(definition))
    , _bus(bus)
    , _buffer(buffer)
{
}

Result EventDescription::createInstance(EventInstance** instance)
{
    if (!instance) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    _system->_instances.push_back(
        std::unique_ptr<EventInstance>(new EventInstance(_system, this, ++_system->_nextSerial)));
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
