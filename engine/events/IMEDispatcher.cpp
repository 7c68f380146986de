/*
 * Hands typed text from one process-wide dispatcher to whichever receiver is set, dropping it when
 * none is.
 */
#include "engine/events/IMEDispatcher.h"

namespace engine {

IMEDispatcher* IMEDispatcher::sharedDispatcher()
{
    static IMEDispatcher dispatcher;
    return &dispatcher;
}

void IMEDispatcher::dispatchInsertText(const char* text, std::size_t length)
{
    if (!_receiver || !text || length == 0) {
        return;
    }
    _receiver->insertText(text, length);
}

} // namespace engine
