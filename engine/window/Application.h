#pragma once

#include "platform/FrameClock.h"

#include <cstdint>

namespace engine {

enum class LanguageType : int32_t {
    ENGLISH = 0,
    CHINESE = 1,
    FRENCH = 2,
    ITALIAN = 3,
    GERMAN = 4,
    SPANISH = 5,
    DUTCH = 6,
    RUSSIAN = 7,
    KOREAN = 8,
    JAPANESE = 9,
    HUNGARIAN = 10,
    PORTUGUESE = 11,
    ARABIC = 12,
    NORWEGIAN = 13,
    POLISH = 14,
};

// What the game's application delegate implements. The window layer calls the
// background and foreground operations when the window loses and gains the
// input focus; the director calls setAnimationInterval when it starts.
class ApplicationProtocol {
public:
    // Destroys the script-engine registry and then the autorelease pool
    // manager, releasing whatever is still pooled.
    virtual ~ApplicationProtocol();

    // Start-up: false ends Application::run before any frame.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Nothing calls these three; a delegate may implement them.
    virtual void applicationWillTerminate() { }
    virtual void setAnimationInterval(double seconds) = 0;
    virtual void applicationDidEnterFullscreen() { }
    virtual void applicationDidExitFullscreen() { }
    virtual LanguageType getCurrentLanguage() = 0;
    virtual const char* getCurrentLanguageCode() = 0;
    virtual int getTargetPlatform() = 0;
};

// The application singleton and its frame loop. Construct exactly one (the
// program entry does, on its stack); it registers itself for getInstance()
// and unregisters in its destructor.
class Application : public ApplicationProtocol {
public:
    // Paces frames with the machine's monotonic clock.
    Application();
    // Paces frames with `clock`, which is not owned and must outlive run().
    explicit Application(platform::FrameClock* clock);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The registered application, or null.
    static Application* getInstance();

    // Runs start-up, then one director frame followed by an input poll each
    // time more than the animation interval has passed since the previous
    // frame's start, until the window's close flag is set. Between frames it
    // sleeps without busy waiting, never past the moment the next frame is
    // due. Returns 0 when start-up failed or left no window, 1 after the
    // window was closed and the director purged.
    int run();

    // The frame interval; stored in clock ticks (truncated).
    void setAnimationInterval(double seconds) override;
    int64_t getAnimationIntervalTicks() const { return _animationInterval; }

    // From the user's locale; ENGLISH for any language not listed.
    LanguageType getCurrentLanguage() override;
    // The two-letter code of the user's language, in one static buffer that
    // every call overwrites.
    const char* getCurrentLanguageCode() override;
    // 0: the program reports the Windows platform its data was made for.
    int getTargetPlatform() override;

private:
    platform::FrameClock* _clock;
    // Ticks of _clock per frame; 0 until set.
    int64_t _animationInterval = 0;
};

// A message for the user: written to standard error as "title: message"; it
// never blocks.
void MessageBox(const char* message, const char* title);

} // namespace engine
