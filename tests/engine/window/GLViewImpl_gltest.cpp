/*
 * Drives a real GLViewImpl window through its static GLFW callbacks and checks what reaches the
 * engine's listeners. The fixture installs a fake XInput source, opens a 960 x 640 view, hands it
 * to the director with a SHOW_ALL 960 x 640 design size, and registers keyboard, mouse,
 * all-at-once touch and joystick listeners. Each listener appends one text line per event to
 * `log`, so every test compares the exact order and values of what was dispatched. Window
 * coordinates become design points through the 1138-point stage viewport, whose x origin is -89.
 * TearDown must end the director and run one main-loop pass before releasing the view, then make
 * the shared test context current again.
 */
#include "engine/window/Application.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerJoystick.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventMouse.h"
#include "engine/window/GLViewImpl.h"
#include "engine/events/IMEDispatcher.h"
#include "engine/events/Touch.h"
#include "platform/FakeXInputSource.h"
#include "tests/support/GLTestEnvironment.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::EventKeyboard;
using engine::GLViewImpl;
using Callbacks = engine::GLViewImpl::Callbacks;
using KeyCode = engine::EventKeyboard::KeyCode;

namespace {

// Records the focus operations the window calls.
class FocusRecorder : public engine::Application {
public:
    // Launching always succeeds; the two focus hooks write through `log`, which must be set before
    // any focus callback reaches them.
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { log->push_back("background"); }
    void applicationWillEnterForeground() override { log->push_back("foreground"); }

