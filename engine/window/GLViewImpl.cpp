/*
 * Implements the desktop window on GLFW, with an OpenGL context whose entry points GLEW loads. It
 * turns GLFW input callbacks into engine touch, mouse, keyboard, text and focus events.
 * createWithRect runs initWithRect, which creates the window, registers callbacks and sizes the
 * frame, then checks the OpenGL version and runs setUpOpenGL; the checks come last because they
 * need the current context. GLFW callbacks carry no view, so they find one through the file-level
 * g_callbackTarget, and only when the callback's window belongs to that view. Keys are translated
 * through g_keyCodeMap, and full-screen switching keeps the windowed position in file-level
 * globals.
 */
#include "engine/window/GLViewImpl.h"

#include "engine/window/Application.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventMouse.h"
#include "engine/events/IMEDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Utils.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>
#include <unordered_map>

namespace engine {

namespace {

using KeyCode = EventKeyboard::KeyCode;

struct KeyRow {
    int glfwKey;
    KeyCode keyCode;
};

// Filled in this order; a later row for the same key replaces the earlier
// one, so the menu key ends up as KEY_NONE.
const KeyRow kKeyTable[] = {
    { GLFW_KEY_UNKNOWN, KeyCode::KEY_NONE },
    { GLFW_KEY_SPACE, KeyCode::KEY_SPACE },
    { GLFW_KEY_APOSTROPHE, KeyCode::KEY_APOSTROPHE },
    { GLFW_KEY_COMMA, KeyCode::KEY_COMMA },
    { GLFW_KEY_MINUS, KeyCode::KEY_MINUS },
    { GLFW_KEY_PERIOD, KeyCode::KEY_PERIOD },
    { GLFW_KEY_SLASH, KeyCode::KEY_SLASH },
    { GLFW_KEY_0, KeyCode::KEY_0 },
    { GLFW_KEY_1, KeyCode::KEY_1 },
    { GLFW_KEY_2, KeyCode::KEY_2 },
    { GLFW_KEY_3, KeyCode::KEY_3 },
    { GLFW_KEY_4, KeyCode::KEY_4 },
    { GLFW_KEY_5, KeyCode::KEY_5 },
    { GLFW_KEY_6, KeyCode::KEY_6 },
    { GLFW_KEY_7, KeyCode::KEY_7 },
    { GLFW_KEY_8, KeyCode::KEY_8 },
    { GLFW_KEY_9, KeyCode::KEY_9 },
    { GLFW_KEY_SEMICOLON, KeyCode::KEY_SEMICOLON },
    { GLFW_KEY_EQUAL, KeyCode::KEY_EQUAL },
    { GLFW_KEY_A, KeyCode::KEY_A },
    { GLFW_KEY_B, KeyCode::KEY_B },
    { GLFW_KEY_C, KeyCode::KEY_C },
    { GLFW_KEY_D, KeyCode::KEY_D },
    { GLFW_KEY_E, KeyCode::KEY_E },
    { GLFW_KEY_F, KeyCode::KEY_F },
    { GLFW_KEY_G, KeyCode::KEY_G },
    { GLFW_KEY_H, KeyCode::KEY_H },
    { GLFW_KEY_I, KeyCode::KEY_I },
    { GLFW_KEY_J, KeyCode::KEY_J },
    { GLFW_KEY_K, KeyCode::KEY_K },
    { GLFW_KEY_L, KeyCode::KEY_L },
    { GLFW_KEY_M, KeyCode::KEY_M },
    { GLFW_KEY_N, KeyCode::KEY_N },
    { GLFW_KEY_O, KeyCode::KEY_O },
    { GLFW_KEY_P, KeyCode::KEY_P },
    { GLFW_KEY_Q, KeyCode::KEY_Q },
    { GLFW_KEY_R, KeyCode::KEY_R },
    { GLFW_KEY_S, KeyCode::KEY_S },
    { GLFW_KEY_T, KeyCode::KEY_T },
    { GLFW_KEY_U, KeyCode::KEY_U },
    { GLFW_KEY_V, KeyCode::KEY_V },
    { GLFW_KEY_W, KeyCode::KEY_W },
    { GLFW_KEY_X, KeyCode::KEY_X },
    { GLFW_KEY_Y, KeyCode::KEY_Y },
    { GLFW_KEY_Z, KeyCode::KEY_Z },
    { GLFW_KEY_LEFT_BRACKET, KeyCode::KEY_LEFT_BRACKET },
    { GLFW_KEY_BACKSLASH, KeyCode::KEY_BACK_SLASH },
    { GLFW_KEY_RIGHT_BRACKET, KeyCode::KEY_RIGHT_BRACKET },
    { GLFW_KEY_GRAVE_ACCENT, KeyCode::KEY_GRAVE },
    { GLFW_KEY_WORLD_1, KeyCode::KEY_GRAVE },
    { GLFW_KEY_WORLD_2, KeyCode::KEY_NONE },
    { GLFW_KEY_ESCAPE, KeyCode::KEY_ESCAPE },
    { GLFW_KEY_ENTER, KeyCode::KEY_KP_ENTER },
    { GLFW_KEY_TAB, KeyCode::KEY_TAB },
    { GLFW_KEY_BACKSPACE, KeyCode::KEY_BACKSPACE },
    { GLFW_KEY_INSERT, KeyCode::KEY_INSERT },
    { GLFW_KEY_DELETE, KeyCode::KEY_DELETE },
    { GLFW_KEY_RIGHT, KeyCode::KEY_RIGHT_ARROW },
    { GLFW_KEY_LEFT, KeyCode::KEY_LEFT_ARROW },
    { GLFW_KEY_DOWN, KeyCode::KEY_DOWN_ARROW },
    { GLFW_KEY_UP, KeyCode::KEY_UP_ARROW },
    { GLFW_KEY_PAGE_UP, KeyCode::KEY_PG_UP },
    { GLFW_KEY_PAGE_DOWN, KeyCode::KEY_PG_DOWN },
    { GLFW_KEY_HOME, KeyCode::KEY_HOME },
    { GLFW_KEY_END, KeyCode::KEY_END },
    { GLFW_KEY_CAPS_LOCK, KeyCode::KEY_CAPS_LOCK },
    { GLFW_KEY_SCROLL_LOCK, KeyCode::KEY_SCROLL_LOCK },
    { GLFW_KEY_NUM_LOCK, KeyCode::KEY_NUM_LOCK },
    { GLFW_KEY_PRINT_SCREEN, KeyCode::KEY_PRINT },
    { GLFW_KEY_PAUSE, KeyCode::KEY_PAUSE },
    { GLFW_KEY_F1, KeyCode::KEY_F1 },
    { GLFW_KEY_F2, KeyCode::KEY_F2 },
    { GLFW_KEY_F3, KeyCode::KEY_F3 },
    { GLFW_KEY_F4, KeyCode::KEY_F4 },
    { GLFW_KEY_F5, KeyCode::KEY_F5 },
    { GLFW_KEY_F6, KeyCode::KEY_F6 },
    { GLFW_KEY_F7, KeyCode::KEY_F7 },
    { GLFW_KEY_F8, KeyCode::KEY_F8 },
    { GLFW_KEY_F9, KeyCode::KEY_F9 },
    { GLFW_KEY_F10, KeyCode::KEY_F10 },
    { GLFW_KEY_F11, KeyCode::KEY_F11 },
    { GLFW_KEY_F12, KeyCode::KEY_F12 },
    { GLFW_KEY_F13, KeyCode::KEY_NONE },
    { GLFW_KEY_F14, KeyCode::KEY_NONE },
    { GLFW_KEY_F15, KeyCode::KEY_NONE },
    { GLFW_KEY_F16, KeyCode::KEY_NONE },
    { GLFW_KEY_F17, KeyCode::KEY_NONE },
    { GLFW_KEY_F18, KeyCode::KEY_NONE },
    { GLFW_KEY_F19, KeyCode::KEY_NONE },
    { GLFW_KEY_F20, KeyCode::KEY_NONE },
    { GLFW_KEY_F21, KeyCode::KEY_NONE },
    { GLFW_KEY_F22, KeyCode::KEY_NONE },
    { GLFW_KEY_F23, KeyCode::KEY_NONE },
    { GLFW_KEY_F24, KeyCode::KEY_NONE },
    { GLFW_KEY_F25, KeyCode::KEY_NONE },
    { GLFW_KEY_KP_0, KeyCode::KEY_0 },
    { GLFW_KEY_KP_1, KeyCode::KEY_1 },
    { GLFW_KEY_KP_2, KeyCode::KEY_2 },
    { GLFW_KEY_KP_3, KeyCode::KEY_3 },
    { GLFW_KEY_KP_4, KeyCode::KEY_4 },
    { GLFW_KEY_KP_5, KeyCode::KEY_5 },
    { GLFW_KEY_KP_6, KeyCode::KEY_6 },
    { GLFW_KEY_KP_7, KeyCode::KEY_7 },
    { GLFW_KEY_KP_8, KeyCode::KEY_8 },
    { GLFW_KEY_KP_9, KeyCode::KEY_9 },
    { GLFW_KEY_KP_DECIMAL, KeyCode::KEY_PERIOD },
    { GLFW_KEY_KP_DIVIDE, KeyCode::KEY_KP_DIVIDE },
    { GLFW_KEY_KP_MULTIPLY, KeyCode::KEY_KP_MULTIPLY },
    { GLFW_KEY_KP_SUBTRACT, KeyCode::KEY_KP_MINUS },
    { GLFW_KEY_KP_ADD, KeyCode::KEY_KP_PLUS },
    { GLFW_KEY_KP_ENTER, KeyCode::KEY_KP_ENTER },
    { GLFW_KEY_KP_EQUAL, KeyCode::KEY_EQUAL },
    { GLFW_KEY_LEFT_SHIFT, KeyCode::KEY_SHIFT },
    { GLFW_KEY_LEFT_CONTROL, KeyCode::KEY_CTRL },
    { GLFW_KEY_LEFT_ALT, KeyCode::KEY_ALT },
    { GLFW_KEY_LEFT_SUPER, KeyCode::KEY_SUPER },
    { GLFW_KEY_RIGHT_SHIFT, KeyCode::KEY_SHIFT },
    { GLFW_KEY_RIGHT_CONTROL, KeyCode::KEY_CTRL },
    { GLFW_KEY_RIGHT_ALT, KeyCode::KEY_ALT },
    { GLFW_KEY_RIGHT_SUPER, KeyCode::KEY_SUPER },
    { GLFW_KEY_MENU, KeyCode::KEY_MENU },
    { GLFW_KEY_MENU, KeyCode::KEY_NONE },
};
// kKeyTableRows must equal the number of rows, so adding or removing a row without changing it
// fails to compile.
static_assert(std::size(kKeyTable) == GLViewImpl::kKeyTableRows);

// Shared by all views and refilled by each constructor. keyCodeForGlfwKey adds a KEY_NONE entry
// for every key code it has not seen.
std::unordered_map<int, KeyCode> g_keyCodeMap;
// The one view that GLFW callbacks reach. The newest constructor sets it and that view's
// destructor clears it; targetOf drops callbacks for any other window.
GLViewImpl* g_callbackTarget = nullptr;

// The seventeen framebuffer entry points GLEW needs, fetched by name when the
// driver offers them only as an extension.
struct FramebufferEntry {
    const char* name;
    void** pointer;
};

// Pairs the function name as written with the address of the pointer GLEW calls through, so
// loadFramebufferEntries assigns straight into GLEW's pointers.
#define TV_FRAMEBUFFER_ENTRY(name) { #name, reinterpret_cast<void**>(&name) }
const FramebufferEntry kFramebufferEntries[] = {
    TV_FRAMEBUFFER_ENTRY(glIsRenderbuffer),
    TV_FRAMEBUFFER_ENTRY(glBindRenderbuffer),
    TV_FRAMEBUFFER_ENTRY(glDeleteRenderbuffers),
    TV_FRAMEBUFFER_ENTRY(glGenRenderbuffers),
    TV_FRAMEBUFFER_ENTRY(glRenderbufferStorage),
    TV_FRAMEBUFFER_ENTRY(glGetRenderbufferParameteriv),
    TV_FRAMEBUFFER_ENTRY(glIsFramebuffer),
    TV_FRAMEBUFFER_ENTRY(glBindFramebuffer),
    TV_FRAMEBUFFER_ENTRY(glDeleteFramebuffers),
    TV_FRAMEBUFFER_ENTRY(glGenFramebuffers),
    TV_FRAMEBUFFER_ENTRY(glCheckFramebufferStatus),
    TV_FRAMEBUFFER_ENTRY(glFramebufferTexture1D),
    TV_FRAMEBUFFER_ENTRY(glFramebufferTexture2D),
    TV_FRAMEBUFFER_ENTRY(glFramebufferTexture3D),
    TV_FRAMEBUFFER_ENTRY(glFramebufferRenderbuffer),
    TV_FRAMEBUFFER_ENTRY(glGetFramebufferAttachmentParameteriv),
    TV_FRAMEBUFFER_ENTRY(glGenerateMipmap),
};
#undef TV_FRAMEBUFFER_ENTRY

// Fetches every framebuffer entry point under its name plus `suffix`; false
// when one is missing.
bool loadFramebufferEntries(const char* suffix)
{
    // Stops at the first missing entry, and entries fetched before it stay set. With suffix "EXT",
    // glGenFramebuffers is looked up as glGenFramebuffersEXT.
    for (const FramebufferEntry& entry : kFramebufferEntries) {
        std::string name = std::string(entry.name) + suffix;
        GLFWglproc proc = glfwGetProcAddress(name.c_str());
        if (!proc) {
            logMessage("OpenGL: %s is missing", name.c_str());
            return false;
        }
        *entry.pointer = reinterpret_cast<void*>(proc);
    }
    return true;
}

void dispatchEvent(Event* event)
{
    // The handlers below build their events on the stack, so an event is only valid until this
    // call returns.
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
}

GLViewImpl* targetOf(GLFWwindow* window)
{
    // Returns null for any window other than the current target's window, for example a window
    // left behind after another view took over the callbacks.
    GLViewImpl* target = g_callbackTarget;
    return target && target->getWindow() == window ? target : nullptr;
}

// UTF-8 bytes of one code point into `out`; 0 for a surrogate or a value
// beyond U+10FFFF.
std::size_t encodeUtf8(unsigned int codePoint, char (&out)[4])
{
    // U+00E9 takes the two-byte path (C3 A9), and U+20AC takes the three-byte path (E2 82 AC).
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    // Surrogates are tested only after the two-byte case because they all lie above U+07FF.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
        return 0;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    if (codePoint <= 0x10FFFF) {
        out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 4;
    }
    return 0;
}

// The monitor a window is on: the one its frame overlaps most, else the one
// closest to it; null when GLFW knows no monitor with a video mode.
GLFWmonitor* monitorNearestTo(GLFWwindow* window)
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    glfwGetWindowPos(window, &x, &y);
    glfwGetWindowSize(window, &width, &height);
    // Coordinates are widened to long long so the overlap products and squared gaps do not
    // overflow int on large desktops.
    const long long left = x;
    const long long top = y;
    const long long right = left + width;
    const long long bottom = top + height;

    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* best = nullptr;
    long long bestOverlap = -1;
    long long bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        // Monitors without a video mode are skipped, so they are never chosen.
        if (!mode) {
            continue;
        }
        int mx = 0;
        int my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        const long long mLeft = mx;
        const long long mTop = my;
        const long long mRight = mLeft + mode->width;
        const long long mBottom = mTop + mode->height;
        const long long overlapX = std::max(0LL, std::min(right, mRight) - std::max(left, mLeft));
        const long long overlapY = std::max(0LL, std::min(bottom, mBottom) - std::max(top, mTop));
        const long long overlap = overlapX * overlapY;
        // Gap between the two rectangles on each axis (0 where they meet).
        const long long gapX = std::max({ 0LL, mLeft - right, left - mRight });
        const long long gapY = std::max({ 0LL, mTop - bottom, top - mBottom });
        const long long distance = gapX * gapX + gapY * gapY;
        // The first usable monitor is taken as the start, and a larger overlap replaces it.
        // Distance only decides among monitors with no overlap: a window 100 pixels right of a
        // monitor's edge gives distance 10000.
        if (!best || overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = monitors[i];
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

// Where the window was before it went full screen (screen coordinates).
int g_savedWindowX = 0;
int g_savedWindowY = 0;

// The frame size restored when leaving full screen, whatever size the window had before.
constexpr float kWindowedWidth = 960.0f;
constexpr float kWindowedHeight = 640.0f;

} // namespace

GLViewImpl::GLViewImpl()
{
    _padPollers[0].padIndex = 0;
    _padPollers[1].padIndex = 1;
    _viewName = "engine";

    // Each construction refills the shared map and takes over the callback target, so with two
    // views only the newest receives input.
    g_keyCodeMap.clear();
    g_keyCodeMap.reserve(8);
    // Rows that share a GLFW key overwrite each other, leaving one entry per distinct key.
    for (const KeyRow& row : kKeyTable) {
        g_keyCodeMap[row.glfwKey] = row.keyCode;
    }

    g_callbackTarget = this;
    // Started last; initWithRect checks isRunning() and fails when GLFW did not come up.
    _glfw.start();
}

GLViewImpl::~GLViewImpl()
{
    // The target is cleared only if it still points here, so destroying an older view does not cut
    // off a newer one. The window is destroyed before GLFW stops.
    if (g_callbackTarget == this) {
        g_callbackTarget = nullptr;
    }
    if (_mainWindow) {
        glfwDestroyWindow(_mainWindow);
        _mainWindow = nullptr;
    }
    _glfw.stop();
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor)
{
    // The result is autoreleased on success. When allocation or initWithRect fails the view is
    // deleted outright and null is returned.
    auto* view = new (std::nothrow) GLViewImpl();
    if (view && view->initWithRect(viewName, rect, frameZoomFactor)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor)
{
    setViewName(viewName);
    _frameZoomFactor = frameZoomFactor;
    // A GLFW that did not start, for example with no display, is reported in the log and to the
    // user, and no window is made.
    if (!_glfw.isRunning()) {
        logMessage("GLView: GLFW cannot start (%s)", _glfw.failureReason().c_str());
        MessageBox("The window system cannot be reached (is a display available?).", "Window error");
        return false;
    }

    // Set before glewInit so GLEW fetches entry points even when the driver does not list their
    // extensions.
    glewExperimental = GL_TRUE;
    // The user cannot resize the window; only setFrameSize and full-screen switching change its
    // size.
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // Clipping nodes take one stencil bit per nesting level.
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    // The window is the design rect times frameZoomFactor, so a 960 x 640 rect at 0.5 gives a 480
    // x 320 window. A null _monitor makes a windowed window.
    int width = static_cast<int>(rect.size.width * frameZoomFactor);
    int height = static_cast<int>(rect.size.height * frameZoomFactor);
    _mainWindow = glfwCreateWindow(width, height, viewName.c_str(), _monitor, nullptr);
    if (!_mainWindow) {
        const char* description = nullptr;
        glfwGetError(&description);
        logMessage("GLView: cannot create a %d x %d window (%s)", width, height,
            description ? description : "no reason given");
        MessageBox("The game window cannot be created.", "Window error");
        return false;
    }
    // The context must be current before any GL call, including the error drain and the version
    // query below.
    glfwMakeContextCurrent(_mainWindow);
    // Drains error flags left by context creation, so later glGetError checks see only their own
    // errors.
    while (glGetError() != GL_NO_ERROR) {
    }

    // Every callback first goes through targetOf, so it only acts while this view is the callback
    // target.
    glfwSetMouseButtonCallback(_mainWindow, Callbacks::onMouseButton);
    glfwSetCursorPosCallback(_mainWindow, Callbacks::onCursorPosition);
    glfwSetScrollCallback(_mainWindow, Callbacks::onScroll);
    glfwSetCharCallback(_mainWindow, Callbacks::onCharacter);
    glfwSetKeyCallback(_mainWindow, Callbacks::onKey);
    glfwSetWindowPosCallback(_mainWindow, Callbacks::onWindowPosition);
    glfwSetFramebufferSizeCallback(_mainWindow, Callbacks::onFramebufferSize);
    glfwSetWindowSizeCallback(_mainWindow, Callbacks::onWindowSize);
    glfwSetWindowFocusCallback(_mainWindow, Callbacks::onWindowFocus);

    // Applies the design size to the real window, with the high-density display and zoom handled
    // by updateFrameSize.
    setFrameSize(rect.size.width, rect.size.height);

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!isOpenGLVersionSupported(version)) {
        char message[256] = {};
        std::snprintf(message, sizeof(message),
            "OpenGL 1.5 or higher is required (your version is %s). Please upgrade the driver of your video card.",
            version ? version : "unknown");
        MessageBox(message, "OpenGL version too old");
        return false;
    }
    // Without GLEW's entry points or framebuffer objects every later GL
    // call could crash, so the window is given up.
    if (!setUpOpenGL()) {
        return false;
    }
    // Lets vertex shaders set point sizes through gl_PointSize.
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    return true;
}

bool GLViewImpl::isOpenGLVersionSupported(const char* version)
{
    // A null string, as when glGetString returns nothing, fails. Otherwise the number utils::atof
    // reads from the string is compared with 1.5.
    return version && utils::atof(version) >= 1.5;
}

bool GLViewImpl::setUpOpenGL()
{
    GLenum result = glewInit();
    // A GLEW built for GLX reports a missing GLX display under Wayland or EGL
    // after it has loaded the GL entry points; the context is usable.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY) {
        const char* text = reinterpret_cast<const char*>(glewGetErrorString(result));
        logMessage("OpenGL: GLEW failed (%u: %s)", result, text);
        MessageBox(text, "OpenGL error");
        return false;
    }

