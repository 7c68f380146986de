/*
 * Forwards title and message to base::logLine as one formatted line.
 */
#include "platform/MessageBox.h"

#include "base/LogText.h"

namespace platform {

void MessageBox(const char* message, const char* title)
{
    base::logLine("%s: %s", title ? title : "", message ? message : "");
}

} // namespace platform
