#include "platform/GlfwLibrary.h"

#include <GLFW/glfw3.h>


namespace platform {

namespace {

void ignoreGlfwError(int, const char*) { }

// GLFW has no query for its own state; a call that needs it reports
// GLFW_NOT_INITIALIZED when it is down.
bool glfwAlreadyRunning()
{
    glfwGetError(nullptr);
    glfwGetTime();
    return glfwGetError(nullptr) != GLFW_NOT_INITIALIZED;
}

} // namespace

GlfwLibrary::~GlfwLibrary()
{
    stop();
}

bool GlfwLibrary::start()
{
    if (_running) {
        return true;
    }
    glfwSetErrorCallback(ignoreGlfwError);
    bool wasRunning = glfwAlreadyRunning();
    if (!glfwInit()) {
        const char* description = nullptr;
        int code = glfwGetError(&description);
        _failureReason = "error " + std::to_string(code) + ": " + (description ? description : "unknown");
        return false;
    }
    _failureReason.clear();
    _running = true;
    _ownsLibrary = !wasRunning;
    return true;
}

void GlfwLibrary::stop()
{
    if (_running && _ownsLibrary) {
        glfwTerminate();
    }
    _running = false;
    _ownsLibrary = false;
}

} // namespace platform
