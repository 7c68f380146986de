#pragma once

#include <string>

namespace tvtest {

// Writes the test window's pixels (width x height, from the bottom-left) to a
// PNG file; false when it cannot be written.
bool saveWindowPng(const std::string& path, int width, int height);

// Writes the window into TOVSHOLT_SCREENSHOT_DIR under `name` when that is
// set; true when it is not set or the file was written.
bool saveScreenshot(const std::string& name, int width, int height);

} // namespace tvtest