    // Points at the fixture's log; SetUp wires it before the view is created.
    std::vector<std::string>* log = nullptr;
};

std::string point(float x, float y)
{
    return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
}

// A real 960 x 640 window handed to the director, with listeners that write
// every event they receive into `log`.
class GLViewImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake pad source goes in before the view is made, so pad polling through the view
        // reads the fake's gamepads.
        platform::setXInputSource(&pads);
        application.log = &log;
        view = GLViewImpl::createWithRect("Tovsholt", engine::Rect(0, 0, 960, 640), 1.0f);
        ASSERT_NE(view, nullptr);
        // The fixture's own reference; TearDown drops it only after the director has dropped its
        // own.
        view->retain();
        director = engine::Director::getInstance();
        director->setOpenGLView(view);
        // SHOW_ALL on an equal frame still widens the design size to the 1138 x 640 stage, giving
        // viewport x = (960 - 1138) / 2 = -89.
        view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
        addListeners();
    }

    void TearDown() override
    {
        if (view) {
            // The purge ends the view (dropping the director's reference).
            director->end();
            // One main-loop pass carries out the purge that end() asked for, so the director has
            // let go of the view before the fixture's release below.
            director->mainLoop();
            view->release();
        }
        platform::setXInputSource(nullptr);
        // The view's window context was current (one test checks this), so the shared test
        // window's context is made current again for the tests that follow.
        glfwMakeContextCurrent(tvtest::glWindow());
    }

    // All four listeners sit at fixed priority 1 on the director's dispatcher and append to the
    // same log, so tests see one interleaved stream in dispatch order.
    void addListeners()
    {
        engine::EventDispatcher* dispatcher = director->getEventDispatcher();
        auto* keys = engine::EventListenerKeyboard::create();
        // Lines are "K<code>+" or "K<code>-" with the engine's numeric KeyCode, so a key mapped to
        // KEY_NONE shows as K0.
        keys->onKeyPressed = [this](KeyCode code, engine::Event*) { log.push_back("K" + std::to_string(int(code)) + "+"); };
        keys->onKeyReleased = [this](KeyCode code, engine::Event*) { log.push_back("K" + std::to_string(int(code)) + "-"); };
        dispatcher->addEventListenerWithFixedPriority(keys, 1);

        auto* mouse = engine::EventListenerMouse::create();
        // Builds a named mouse handler; each line carries the cursor in design points and the
        // button, which reads -1 for a plain cursor move.
        auto record = [this](const char* name) {
            return [this, name](engine::Event* event) {
                auto* m = static_cast<engine::EventMouse*>(event);
                log.push_back(std::string(name) + " " + point(m->getCursorX(), m->getCursorY()) + " b"
                    + std::to_string(m->getMouseButton()));
            };
        };
        mouse->onMouseDown = record("down");
        mouse->onMouseUp = record("up");
        mouse->onMouseMove = record("move");
        // Scroll lines carry the scroll amounts and the cursor, all truncated to ints.
        mouse->onMouseScroll = [this](engine::Event* event) {
            auto* m = static_cast<engine::EventMouse*>(event);
            log.push_back("scroll " + point(m->getScrollX(), m->getScrollY()) + " at "
                + point(m->getCursorX(), m->getCursorY()));
        };
        dispatcher->addEventListenerWithFixedPriority(mouse, 1);

        auto* touches = engine::EventListenerTouchAllAtOnce::create();
        auto recordTouches = [this](const char* name) {
            // One line per touch in the batch, with its slot id and its location in view
            // coordinates, where y grows downward.
            return [this, name](const std::vector<engine::Touch*>& list, engine::Event*) {
                for (engine::Touch* touch : list) {
                    log.push_back(std::string(name) + " " + std::to_string(touch->getId()) + "@"
                        + point(touch->getLocationInView().x, touch->getLocationInView().y));
                }
            };
        };
        touches->onTouchesBegan = recordTouches("began");
        touches->onTouchesMoved = recordTouches("moved");
        touches->onTouchesEnded = recordTouches("ended");
        dispatcher->addEventListenerWithFixedPriority(touches, 1);

        auto* joystick = engine::EventListenerJoystick::create();
        joystick->onButtonPressed = [this](int button, int pad, engine::Event*) {
            log.push_back("pad" + std::to_string(pad) + " b" + std::to_string(button) + "+");
        };
        // Axis lines name only the axis index; the value is not logged.
        joystick->onAxis = [this](const engine::EventJoystick::Axe& axe, int pad, engine::Event*) {
            log.push_back("pad" + std::to_string(pad) + " a" + std::to_string(axe.axis));
        };
        dispatcher->addEventListenerWithFixedPriority(joystick, 1);
    }

    FocusRecorder application;
    platform::FakeXInputSource pads;
    // Kept alive by the retain in SetUp; stays null if creation failed, which TearDown checks
    // before ending anything.
    GLViewImpl* view = nullptr;
    engine::Director* director = nullptr;
    std::vector<std::string> log;
};

} // namespace

TEST_F(GLViewImplTest, OpensTheWindowWithTheStageLayout)
{
    GLFWwindow* window = view->getWindow();
    ASSERT_NE(window, nullptr);
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 640);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_RESIZABLE), GLFW_FALSE);
    EXPECT_EQ(glfwGetCurrentContext(), window);
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_FALSE(view->windowShouldClose());
    EXPECT_EQ(view->getViewName(), "Tovsholt");
    // The 1138-point stage is centred on the 960-pixel frame at scale 1, so 89 points are hidden
    // on each side and the director's window size is the stage.
    EXPECT_TRUE(view->getViewPortRect().equals(engine::Rect(-89, 0, 1138, 640)));
    EXPECT_TRUE(director->getWinSize().equals(engine::Size(1138, 640)));

    // Points map through the viewport; the zoom factor is 1.
    view->setViewPortInPoints(0, 0, 1138, 640);
    // The GL viewport reads back the stage rectangle shifted by the -89 origin, unscaled because
    // both scales are 1.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], -89);
    EXPECT_EQ(viewport[2], 1138);
    EXPECT_EQ(viewport[3], 640);
}