    // These checks only log; the view goes on without GLSL or OpenGL 2.0.
    if (GLEW_ARB_vertex_shader && GLEW_ARB_fragment_shader) {
        logMessage("Ready for GLSL");
    } else {
        logMessage("Not totally ready :(");
    }
    if (glewIsSupported("GL_VERSION_2_0")) {
        logMessage("Ready for OpenGL 2.0");
    } else {
        logMessage("OpenGL 2.0 not supported");
    }

    // A null glGenFramebuffers after glewInit means the core entry points are absent. The
    // extension list then decides the names: the ARB extension uses the core names, the EXT one
    // names ending in EXT.
    if (!glGenFramebuffers) {
        logMessage("OpenGL: glGenFramebuffers is nullptr, try to detect an extension");
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        std::string list = extensions ? extensions : "";
        bool loaded = false;
        // A substring match tried in this order, so the ARB names win when both extensions are
        // listed.
        if (list.find("ARB_framebuffer_object") != std::string::npos) {
            logMessage("OpenGL: ARB_framebuffer_object is supported");
            loaded = loadFramebufferEntries("");
        } else if (list.find("EXT_framebuffer_object") != std::string::npos) {
            logMessage("OpenGL: EXT_framebuffer_object is supported");
            loaded = loadFramebufferEntries("EXT");
        } else {
            logMessage("OpenGL: No framebuffers extension is supported");
        }
        if (!loaded) {
            MessageBox("No OpenGL framebuffer support. Please upgrade the driver of your video card.", "OpenGL error");
            return false;
        }
    }

