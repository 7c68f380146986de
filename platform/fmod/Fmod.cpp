/*
 * Maps each result code to a fixed English sentence; a value outside the enum falls through the
 * switch to a generic text, so the result is never null.
 */
#include "platform/fmod/Fmod.h"

namespace FMOD {

const char* errorString(Result result)
{
    switch (result) {
    case OK:
        return "No errors.";
    case ERR_INVALID_PARAM:
        return "An invalid parameter was passed to this function.";
    case ERR_UNINITIALIZED:
        return "The system has not been initialized.";
    case ERR_INITIALIZED:
        return "The system has already been initialized.";
    case ERR_NOT_FOUND:
        return "The requested event, bus or cue was not found.";
    case ERR_ALREADY_LOADED:
        return "A bank with this path is already loaded.";
    case ERR_NOT_MANUAL:
        return "The system does not run on a manual clock.";
    case ERR_INVALID_HANDLE:
        return "The object has been released.";
    }
    // Reached only for integer values that match no enumerator.
    return "Unknown error.";
}

} // namespace FMOD