TEST_F(GLViewImplTest, KeysGiveOnePressAndOneReleaseWithoutRepeats)
{
    GLFWwindow* window = view->getWindow();
    // The callbacks are static and are called directly with the view's window, as GLFW would call
    // them.
    Callbacks::onKey(window, GLFW_KEY_A, 0, GLFW_PRESS, 0);
    // Repeats add nothing: only the press and the release of A are logged.
    Callbacks::onKey(window, GLFW_KEY_A, 0, GLFW_REPEAT, 0);
    Callbacks::onKey(window, GLFW_KEY_A, 0, GLFW_REPEAT, 0);
    Callbacks::onKey(window, GLFW_KEY_A, 0, GLFW_RELEASE, 0);
    // A key with no mapping is still dispatched, as KEY_NONE (K0), and keypad 5 arrives as
    // main-row 5 (K78).
    Callbacks::onKey(window, GLFW_KEY_MENU, 0, GLFW_PRESS, 0);
    Callbacks::onKey(window, GLFW_KEY_KP_5, 0, GLFW_PRESS, 0);
    EXPECT_EQ(log, (std::vector<std::string> { "K121+", "K121-", "K0+", "K78+" }));
}

TEST_F(GLViewImplTest, KeyTableMapsGlfwKeys)
{
    struct Case {
        int glfwKey;
        KeyCode code;
    };
    // Keypad keys fold onto main-row keys, both Enter keys give KEY_KP_ENTER, and UNKNOWN, F13 and
    // above, MENU and out-of-range values such as 999 give KEY_NONE.
    const Case cases[] = {
        { GLFW_KEY_UNKNOWN, KeyCode::KEY_NONE },
        { GLFW_KEY_SPACE, KeyCode::KEY_SPACE },
        { GLFW_KEY_5, KeyCode::KEY_5 },
        { GLFW_KEY_KP_5, KeyCode::KEY_5 },
        { GLFW_KEY_Z, KeyCode::KEY_Z },
        { GLFW_KEY_WORLD_1, KeyCode::KEY_GRAVE },
        { GLFW_KEY_ENTER, KeyCode::KEY_KP_ENTER },
        { GLFW_KEY_KP_ENTER, KeyCode::KEY_KP_ENTER },
        { GLFW_KEY_ESCAPE, KeyCode::KEY_ESCAPE },
        { GLFW_KEY_BACKSPACE, KeyCode::KEY_BACKSPACE },
        { GLFW_KEY_RIGHT, KeyCode::KEY_RIGHT_ARROW },
        { GLFW_KEY_LEFT, KeyCode::KEY_LEFT_ARROW },
        { GLFW_KEY_DOWN, KeyCode::KEY_DOWN_ARROW },
        { GLFW_KEY_UP, KeyCode::KEY_UP_ARROW },
        { GLFW_KEY_PAGE_DOWN, KeyCode::KEY_PG_DOWN },
        { GLFW_KEY_PAUSE, KeyCode::KEY_PAUSE },
        { GLFW_KEY_F12, KeyCode::KEY_F12 },
        { GLFW_KEY_F13, KeyCode::KEY_NONE },
        { GLFW_KEY_F25, KeyCode::KEY_NONE },
        { GLFW_KEY_KP_DECIMAL, KeyCode::KEY_PERIOD },
        { GLFW_KEY_KP_EQUAL, KeyCode::KEY_EQUAL },
        { GLFW_KEY_RIGHT_SHIFT, KeyCode::KEY_SHIFT },
        { GLFW_KEY_LEFT_SUPER, KeyCode::KEY_SUPER },
        { GLFW_KEY_MENU, KeyCode::KEY_NONE },
        { 999, KeyCode::KEY_NONE },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GLViewImpl::keyCodeForGlfwKey(c.glfwKey), c.code) << "GLFW key " << c.glfwKey;
    }
}