    // One vertical retrace per swap.
    glfwSwapInterval(1);
    return true;
}

void GLViewImpl::end()
{
    // Marks and destroys the window, then drops the reference the director holds. The view may be
    // gone after release(), so it must not be used after end().
    if (_mainWindow) {
        glfwSetWindowShouldClose(_mainWindow, GLFW_TRUE);
        glfwDestroyWindow(_mainWindow);
        _mainWindow = nullptr;
    }
    release();
}

void GLViewImpl::swapBuffers()
{
    if (_mainWindow) {
        glfwSwapBuffers(_mainWindow);
    }
}

bool GLViewImpl::windowShouldClose()
{
    // True without a window, so the run loop stops after end().
    return !_mainWindow || glfwWindowShouldClose(_mainWindow);
}

void GLViewImpl::pollEvents()
{
    // The GLFW callbacks, and with them most input events, run inside glfwPollEvents; the two
    // pollers run after it.
    glfwPollEvents();
    _padPollers[0].poll();
    _padPollers[1].poll();
}

void GLViewImpl::setFrameSize(float width, float height)
{
    // Stores the new frame size in the protocol first, because updateFrameSize reads _frameSize to
    // size the real window.
    GLViewProtocol::setFrameSize(width, height);
    updateFrameSize();
}

void GLViewImpl::updateFrameSize()
{
    // Nothing happens before the window exists or while the frame has no area.
    if (!_mainWindow || _frameSize.width <= 0.0f || _frameSize.height <= 0.0f) {
        return;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetWindowSize(_mainWindow, &windowWidth, &windowHeight);
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    glfwGetFramebufferSize(_mainWindow, &framebufferWidth, &framebufferHeight);

    // A framebuffer exactly twice the window size means a high-density display. With retina
    // disabled the factor becomes 2, and a 960 x 640 frame at zoom 1 gets a 960 x 640 window over
    // a 1920 x 1280 framebuffer. With retina enabled the factor is 1 and the window is half that
    // size.
    if (framebufferWidth == windowWidth * 2 && framebufferHeight == windowHeight * 2) {
        _retinaFactor = _isRetinaEnabled ? 1 : 2;
        glfwSetWindowSize(_mainWindow,
            static_cast<int>(_frameSize.width / 2.0f * static_cast<float>(_retinaFactor) * _frameZoomFactor),
            static_cast<int>(_frameSize.height / 2.0f * static_cast<float>(_retinaFactor) * _frameZoomFactor));
        _isInRetinaMonitor = true;
    } else {
        // On an ordinary display the window is factor x frame x zoom, and the factor returns to 1
        // when leaving a high-density display.
        if (_isInRetinaMonitor) {
            _retinaFactor = 1;
        }
        glfwSetWindowSize(_mainWindow,
            static_cast<int>(static_cast<float>(_retinaFactor) * _frameSize.width * _frameZoomFactor),
            static_cast<int>(static_cast<float>(_retinaFactor) * _frameSize.height * _frameZoomFactor));
        _isInRetinaMonitor = false;
    }
}

void GLViewImpl::setViewPortInPoints(float x, float y, float w, float h)
{
    // The scale passed to pointsToPixels is the retina factor times zoom, the same ratio
    // updateFrameSize sets up between frame and framebuffer.
    const auto box = pointsToPixels(x, y, w, h, static_cast<float>(_retinaFactor) * _frameZoomFactor);
    glViewport(box[0], box[1], box[2], box[3]);
}

void GLViewImpl::setScissorInPoints(float x, float y, float w, float h)
{
    // Uses the same scale as the viewport, so scissor and viewport share one pixel space.
    const auto box = pointsToPixels(x, y, w, h, static_cast<float>(_retinaFactor) * _frameZoomFactor);
    glScissor(box[0], box[1], box[2], box[3]);
}

// Goes full screen as a borderless window moved over a monitor and sized to its video mode. No
// GLFW monitor is attached, so the window stays in windowed mode. Leaving restores the
// decorations, the fixed 960 x 640 frame and the saved position.
void GLViewImpl::toggleFullscreen()
{
    if (!_mainWindow) {
        return;
    }
    _isFullscreen = !_isFullscreen;
    if (_isFullscreen) {
        if (!_monitor) {
            // The primary monitor is the fallback when the window's own monitor cannot be found.
            _monitor = glfwGetPrimaryMonitor();
        }
        glfwGetWindowPos(_mainWindow, &g_savedWindowX, &g_savedWindowY);
        glfwSetWindowAttrib(_mainWindow, GLFW_DECORATED, GLFW_FALSE);
        // The window covers the monitor it is on, which need not be the primary one.
        GLFWmonitor* target = monitorNearestTo(_mainWindow);
        if (!target) {
            target = _monitor;
        }
        const GLFWvidmode* mode = target ? glfwGetVideoMode(target) : nullptr;
        // Without a video mode every change made so far is undone, so the window looks as before.
        if (!mode) {
            logMessage("GLView: no monitor to cover; staying in a window");
            _isFullscreen = false;
            _monitor = nullptr;
            glfwSetWindowAttrib(_mainWindow, GLFW_DECORATED, GLFW_TRUE);
            return;
        }
        int monitorX = 0;
        int monitorY = 0;
        glfwGetMonitorPos(target, &monitorX, &monitorY);
        // setFrameSize resizes the window to the mode through updateFrameSize, and the window is
        // then moved to the monitor's origin.
        setFrameSize(static_cast<float>(mode->width), static_cast<float>(mode->height));
        glfwSetWindowPos(_mainWindow, monitorX, monitorY);
    } else {
        _monitor = nullptr;
        glfwSetWindowAttrib(_mainWindow, GLFW_DECORATED, GLFW_TRUE);
        setFrameSize(kWindowedWidth, kWindowedHeight);
        // The saved position lives in file globals, so it is the one from the last switch to full
        // screen.
        glfwSetWindowPos(_mainWindow, g_savedWindowX, g_savedWindowY);
    }
}

void GLViewImpl::setCursorHidden(bool hidden)
{
    if (_mainWindow) {
        glfwSetInputMode(_mainWindow, GLFW_CURSOR, hidden ? GLFW_CURSOR_HIDDEN : GLFW_CURSOR_NORMAL);
    }
}

EventKeyboard::KeyCode GLViewImpl::keyCodeForGlfwKey(int glfwKey)
{
    // Unknown codes are stored as KEY_NONE, so the map gains one entry per new unknown key and
    // later lookups find it at once.
    auto found = g_keyCodeMap.find(glfwKey);
    if (found == g_keyCodeMap.end()) {
        found = g_keyCodeMap.emplace(glfwKey, KeyCode::KEY_NONE).first;
    }
    return found->second;
}

Vec2 GLViewImpl::cursorInPoints() const
{
    // x is measured from the viewport's left edge and y is flipped to grow upward from the
    // viewport bottom, then both are divided by the scale. With the viewport at (40, 0), 880 high,
    // scale 2 and the cursor at (240, 80), this gives (100, 400).
    return Vec2((_mouseX - _viewPortRect.origin.x) / _scaleX,
        (_viewPortRect.origin.y + _viewPortRect.size.height - _mouseY) / _scaleY);
}

void GLViewImpl::handleMouseButton(int button, int action)
{
    const intptr_t touchId = 0;
    // Only the left button acts as touch 0. Any left press sets _captured, but a touch begins only
    // inside the viewport, or anywhere while the viewport is still zero. A release ends the touch
    // only while captured.
    if (button == GLFW_MOUSE_BUTTON_LEFT) {
        if (action == GLFW_PRESS) {
            _captured = true;
            if (_viewPortRect.equals(Rect::ZERO) || _viewPortRect.containsPoint(Vec2(_mouseX, _mouseY))) {
                handleTouchesBegin(1, &touchId, &_mouseX, &_mouseY);
            }
        } else if (action == GLFW_RELEASE && _captured) {
            _captured = false;
            handleTouchesEnd(1, &touchId, &_mouseX, &_mouseY);
        }
    }

    Vec2 cursor = cursorInPoints();
    // Every press or release of any button also sends a mouse event at the cursor in points.
    if (action == GLFW_PRESS || action == GLFW_RELEASE) {
        EventMouse event(action == GLFW_PRESS ? EventMouse::MouseEventType::MOUSE_DOWN
                                              : EventMouse::MouseEventType::MOUSE_UP);
        event.setCursorPosition(cursor.x, cursor.y);
        event.setMouseButton(button);
        dispatchEvent(&event);
    }
}

void GLViewImpl::handleCursorPosition(double x, double y)
{
    // GLFW reports window coordinates, and dividing by zoom gives frame coordinates. On a
    // high-density display with retina enabled (factor 1) they are doubled to framebuffer pixels.
    _mouseX = static_cast<float>(x) / _frameZoomFactor;
    _mouseY = static_cast<float>(y) / _frameZoomFactor;
    if (_isInRetinaMonitor && _retinaFactor == 1) {
        _mouseX *= 2.0f;
        _mouseY *= 2.0f;
    }
    // While the left button is captured, each move is also a touch move.
    if (_captured) {
        const intptr_t touchId = 0;
        handleTouchesMove(1, &touchId, &_mouseX, &_mouseY);
    }

    Vec2 cursor = cursorInPoints();
    EventMouse event(EventMouse::MouseEventType::MOUSE_MOVE);
    event.setCursorPosition(cursor.x, cursor.y);
    // Reports the lowest of the first three buttons that is held, or -1 when none is; other
    // buttons are not reported on moves.
    int held = -1;
    for (int button = GLFW_MOUSE_BUTTON_1; button <= GLFW_MOUSE_BUTTON_3; ++button) {
        if (glfwGetMouseButton(_mainWindow, button) == GLFW_PRESS) {
            held = button;
            break;
        }
    }
    event.setMouseButton(held);
    dispatchEvent(&event);
}

void GLViewImpl::handleScroll(double x, double y)
{
    EventMouse event(EventMouse::MouseEventType::MOUSE_SCROLL);
    // The vertical scroll is negated. The position is the stored cursor with y flipped against the
    // viewport height, not converted by cursorInPoints.
    event.setScrollData(static_cast<float>(x), -static_cast<float>(y));
    event.setCursorPosition(_mouseX, _viewPortRect.size.height - _mouseY);
    dispatchEvent(&event);
}

void GLViewImpl::handleKey(int key, int action)
{
    // Key repeats are dropped, so a held key gives one press event and one release event.
    if (action == GLFW_REPEAT) {
        return;
    }
    EventKeyboard event(keyCodeForGlfwKey(key), action == GLFW_PRESS);
    dispatchEvent(&event);
}

void GLViewImpl::handleWindowSize()
{
    // Nothing is recomputed until a resolution policy is set; then the design layout is updated
    // before the director's viewport.
    if (_resolutionPolicy != ResolutionPolicy::UNKNOWN) {
        updateDesignResolutionSize();
        Director::getInstance()->setViewport();
    }
}

void GLViewImpl::handleFramebufferSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // Compares the expected framebuffer size (frame x factor) with the new one. Ratio 0.5 means
    // the window moved to a high-density display: the factor follows the retina setting and the
    // window is resized to keep the frame. Ratio 2 means it moved back, so the factor becomes 1
    // and the window frame x zoom. Other ratios change nothing.
    float factor = static_cast<float>(_retinaFactor) * _frameZoomFactor;
    float fw = _frameSize.width / static_cast<float>(width) * factor;
    float fh = _frameSize.height / static_cast<float>(height) * factor;
    // The ratio has to be 0.5 to within FLT_EPSILON, as with a 960-point frame at factor 1 and a
    // 1920-pixel framebuffer.
    if (std::fabs(fw - 0.5f) < FLT_EPSILON && std::fabs(fh - 0.5f) < FLT_EPSILON) {
        _isInRetinaMonitor = true;
        _retinaFactor = _isRetinaEnabled ? 1 : 2;
        factor = static_cast<float>(_retinaFactor) * _frameZoomFactor;
        glfwSetWindowSize(_mainWindow, static_cast<int>(_frameSize.width * 0.5f * factor),
            static_cast<int>(_frameSize.height * 0.5f * factor));
    } else if (std::fabs(fw - 2.0f) < FLT_EPSILON && std::fabs(fh - 2.0f) < FLT_EPSILON) {
        _isInRetinaMonitor = false;
        _retinaFactor = 1;
        glfwSetWindowSize(_mainWindow, static_cast<int>(_frameSize.width * _frameZoomFactor),
            static_cast<int>(_frameSize.height * _frameZoomFactor));
    }
}

void GLViewImpl::handleWindowFocus(bool focused)
{
    // Focus changes become the application's foreground and background notifications, and are
    // ignored without an Application instance.
    Application* application = Application::getInstance();
    if (!application) {
        return;
    }
    if (focused) {
        application->applicationWillEnterForeground();
    } else {
        application->applicationDidEnterBackground();
    }
}

void GLViewImpl::Callbacks::onMouseButton(GLFWwindow* window, int button, int action, int)
{
    if (GLViewImpl* view = targetOf(window)) {
        view->handleMouseButton(button, action);
    }
}

void GLViewImpl::Callbacks::onCursorPosition(GLFWwindow* window, double x, double y)
{
    if (GLViewImpl* view = targetOf(window)) {
        view->handleCursorPosition(x, y);
    }
}

void GLViewImpl::Callbacks::onScroll(GLFWwindow* window, double x, double y)
{
    if (GLViewImpl* view = targetOf(window)) {
        view->handleScroll(x, y);
    }
}

// The receiver gets the character as UTF-8 text; without one it ends here.
void GLViewImpl::Callbacks::onCharacter(GLFWwindow* window, unsigned int character)
{
    if (!targetOf(window)) {
        return;
    }
    char utf8[4] = {};
    // A surrogate or out-of-range value gives length 0, and that empty text is still dispatched.
    const std::size_t length = encodeUtf8(character, utf8);
    // Goes straight to the IME dispatcher, with no handler method on the view.
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(utf8, length);
}

void GLViewImpl::Callbacks::onKey(GLFWwindow* window, int key, int, int action, int)
{
    if (GLViewImpl* view = targetOf(window)) {
        view->handleKey(key, action);
    }
}

void GLViewImpl::Callbacks::onWindowPosition(GLFWwindow* window, int, int)
{
    // Moving the window only recomputes the director's viewport.
    if (targetOf(window)) {
        Director::getInstance()->setViewport();
    }
}

void GLViewImpl::Callbacks::onFramebufferSize(GLFWwindow* window, int width, int height)
{
    if (GLViewImpl* view = targetOf(window)) {
        view->handleFramebufferSize(width, height);
    }
}

void GLViewImpl::Callbacks::onWindowSize(GLFWwindow* window, int, int)
{
    // The reported size is not passed on; handleWindowSize takes no sizes.
    if (GLViewImpl* view = targetOf(window)) {
        view->handleWindowSize();
    }
}

void GLViewImpl::Callbacks::onWindowFocus(GLFWwindow* window, int focused)
{
    if (GLViewImpl* view = targetOf(window)) {
        // Only GLFW_TRUE counts as gaining focus.
        view->handleWindowFocus(focused == GLFW_TRUE);
    }
}

} // namespace engine
