#pragma once

#include <cstddef>
#include <string>

#include "engine/foundation/Data.h"

namespace engine {

// The most a resource text (or a data file read whole) may hold; real ones
// are far smaller.
constexpr std::size_t kMaxResourceTextBytes = std::size_t(1) << 20;

// FileUtils::getStringFromFile and getDataFromFile for resource files of at
// most maxBytes: a larger file is not read (empty, the null Data) and is
// logged with its size. Main thread only.
std::string readResourceText(const std::string& filename, std::size_t maxBytes = kMaxResourceTextBytes);
Data readResourceData(const std::string& filename, std::size_t maxBytes = kMaxResourceTextBytes);

} // namespace engine