TEST_F(GLViewImplTest, LeftButtonInsideTheViewportEmulatesATouch)
{
    GLFWwindow* window = view->getWindow();
    // Worked example: window (100, 50) is design x 100 + 89 = 189; touches keep y = 50 from the
    // top, while mouse events flip it to 640 - 50 = 590.
    Callbacks::onCursorPosition(window, 100, 50);
    // With the left button down, each step sends the touch event before the matching mouse event,
    // as the expected log shows; the earlier cursor move with no button reports button -1.
    Callbacks::onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    Callbacks::onCursorPosition(window, 120, 60);
    Callbacks::onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    // Design points: x shifted by the 89-point side band, y up from the bottom.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "move 189,590 b-1",
            "began 0@189,50",
            "down 189,590 b0",
            "moved 0@209,60",
            "move 209,580 b-1",
            "ended 0@209,60",
            "up 209,580 b0",
        }));
    // The release freed the emulated touch's slot in the shared table.
    EXPECT_EQ(engine::GLViewProtocol::getActiveTouchCount(), 0);
}

TEST_F(GLViewImplTest, OnlyALeftPressInsideTheViewportBeginsATouch)
{
    GLFWwindow* window = view->getWindow();
    // Below the window (cursors are reported there while dragging).
    Callbacks::onCursorPosition(window, 500, 700);
    Callbacks::onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    Callbacks::onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    Callbacks::onCursorPosition(window, 500, 300);
    // A right press inside gives mouse events with button 1 but never a touch.
    Callbacks::onMouseButton(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    Callbacks::onMouseButton(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("began"), std::string::npos) << line;
        EXPECT_EQ(line.find("ended"), std::string::npos) << line;
    }
    // Three lines per cursor position: the move, the down and the up.
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(log[1], "down 589,-60 b0");
    EXPECT_EQ(log[4], "down 589,340 b1");

    // A touch begun inside still ends when released outside.
    log.clear();
    // The cursor is still at (500, 300), inside the frame, so this press begins touch 0 at design
    // (589, 300).
    Callbacks::onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    Callbacks::onCursorPosition(window, 500, 700);
    Callbacks::onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    EXPECT_EQ(log.front(), "began 0@589,300");
    // The last two lines are the touch end and then the mouse up, so the end sits second from the
    // back, carrying the outside position.
    EXPECT_EQ(log[log.size() - 2], "ended 0@589,700");
}

TEST_F(GLViewImplTest, ScrollReportsTheWindowPosition)
{
    GLFWwindow* window = view->getWindow();
    // Clearing after the cursor move leaves only the scroll line to compare.
    Callbacks::onCursorPosition(window, 100, 40);
    log.clear();
    Callbacks::onScroll(window, 2.0, 1.0);
    // Scroll y is negated (1 becomes -1), and the cursor is given as window x 100, not design x
    // 189, with y flipped to 640 - 40 = 600.
    EXPECT_EQ(log, (std::vector<std::string> { "scroll 2,-1 at 100,600" }));
}

TEST_F(GLViewImplTest, TypedCharactersReachTheReceiverAsUtf8)
{
    struct Receiver : engine::IMEDelegate {
        void insertText(const char* text, std::size_t length) override { typed.append(text, length); }
        std::string typed;
    } receiver;
    // The IME dispatcher is shared, so the receiver is removed again before it goes out of scope.
    engine::IMEDispatcher::sharedDispatcher()->setReceiver(&receiver);
    GLFWwindow* window = view->getWindow();
    // 'a', e acute, euro sign, a G clef (four bytes), then a lone surrogate (dropped).
    for (unsigned int character : { 0x61u, 0xE9u, 0x20ACu, 0x1D11Eu, 0xD800u }) {
        // Each code point is encoded as UTF-8 and handed on; the lone surrogate 0xD800 adds no
        // bytes.
        Callbacks::onCharacter(window, character);
    }
    engine::IMEDispatcher::sharedDispatcher()->setReceiver(nullptr);
    EXPECT_EQ(receiver.typed, "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E");
    // Typed characters go only to the IME receiver, never to the keyboard listener.
    EXPECT_TRUE(log.empty());
}

TEST_F(GLViewImplTest, FocusLossAndGainReachTheApplication)
{
    GLFWwindow* window = view->getWindow();
    // Focus lost becomes applicationDidEnterBackground and focus gained becomes
    // applicationWillEnterForeground on the application.
    Callbacks::onWindowFocus(window, GLFW_FALSE);
    Callbacks::onWindowFocus(window, GLFW_TRUE);
    EXPECT_EQ(log, (std::vector<std::string> { "background", "foreground" }));
}

