#pragma once

#include <string>

namespace platform {

// GLFW's process-wide start and stop for one user (the window view). When
// GLFW is already running (started by someone else), start() joins it and
// stop() leaves it running; otherwise stop() terminates it again.
class GlfwLibrary {
public:
    GlfwLibrary() = default;
    ~GlfwLibrary();
    GlfwLibrary(const GlfwLibrary&) = delete;
    GlfwLibrary& operator=(const GlfwLibrary&) = delete;

    // Installs an error callback that drops every error and initialises GLFW.
    // Returns false when GLFW cannot start (no display, say); failureReason()
    // then tells why.
    bool start();
    void stop();
    bool isRunning() const { return _running; }
    const std::string& failureReason() const { return _failureReason; }

private:
    std::string _failureReason;
    bool _running = false;
    bool _ownsLibrary = false;
};

} // namespace platform
