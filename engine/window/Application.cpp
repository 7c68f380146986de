/*
 * Runs the application singleton's frame loop and answers locale queries. The constructor
 * registers the instance and a debugger probe. run() calls the delegate's start-up, then paces
 * Director::mainLoop by the frame clock until the window asks to close, using the interval the
 * director sets through setAnimationInterval.
 */
#include "engine/window/Application.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/window/GLView.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ScriptEngineManager.h"
#include "platform/Debugger.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/MonotonicClock.h"

#include <cstring>
#include <string>

namespace engine {

namespace {

// Set by each constructor; a destructor clears it only when it still points to that instance.
Application* g_application = nullptr;

struct LanguageEntry {
    const char* code;
    LanguageType language;
};

constexpr LanguageEntry kLanguages[] = {
    { "ar", LanguageType::ARABIC },
    { "zh", LanguageType::CHINESE },
    { "de", LanguageType::GERMAN },
    { "es", LanguageType::SPANISH },
    { "fr", LanguageType::FRENCH },
    { "hu", LanguageType::HUNGARIAN },
    { "it", LanguageType::ITALIAN },
    { "ja", LanguageType::JAPANESE },
    { "ko", LanguageType::KOREAN },
    { "nl", LanguageType::DUTCH },
    { "no", LanguageType::NORWEGIAN },
    { "nb", LanguageType::NORWEGIAN },
    { "nn", LanguageType::NORWEGIAN },
    { "pl", LanguageType::POLISH },
    { "pt", LanguageType::PORTUGUESE },
    { "ru", LanguageType::RUSSIAN },
};

} // namespace

ApplicationProtocol::~ApplicationProtocol()
{
    ScriptEngineManager::destroyInstance();
    PoolManager::destroyInstance();
}

Application::Application()
    : Application(&platform::MonotonicClock::shared())
{
}

Application::Application(platform::FrameClock* clock)
    : _clock(clock ? clock : &platform::MonotonicClock::shared())
{
    g_application = this;
    setDebuggerProbe(&platform::isDebuggerAttached);
}

Application::~Application()
{
    if (g_application == this) {
        g_application = nullptr;
    }
}

Application* Application::getInstance()
{
    return g_application;
}

int Application::run()
{
    // Taken before start-up, so a slow launch makes the first frame due at once.
    int64_t last = _clock->now();
    if (!applicationDidFinishLaunching()) {
        return 0;
    }
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) {
        logMessage("Application: start-up finished without a window; nothing to run");
        return 0;
    }
    // Retained so the view outlives a director purge during the loop.
    view->retain();
    while (!view->windowShouldClose()) {
        int64_t now = _clock->now();
        // The test is strictly greater: with an interval of 16666 ticks, a frame runs once 16667
        // ticks have passed, which is why the wait below targets one tick past the interval.
        if (now - last > _animationInterval) {
            last = now;
            Director::getInstance()->mainLoop();
            // A frame that purged the director has ended the view; polling
            // now would dispatch into a new director.
            if (view->isOpenGLReady()) {
                view->pollEvents();
            }
        } else {
            _clock->waitUntil(last + _animationInterval + 1);
        }
    }
    // When the view is still ready, the director is ended and one more mainLoop carries out its
    // purge.
    if (view->isOpenGLReady()) {
        Director* director = Director::getInstance();
        director->end();
        director->mainLoop();
    }
    view->release();
    return 1;
}

void Application::setAnimationInterval(double seconds)
{
    // Example: a 1 MHz clock and 1/60 s give 16666.67, stored as 16666 ticks. While the interval
    // is still 0, every pass that sees the clock advance runs a frame.
    _animationInterval = static_cast<int64_t>(static_cast<double>(_clock->frequency()) * seconds);
}

LanguageType Application::getCurrentLanguage()
{
    std::string code = platform::userLanguageCode();
    // The whole code must equal a table entry; "no", "nb" and "nn" all give NORWEGIAN.
    for (const LanguageEntry& entry : kLanguages) {
        if (code == entry.code) {
            return entry.language;
        }
    }
    return LanguageType::ENGLISH;
}

const char* Application::getCurrentLanguageCode()
{
    static char code[3];
    std::string text = platform::userLanguageCode();
    // strncpy pads a shorter code with zero bytes, so an empty code gives an empty string.
    std::strncpy(code, text.c_str(), 2);
    code[2] = '\0';
    return code;
}

int Application::getTargetPlatform()
{
    return 0;
}

void MessageBox(const char* message, const char* title)
{
    platform::MessageBox(message, title);
}

} // namespace engine
