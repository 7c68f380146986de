#pragma once

// The platform's stand-ins quote file text in their errors through the
// escaping every room shares.
#include "base/LogText.h"

namespace platform {

using base::escapedForLog;

} // namespace platform
