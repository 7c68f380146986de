#include "platform/MessageBox.h"

#include <cstdio>

namespace platform {

void MessageBox(const char* message, const char* title)
{
    std::fprintf(stderr, "%s: %s\n", title ? title : "", message ? message : "");
    std::fflush(stderr);
}

} // namespace platform
