/*
 * Reports a bank's loading state and error under its System's mutex, since those two fields are
 * shared with whoever sets them during loading; the path is fixed at construction and read without
 * the lock.
 */
#include "platform/fmod/Bank.h"

#include "platform/fmod/System.h"

namespace FMOD::Studio {

Bank::Bank(System* system, std::string path)
    : _system(system)
    , _path(std::move(path))
{
}

Result Bank::getLoadingState(LoadingState* state) const
{
    if (!state) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    *state = _state;
    return OK;
}

std::string Bank::getLoadingError() const
{
    std::lock_guard<std::mutex> lock(_system->_mutex);
    return _error;
}

Result Bank::loadSampleData()
{
    return OK;
}

Result Bank::getPath(std::string* path) const
{
    if (!path) {
        return ERR_INVALID_PARAM;
    }
    *path = _path;
    return OK;
}

} // namespace FMOD::Studio