TEST_F(GLViewImplTest, PadsArePolledAfterTheWindowPadZeroFirst)
{
    platform::XInputGamepad pad0;
    pad0.buttons = platform::kXInputA;
    pad0.thumbLX = 100;
    platform::XInputGamepad pad1;
    pad1.buttons = platform::kXInputB;
    pads.setGamepad(0, pad0);
    pads.setGamepad(1, pad1);
    // One pollEvents pumps window events and then polls each pad in index order: pad 0's button,
    // then its stick axis, then pad 1.
    view->pollEvents();
    EXPECT_EQ(log, (std::vector<std::string> { "pad0 b0+", "pad0 a0", "pad1 b1+" }));
}

TEST_F(GLViewImplTest, FullScreenCoversTheMonitorAndComesBack)
{
    GLFWwindow* window = view->getWindow();
    // Events are pumped a few times so the move has been applied before the start position is read
    // back.
    glfwSetWindowPos(window, 40, 30);
    for (int i = 0; i < 5; ++i) {
        glfwPollEvents();
    }
    int startX = 0;
    int startY = 0;
    glfwGetWindowPos(window, &startX, &startY);

    const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    ASSERT_NE(mode, nullptr);
    // Fullscreen is checked against the primary monitor's current video mode.
    view->toggleFullscreen();
    for (int i = 0; i < 5; ++i) {
        view->pollEvents();
    }
    EXPECT_TRUE(view->isFullscreen());
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_DECORATED), GLFW_FALSE);
    EXPECT_TRUE(view->getFrameSize().equals(engine::Size(float(mode->width), float(mode->height))));
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    EXPECT_EQ(width, mode->width);
    EXPECT_EQ(height, mode->height);
    // The window-size callback re-applied the stage rule to the new frame.
    EXPECT_GT(view->getScaleX(), 1.0f);

    // Toggling back must restore decoration, the 960 x 640 size, the position read at the start,
    // and the -89 viewport.
    view->toggleFullscreen();
    for (int i = 0; i < 5; ++i) {
        view->pollEvents();
    }
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_DECORATED), GLFW_TRUE);
    glfwGetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 640);
    int x = 0;
    int y = 0;
    glfwGetWindowPos(window, &x, &y);
    EXPECT_EQ(x, startX);
    EXPECT_EQ(y, startY);
    EXPECT_TRUE(view->getViewPortRect().equals(engine::Rect(-89, 0, 1138, 640)));
}

TEST_F(GLViewImplTest, CursorCanBeHiddenThroughTheDirectorsView)
{
    // Scenes reach the window as the director's GLView.
    engine::GLView* base = view;
    // A call through the base GLView pointer still changes the GLFW cursor mode of the window.
    base->setCursorHidden(true);
    EXPECT_EQ(glfwGetInputMode(view->getWindow(), GLFW_CURSOR), GLFW_CURSOR_HIDDEN);
    base->setCursorHidden(false);
    EXPECT_EQ(glfwGetInputMode(view->getWindow(), GLFW_CURSOR), GLFW_CURSOR_NORMAL);
}

TEST_F(GLViewImplTest, EndClosesTheWindowAndDropsOneReference)
{
    // Stands in for the reference the director's purge will drop in TearDown.
    view->retain();
    unsigned int before = view->getReferenceCount();
    // end() drops exactly one reference and closes the window; afterwards the context is no longer
    // reported ready.
    view->end();
    EXPECT_EQ(view->getReferenceCount(), before - 1);
    EXPECT_FALSE(view->isOpenGLReady());
    EXPECT_TRUE(view->windowShouldClose());
    // These calls after end() are expected to return, and toggling fullscreen leaves it off.
    view->swapBuffers();
    view->setCursorHidden(true);
    view->toggleFullscreen();
    EXPECT_FALSE(view->isFullscreen());
}
