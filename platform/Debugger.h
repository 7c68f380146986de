#pragma once

namespace platform {

// Whether a debugger (any tracer) is attached to the process, from the
// "TracerPid" line of /proc/self/status; false when that cannot be read.
bool isDebuggerAttached();

} // namespace platform
