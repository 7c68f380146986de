#pragma once

#include "engine/events/EventKeyboard.h"
#include "engine/window/GLView.h"
#include "engine/foundation/math/Rect.h"
#include "engine/window/XInputPadPoller.h"
#include "platform/GlfwLibrary.h"

#include <string>

struct GLFWwindow;
struct GLFWmonitor;

namespace engine {

// The engine's window: a GLFW window with its OpenGL context, the bridge that
// turns GLFW's input and window callbacks into engine events, and the owner
// of the pollers of pads 0 and 1. All of its input arrives inside
// pollEvents(), each event dispatched at once through the director's
// dispatcher. One view at a time receives GLFW's callbacks: the last one
// constructed (none after its destruction).
//
// Keys become EventKeyboard (no repeats; keys without a row give KEY_NONE);
// the left button also drives a one-touch emulation (touch id 0) when it goes
// down inside the viewport; typed characters go to the IMEDispatcher as
// UTF-8; focus changes call the application's background / foreground
// operations.
class GLViewImpl : public GLView {
public:
    // Autoreleased view with a window of rect's size x zoom pixels, titled
    // `viewName`; null (with a message on standard error) when GLFW, the
    // window or OpenGL cannot be brought up: OpenGL older than 1.5, GLEW
    // failing, or no framebuffer objects.
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f);

    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor);

    // Sets the window's close flag, destroys the window and releases the
    // view once (the director's reference).
    void end() override;
    bool isOpenGLReady() override { return _mainWindow != nullptr; }
    void swapBuffers() override;
    void setIMEKeyboardState(bool) override { }
    void setFrameSize(float width, float height) override;
    void setViewPortInPoints(float x, float y, float w, float h) override;
    void setScissorInPoints(float x, float y, float w, float h) override;

    // True without a window, else GLFW's close flag.
    bool windowShouldClose() override;
    // GLFW's event poll (all callbacks run inside it), then pads 0 and 1.
    void pollEvents() override;

    // Switches between a borderless window covering the monitor the window is
    // on and the 960 x 640 window at its former position. The desktop's video
    // mode never changes.
    void toggleFullscreen() override;
    void setCursorHidden(bool hidden) override;
    bool isFullscreen() const override { return _isFullscreen; }

    GLFWwindow* getWindow() const { return _mainWindow; }
    float getFrameZoomFactor() const { return _frameZoomFactor; }
    XInputPadPoller& getPadPoller(int pad) { return _padPollers[pad == 0 ? 0 : 1]; }

    // The key code of a GLFW key by the view's key table; a key without a
    // row gives KEY_NONE (and gets a row).
    static EventKeyboard::KeyCode keyCodeForGlfwKey(int glfwKey);
    // Rows in the key table; the table itself has 122 rows, some for the
    // same key.
    static constexpr int kKeyTableRows = 122;

    // Decides from GL's version string whether the driver is new enough
    // (1.5 or later); a null or unreadable string is too old.
    static bool isOpenGLVersionSupported(const char* version);

    // GLFW's callbacks, forwarded to the current view. Public so that tests
    // can deliver input the way GLFW does.
    struct Callbacks {
        static void onMouseButton(GLFWwindow* window, int button, int action, int modifiers);
        static void onCursorPosition(GLFWwindow* window, double x, double y);
        static void onScroll(GLFWwindow* window, double x, double y);
        static void onCharacter(GLFWwindow* window, unsigned int character);
        static void onKey(GLFWwindow* window, int key, int scancode, int action, int modifiers);
        static void onWindowPosition(GLFWwindow* window, int x, int y);
        static void onFramebufferSize(GLFWwindow* window, int width, int height);
        static void onWindowSize(GLFWwindow* window, int width, int height);
        static void onWindowFocus(GLFWwindow* window, int focused);
    };

protected:
    GLViewImpl();
    ~GLViewImpl() override;

private:
    friend struct Callbacks;

    bool setUpOpenGL();
    void updateFrameSize();
    // The cursor in design points, origin bottom left.
    Vec2 cursorInPoints() const;

    void handleMouseButton(int button, int action);
    void handleCursorPosition(double x, double y);
    void handleScroll(double x, double y);
    void handleKey(int key, int action);
    void handleWindowSize();
    void handleFramebufferSize(int width, int height);
    void handleWindowFocus(bool focused);

    platform::GlfwLibrary _glfw;
    bool _captured = false;
    bool _isInRetinaMonitor = false;
    bool _isRetinaEnabled = false;
    int _retinaFactor = 1;
    float _frameZoomFactor = 1.0f;
    GLFWwindow* _mainWindow = nullptr;
    GLFWmonitor* _monitor = nullptr;
    float _mouseX = 0.0f;
    float _mouseY = 0.0f;
    XInputPadPoller _padPollers[2];
    bool _isFullscreen = false;
};

} // namespace engine
