/*
 * Implements the game's start-up and lifecycle hooks. applicationDidFinishLaunching starts the
 * storefront first, because the language fallback later asks it. It then registers the two
 * settings files so that the defaults file can supply the window, sound and language flags, opens
 * the window unless one is already set, extends the search paths and runs the first scene. A
 * scheduler callback then calls updateServices every frame. Background, foreground and fullscreen
 * changes become custom events on the director's dispatcher; the fullscreen events follow a write
 * of the flag to the defaults file.
 */
#include "game/app/AppDelegate.h"

#include "base/LogText.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/Scene.h"
#include "engine/window/GLViewImpl.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/app/stats/dzLeaderBoards.h"
#include "game/app/stats/dzStats.h"
#include "platform/steam/Storefront.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace {

constexpr const char* kSaveFile = "save.sav";
constexpr const char* kDefaultsFile = "defaults.sav";
constexpr const char* kSearchPaths[] = { "Resources/", "Resources/balancing/", "balancing/" };

// The cores the process may run on (its affinity mask), at least 1.
int usableCores()
{
    // Counting the affinity mask rather than the machine's cores respects a narrowed set of
    // allowed cores. When the call fails, the hardware count is used, raised to 1 because it may
    // report 0.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

int rasteriserThreads(int cores)
{
    // Zero threads means drawing on the calling thread: 1 core gives 0, 2 cores give 2, and 8
    // cores are capped at 4.
    return cores < 2 ? 0 : std::min(cores, 4);
}

void dispatchEvent(const char* name)
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}

} // namespace

AppDelegate::AppDelegate(FirstLayerFactory firstLayer, platform::FrameClock* clock)
    : engine::Application(clock)
    , _firstLayer(std::move(firstLayer))
{
}

AppDelegate::~AppDelegate()
{
    // The stats changed in the last frame would otherwise be lost.
    if (_servicesScheduled) {
        dzStats::getInstance()->flush();
    }
}

// The severity is ignored; the text goes to base::logLine as the argument of a "%s" format, so any
// % signs in it are printed literally.
void steamWarningMessageHook(int, const char* text)
{
    base::logLine("%s", text);
}

bool AppDelegate::startPlatform()
{
    // The storefront keeps its storage and stats in the writable folder.
    if (!steam::Storefront::init(engine::FileUtils::getInstance()->getWritablePath())) {
        return false;
    }
    steam::Storefront* storefront = steam::Storefront::get();
    storefront->setWarningMessageHook(&steamWarningMessageHook);
    storefront->setOverlayNotificationPosition(steam::Storefront::kPositionBottomRight);
    // Asked as the client expects at start; play goes on either way.
    storefront->isLoggedOn();
    return true;
}

bool AppDelegate::applicationDidFinishLaunching()
{
    if (!startPlatform()) {
        engine::logMessage("AppDelegate: the storefront cannot start");
        return false;
    }
    dzSettingsManager* settings = dzSettingsManager::getInstance();
    // Only the save file gets a completion callback, which migrates it; the defaults file is read
    // here for the start-up flags.
    settings->addFile(kSaveFile, &AppDelegate::onSaveFileLoaded, true);
    settings->addFile(kDefaultsFile, nullptr, false);
    if (!_inputDispatcher) {
        _inputDispatcher = std::make_unique<dzInputDispatcher>();
    }
    dzSettingsFile* defaults = settings->getFile(kDefaultsFile);
    // Every flag falls back to its given default when defaults.sav is not registered, so
    // fullscreenOn, for example, then counts as true.
    auto setting = [defaults](const char* key, bool fallback) {
        return defaults ? defaults->getBool(key, fallback) : fallback;
    };

    engine::Director* director = engine::Director::getInstance();
    // A view already set on the director is kept as it is, and the fullscreen flag is then not
    // applied.
    if (!director->getOpenGLView() && !openWindow(setting("fullscreenOn", true))) {
        return false;
    }

    dzAudioManager* audio = dzAudioManager::getInstance();
    audio->setMusicOn(setting("musicOn", true));
    audio->setSfxOn(setting("sfxOn", true));

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> searchPaths = files->getSearchPaths();
    searchPaths.insert(searchPaths.end(), std::begin(kSearchPaths), std::end(kSearchPaths));
    files->setSearchPaths(searchPaths);

    std::string language = defaults ? defaults->getString("language", "") : std::string();
    if (language.empty()) {
        // An empty or missing language setting falls back to the storefront's UI language, which
        // is why startPlatform must succeed before this point.
        language = steam::Storefront::get()->uiLanguage();
    }
    dzLocalization::getInstance()->setLanguage(language);

    engine::Node* firstLayer = _firstLayer ? _firstLayer() : nullptr;
    if (!firstLayer) {
        engine::logMessage("AppDelegate: the loading scene cannot be made");
        return false;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(firstLayer);
    director->runWithScene(scene);

    // An interval of 0 runs the callback every frame. It captures this, so the delegate must stay
    // alive while the director runs.
    director->getScheduler()->schedule(
        [this](float dt) { updateServices(dt); }, this, 0.0f, false, kServicesKey);
    return true;
}

bool AppDelegate::openWindow(bool fullscreen)
{
    // Mesa's software rasteriser reads its thread count once, when the
    // context is made. A round fills the window several times a frame, more
    // than one thread draws in time, so it gets up to four, one per core the
    // process may run on; with a single core it draws on the calling thread.
    // A value the user set stays; hardware drivers ignore the variable.
    setenv("LP_NUM_THREADS", std::to_string(rasteriserThreads(usableCores())).c_str(), 0);
    auto* view = engine::GLViewImpl::createWithRect(
        "Tovsholt", engine::Rect(0, 0, kDesignWidth, kDesignHeight), 1.0f);
    if (!view) {
        engine::logMessage("AppDelegate: the game window cannot be opened");
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::SHOW_ALL);
    director->setProjection(engine::Director::Projection::_2D);
    director->setDepthTest(false);
    if (fullscreen) {
        view->toggleFullscreen();
    }
    return true;
}

void AppDelegate::onSaveFileLoaded(dzSettingsFile::State)
{
    dzSettingsFile* save = dzSettingsManager::getInstance()->getFile(kSaveFile);
    // The state argument is not used; the file's own state and name are checked instead, so
    // migration runs only on a ready save.sav.
    if (save && save->getState() == dzSettingsFile::Ready && save->getName() == kSaveFile) {
        save->migrateSaveData();
    }
}

void AppDelegate::updateServices(float dt)
{
    dzAudioManager::getInstance()->update();
    dzStats::getInstance()->update(dt);
}

void AppDelegate::applicationDidEnterBackground()
{
    dispatchEvent(kEventDidEnterBackground);
}

void AppDelegate::applicationWillEnterForeground()
{
    dispatchEvent(kEventWillEnterForeground);
}

void AppDelegate::storeFullscreen(bool on, const char* event)
{
    // When defaults.sav is not registered, the flag is not stored, but the event is still
    // dispatched.
    if (dzSettingsFile* defaults = dzSettingsManager::getInstance()->getFile(kDefaultsFile)) {
        defaults->setBool("fullscreenOn", on, true);
    }
    dispatchEvent(event);
}

void AppDelegate::applicationDidEnterFullscreen()
{
    storeFullscreen(true, kEventDidEnterFullscreen);
}

void AppDelegate::applicationDidExitFullscreen()
{
    storeFullscreen(false, kEventDidExitFullscreen);
}

void AppDelegate::applicationWillTerminate()
{
    steam::Storefront::shutdown();
    dzAnimationRegistry::destroyInstance();
    dzLeaderBoards::destroyInstance();
}
