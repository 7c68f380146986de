#pragma once

#include <string>

namespace platform {

// The user's interface language as a two-letter lower-case ISO 639 code, from
// the first non-empty of LC_ALL, LC_MESSAGES and LANG ("de_DE.UTF-8" gives
// "de"). "en" when none is set, for the "C" and "POSIX" locales, and for
// anything that does not start with two letters.
std::string userLanguageCode();

} // namespace platform
