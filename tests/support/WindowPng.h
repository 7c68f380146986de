#pragma once

#include <string>

namespace tvtest {

// Writes the window's pixels (width x height, from the bottom-left) to a PNG
// file; false when it cannot be written.
bool saveWindowPng(const std::string& path, int width, int height);

} // namespace tvtest
