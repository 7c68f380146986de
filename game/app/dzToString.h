#pragma once

#include <cstdint>
#include <string>

// The value as decimal text ("-12", "0", "345").
std::string dzToString(int32_t value);
