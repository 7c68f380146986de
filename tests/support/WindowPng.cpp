/*
 * Reads the current GL framebuffer into memory and saves it as a PNG with libpng's simplified API;
 * saveScreenshot does this only when an environment folder is set.
 */
#include "tests/support/WindowPng.h"

#include <GL/glew.h>
#include <png.h>

#include <cstdlib>
#include <vector>

namespace tvtest {

bool saveWindowPng(const std::string& path, int width, int height)
{
    // Four bytes per RGBA pixel; rows are back to back with no padding, which the pack alignment
    // of 1 and the row stride below both rely on.
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A negative row stride says the rows in memory run bottom-up, as GL reads them.
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), -width * 4, nullptr) != 0;
}

bool saveScreenshot(const std::string& name, int width, int height)
{
    const char* folder = std::getenv("TOVSHOLT_SCREENSHOT_DIR");
    // When the variable is unset, nothing is read from GL and the call counts as a success.
    return !folder || saveWindowPng(std::string(folder) + "/" + name, width, height);
}

} // namespace tvtest
