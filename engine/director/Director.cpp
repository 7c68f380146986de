/*
 * Runs the engine's frame loop and scene management. A lazily created, process-wide director owns
 * the scheduler, action manager, event dispatcher, renderer, texture cache and console. Each
 * mainLoop() call either draws one frame through drawScene() or, after end(), tears everything
 * down in purgeDirector(). Scene requests only edit the scene stack and _nextScene; the actual
 * switch happens in setNextScene() at the next drawn frame, and requests made during a switch are
 * queued and replayed afterwards. Projection setup fills the matrix stacks that convertToGL and
 * convertToUI later read, and frame timing comes from a replaceable clock.
 */
#include "engine/director/Director.h"

#include "engine/window/Application.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Configuration.h"
#include "engine/director/Console.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/window/GLView.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/String.h"
#include "engine/foundation/math/Vec3.h"
#include "engine/foundation/math/Vec4.h"
#include "engine/rendering/DrawPrimitives.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/rendering/GLProgramStateCache.h"
#include "engine/rendering/GLStateCache.h"
#include "engine/rendering/Image.h"
#include "engine/rendering/StatsDigitsImage.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureCache.h"
#include "engine/rendering/text/FontFNT.h"
#include "engine/rendering/text/FontFreeType.h"
#include "engine/rendering/text/LabelAtlas.h"
#include "engine/scenegraph/ActionManager.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/particles/ParticleSystem.h"
#include "engine/scenegraph/transitions/TransitionScene.h"
#include "platform/MonotonicClock.h"

#include <GL/glew.h>

#include <cfloat>
#include <climits>
#include <string>

namespace engine {

// Event names that listeners subscribe to; each event is dispatched with this director as its user
// data.
const char* Director::EVENT_PROJECTION_CHANGED = "director_projection_changed";
const char* Director::EVENT_AFTER_DRAW = "director_after_draw";
const char* Director::EVENT_AFTER_VISIT = "director_after_visit";
const char* Director::EVENT_AFTER_UPDATE = "director_after_update";

namespace {

// Frame rate used when the configuration has no engine.fps or gives a non-positive one.
constexpr int kDefaultFps = 60;
// Texture cache key and cell size of the statistics digits.
constexpr const char* kStatsTextureKey = "/cc_fps_images";
constexpr int kStatsItemWidth = 12;
constexpr int kStatsItemHeight = 32;
// Only an initial reservation for the scene stack; pushing more scenes than this still works.
constexpr std::size_t kSceneStackCapacity = 15;
// Seconds between frames while paused, that is 4 frames per second.
constexpr double kPausedAnimationInterval = 0.25;

Director* s_sharedDirector = nullptr;

// dynamic_cast of a null pointer yields null, so a null scene counts as no transition.
bool isTransitionScene(Scene* scene)
{
    return dynamic_cast<TransitionScene*>(scene) != nullptr;
}

} // namespace

// Lazily builds the one director, and init() runs before the pointer is handed out. The destructor
// clears s_sharedDirector, so after a purge the next call builds a new director.
Director* Director::getInstance()
{
    if (!s_sharedDirector) {
        s_sharedDirector = new DisplayLinkDirector();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

Director* Director::existingInstance()
{
    return s_sharedDirector;
}

Director::Director() = default;

// Order matters here. Configuration defaults come first because they set the animation interval
// and projection, and _clock must be set before clockNow() dereferences it.
bool Director::init()
{
    setDefaultValues();

    _runningScene = nullptr;
    _nextScene = nullptr;
    _scenesStack.reserve(kSceneStackCapacity);
    _accumDt = 0.0f;
    _frameRate = 0.0f;
    _frames = 0;
    _totalFrames = 0;
    _clock = &platform::MonotonicClock::shared();
    _lastUpdate = clockNow();
    _paused = false;
    _purgeDirectorInNextLoop = false;
    _winSizeInPoints = Size();
    _openGLView = nullptr;
    _contentScaleFactor = 1.0f;

    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    // Registers the action manager for per-frame updates at system priority, so running actions
    // advance on each _scheduler->update in drawScene.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);

    _eventDispatcher = new EventDispatcher();

    _eventAfterDraw = std::make_unique<EventCustom>(EVENT_AFTER_DRAW);
    // Each event carries the director as user data, so listeners can reach it without getInstance.
    _eventAfterDraw->setUserData(this);
    _eventAfterVisit = std::make_unique<EventCustom>(EVENT_AFTER_VISIT);
    _eventAfterVisit->setUserData(this);
    _eventAfterUpdate = std::make_unique<EventCustom>(EVENT_AFTER_UPDATE);
    _eventAfterUpdate->setUserData(this);
    _eventProjectionChanged = std::make_unique<EventCustom>(EVENT_PROJECTION_CHANGED);
    _eventProjectionChanged->setUserData(this);

    initTextureCache();
    initMatrixStack();

    _renderer = std::make_unique<Renderer>();
    // The renderer is given the address of _winSizeInPoints, not a snapshot of its value.
    _renderer->setWindowSizeSource(&_winSizeInPoints);
    _console = new Console();
    return true;
}

// Teardown releases the stats labels before the texture cache that holds their texture. The
// running scene and queued scene requests are released while the scheduler and action manager
// still exist.
Director::~Director()
{
    releaseStatsLabels();
    // Its destructor may still reach the scheduler.
    destroyTextureCache();
    if (_runningScene) {
        _runningScene->release();
        _runningScene = nullptr;
    }
    releaseDeferredSceneChanges();
    if (_scheduler) {
        _scheduler->release();
        _scheduler = nullptr;
    }
    if (_actionManager) {
        _actionManager->release();
        _actionManager = nullptr;
    }
    _eventAfterUpdate.reset();
    _eventAfterDraw.reset();
    _eventAfterVisit.reset();
    _eventProjectionChanged.reset();
    _renderer.reset();
    if (_console) {
        _console->release();
        _console = nullptr;
    }
    if (_eventDispatcher) {
        _eventDispatcher->release();
        _eventDispatcher = nullptr;
    }
    Configuration::destroyInstance();
    // Clears the shared pointer only if it points here, so getInstance() builds a fresh director
    // afterwards.
    if (s_sharedDirector == this) {
        s_sharedDirector = nullptr;
    }
}

// Pulls the frame rate, statistics flag, projection and texture settings from Configuration, with
// the shown defaults.
void Director::setDefaultValues()
{
    Configuration* conf = Configuration::getInstance();

    int fps = conf->getValue("engine.fps", Value(kDefaultFps)).asInt();
    if (fps <= 0) {
        logMessage("Director: engine.fps %d is not positive; using %d", fps, kDefaultFps);
        fps = kDefaultFps;
    }
    // For example, engine.fps 30 gives 1/30 ≈ 0.0333 s. The same value is saved as the interval to
    // restore after a pause.
    _animationInterval = 1.0 / fps;
    _oldAnimationInterval = _animationInterval;

    _displayStats = conf->getValue("engine.display_fps", Value(false)).asBool();

    const std::string projection = conf->getValue("engine.gl.projection", Value("3d")).asString();
    if (projection == "3d") {
        _projection = Projection::_3D;
    } else if (projection == "2d") {
        _projection = Projection::_2D;
    } else if (projection == "custom") {
        _projection = Projection::CUSTOM;
    } else {
        logMessage(
            "Director: unknown engine.gl.projection '%s'; projection left as it was", projection.c_str());
    }

    const std::string pixelFormat
        = conf->getValue("engine.texture.pixel_format_for_png", Value("rgba8888")).asString();
    if (pixelFormat == "rgba8888") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    } else if (pixelFormat == "rgba4444") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    } else if (pixelFormat == "rgba5551") {
        // Any other pixel-format string leaves the texture default untouched, without a log line.
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB5A1);
    }

    Texture2D::setPVRImagesHavePremultipliedAlpha(
        conf->getValue("engine.texture.pvrv2_has_alpha_premultiplied", Value(false)).asBool());
}

void Director::initTextureCache()
{
    _textureCache = new TextureCache();
}

// Nulling the pointer means a second call, from both purgeDirector and the destructor, does
// nothing. waitForQuit() runs before the reference is dropped.
void Director::destroyTextureCache()
{
    if (_textureCache) {
        _textureCache->waitForQuit();
        _textureCache->release();
        _textureCache = nullptr;
    }
}

void Director::setFrameClock(platform::FrameClock* clock)
{
    // A null clock falls back to the monotonic clock. Resetting _lastUpdate here keeps the next
    // delta from subtracting ticks taken from two different clocks.
    _clock = clock ? clock : &platform::MonotonicClock::shared();
    _lastUpdate = clockNow();
}

int64_t Director::clockNow() const
{
    return _clock->now();
}

double Director::clockSeconds(int64_t ticks) const
{
    // Divides ticks by ticks per second; for example, 16 ticks at frequency 1000 give 0.016 s.
    return static_cast<double>(ticks) / static_cast<double>(_clock->frequency());
}

bool Director::hasGLContext() const
{
    return _openGLView && _openGLView->isOpenGLReady();
}

void Director::setOpenGLView(GLView* view)
{
    // Setting the same view returns early, so it is neither released nor retained a second time.
    if (view == _openGLView) {
        return;
    }
    if (view && view->isOpenGLReady()) {
        // GPU information is gathered only when the new view already has a ready GL context.
        Configuration::getInstance()->gatherGPUInfo();
    }
    if (_openGLView) {
        _openGLView->release();
    }
    // The old view is released before the new one is stored; a null view just detaches and skips
    // all setup below, including re-enabling events.
    _openGLView = view;
    if (!view) {
        return;
    }
    view->retain();

    // The window size must be set before setGLDefaultValues builds the projection from it.
    _winSizeInPoints = view->getDesignResolutionSize();
    createStatsLabel();
    setGLDefaultValues();
    if (hasGLContext()) {
        _renderer->initGLView();
    }
    _eventDispatcher->setEnabled(true);
}

void Director::setGLDefaultValues()
{
    if (hasGLContext()) {
        // Premultiplied-alpha blending: the source color is taken as is and the destination is
        // scaled by one minus source alpha.
        GL::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    setDepthTest(false);
    // A view is attached before its design resolution gives the window a
    // size; the resolution policy runs these defaults again once it has one.
    applyProjection(_projection, false);
    if (hasGLContext()) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void Director::setDepthTest(bool on)
{
    // The renderer's depth-clear flag is set even without a GL context; only the GL calls below
    // need one.
    _renderer->setClearsDepth(on);
    if (!hasGLContext()) {
        return;
    }
    if (on) {
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        // GL_LEQUAL lets a fragment at equal depth that is drawn later still pass.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void Director::setViewport()
{
    // The viewport spans the whole window in points, starting at the origin.
    if (_openGLView) {
        _openGLView->setViewPortInPoints(0, 0, _winSizeInPoints.width, _winSizeInPoints.height);
    }
}

void Director::setProjection(Projection projection)
{
    // The public path. Unlike the call from setGLDefaultValues, a missing window size is logged
    // here unless the projection is CUSTOM.
    applyProjection(projection, true);
}

void Director::applyProjection(Projection projection, bool reportEmptyWindow)
{
    const Size size = _winSizeInPoints;
    setViewport();

    // Without a window size the matrices would divide by zero: keep them.
    const bool hasSize = size.width > 0.0f && size.height > 0.0f;
    if (!hasSize && projection != Projection::CUSTOM && reportEmptyWindow) {
        logMessage("Director::setProjection: window size %.0f x %.0f; matrices left unchanged", size.width,
            size.height);
    }

    // With no size the switch takes the CUSTOM branch and leaves both stacks alone. The requested
    // projection is still recorded, the matrix marked dirty and the change event sent.
    switch (hasSize ? projection : Projection::CUSTOM) {
    case Projection::_2D: {
        Mat4 orthographic;
        // For example, a 960 x 640 window maps x 0..960 and y 0..640 to the view, with depth from
        // -1024 to 1024. The model-view top is then reset to identity.
        Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024, &orthographic);
        loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, orthographic);
        loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        break;
    }
    case Projection::_3D: {
        // For example, height 640 gives zEye ≈ 553.3, so the far plane is ≈ 873.3, half a window
        // height beyond the z=0 plane. Near is 10, the field of view 60 degrees and the aspect
        // 960/640 = 1.5.
        const float zEye = size.height / 1.1566f;
        Mat4 perspective;
        Mat4 lookAt;
        Mat4::createPerspective(60, size.width / size.height, 10, zEye + size.height / 2, &perspective);
        const Vec3 eye(size.width / 2, size.height / 2, zEye);
        const Vec3 center(size.width / 2, size.height / 2, 0.0f);
        const Vec3 up(0.0f, 1.0f, 0.0f);
        // The camera looks from above the window's centre to the same point on the z=0 plane, with
        // y up.
        Mat4::createLookAt(eye, center, up, &lookAt);
        loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, perspective);
        // The projection top receives the perspective and then the look-at matrix, so the camera
        // placement lives on the projection stack and model-view starts as identity.
        multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, lookAt);
        loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        break;
    }
    case Projection::CUSTOM:
        break;
    }

    _projection = projection;
    // Marked dirty and announced even when the matrices were left as they were, so listeners hear
    // every request.
    GL::setProjectionMatrixDirty();
    _eventDispatcher->dispatchEvent(_eventProjectionChanged.get());
}

Size Director::getWinSizeInPixels() const
{
    // For example, 480 x 320 points at content scale 2 give 960 x 640 pixels.
    return Size(_winSizeInPoints.width * _contentScaleFactor, _winSizeInPoints.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const
{
    return _openGLView ? _openGLView->getVisibleSize() : Size();
}

Vec2 Director::getVisibleOrigin() const
{
    return _openGLView ? _openGLView->getVisibleOrigin() : Vec2();
}

// Unprojects through the inverse of the combined projection and model-view transform. The y term
// flips because UI y grows downward: with a 480 x 320 design size, (240, 80) becomes clip (0,
// 0.5).
Vec2 Director::convertToGL(const Vec2& uiPoint) const
{
    if (!_openGLView) {
        return uiPoint;
    }
    const Size glSize = _openGLView->getDesignResolutionSize();
    const Mat4 transform = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION)
        * getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // A zero design size or a zero m[15] would divide by zero, so the point comes back unchanged;
    // so does a zero w after the inverse.
    if (glSize.width == 0.0f || glSize.height == 0.0f || transform.m[15] == 0.0f) {
        return uiPoint;
    }
    // The clip depth used for the unprojection is m[14] over m[15] of the combined transform.
    const float zClip = transform.m[14] / transform.m[15];
    const Vec4 clipCoord(
        2.0f * uiPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * uiPoint.y / glSize.height, zClip, 1.0f);
    Vec4 glCoord;
    transform.getInversed().transformVector(clipCoord, &glCoord);
    if (glCoord.w == 0.0f) {
        return uiPoint;
    }
    return Vec2(glCoord.x / glCoord.w, glCoord.y / glCoord.w);
}

// Projects (x, y, 0, 1), divides by w and maps -1..1 onto the design size with y flipped. For
// example, clip (0, 0.5) in a 480 x 320 design becomes (240, 80).
Vec2 Director::convertToUI(const Vec2& glPoint) const
{
    if (!_openGLView) {
        return glPoint;
    }
    const Size glSize = _openGLView->getDesignResolutionSize();
    const Mat4 transform = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION)
        * getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    Vec4 clipCoord;
    transform.transformVector(Vec4(glPoint.x, glPoint.y, 0.0f, 1.0f), &clipCoord);
    if (clipCoord.w == 0.0f) {
        return glPoint;
    }
    const float x = clipCoord.x / clipCoord.w;
    const float y = clipCoord.y / clipCoord.w;
    return Vec2(glSize.width * (x * 0.5f + 0.5f), glSize.height * (-y * 0.5f + 0.5f));
}

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        logMessage("Director::runWithScene: the scene is null");
        return;
    }
    // The first scene goes onto the stack as the pending scene. startAnimation then zeroes the
    // next frame's delta, so that frame is skipped and the switch happens on the frame after.
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene)
{
    if (!scene) {
        logMessage("Director::pushScene: the scene is null");
        return;
    }
    if (_changingTo) {
        deferSceneChange(SceneChange::Push, scene);
        return;
    }
    // Outside a switch the scene joins the stack and becomes pending; setNextScene makes it run at
    // the next drawn frame.
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        logMessage("Director::replaceScene: the scene is null");
        return;
    }
    if (_scenesStack.empty()) {
        logMessage("Director::replaceScene: no scene to replace; start with runWithScene");
        return;
    }
    if (_changingTo) {
        deferSceneChange(SceneChange::Replace, scene);
        return;
    }
    // Replacing with the scene that is already pending changes nothing.
    if (scene == _nextScene) {
        return;
    }
    // An earlier pending scene loses its place: it is cleaned up (exited first if running) before
    // its stack slot is overwritten. For example, push A then replace with B in one frame leaves B
    // on top and pending, and A cleaned up.
    if (_nextScene) {
        if (_nextScene->isRunning()) {
            _nextScene->onExit();
        }
        _nextScene->cleanup();
        _nextScene = nullptr;
    }
    _scenesStack.replace(_scenesStack.size() - 1, scene);
    _nextScene = scene;
}

void Director::popScene()
{
    if (_scenesStack.empty()) {
        logMessage("Director::popScene: the scene stack is empty");
        return;
    }
    if (_changingTo) {
        deferSceneChange(SceneChange::Pop, nullptr);
        return;
    }
    // Without a switch under way, the popped scene leaves the stack at once; the scene below
    // becomes pending and is entered at the next drawn frame.
    _scenesStack.popBack();
    if (_scenesStack.empty()) {
        // The popped scene may be gone: it must not be switched to.
        _nextScene = nullptr;
        end();
    } else {
        _nextScene = _scenesStack.back();
    }
}

void Director::end()
{
    // Only sets the flag, so the purge waits for the next mainLoop and the current frame finishes
    // with everything alive.
    _purgeDirectorInNextLoop = true;
}

void Director::deferSceneChange(SceneChange change, Scene* scene)
{
    // The retain keeps the scene alive until its change runs. A pop carries null and is not
    // retained.
    if (scene) {
        scene->retain();
    }
    _deferredSceneChanges.push_back({ change, scene });
}

void Director::runDeferredSceneChanges()
{
    // No switch is under way now, so the changes below run at once and
    // defer nothing; the list moves aside only while it is walked, and keeps
    // its storage for the next switch.
    std::vector<DeferredSceneChange> changes;
    changes.swap(_deferredSceneChanges);
    for (const DeferredSceneChange& deferred : changes) {
        Scene* scene = deferred.scene;
        switch (deferred.change) {
        case SceneChange::Push:
            pushScene(scene);
            break;
        case SceneChange::Replace: {
            // The scene the switch has just brought in, with nothing asked
            // for before, stays as it is rather than entering again.
            const bool runsOnTop = !_nextScene && scene == _runningScene && !_scenesStack.empty()
                && _scenesStack.back() == scene;
            if (!runsOnTop) {
                replaceScene(scene);
            }
            break;
        }
        case SceneChange::Pop:
            popScene();
            break;
        }
        // Balances the retain taken in deferSceneChange.
        if (scene) {
            scene->release();
        }
    }
    changes.clear();
    _deferredSceneChanges.swap(changes);
}

// Drops queued requests without running them, releasing each retained scene; used when the
// director is torn down.
void Director::releaseDeferredSceneChanges()
{
    for (const DeferredSceneChange& deferred : _deferredSceneChanges) {
        if (deferred.scene) {
            deferred.scene->release();
        }
    }
    _deferredSceneChanges.clear();
}

void Director::setNextScene()
{
    Scene* incoming = _nextScene;
    // Both flags are read before _runningScene changes. An incoming transition skips the exit
    // calls of the running scene, and an outgoing transition means the incoming scene gets no
    // enter calls here.
    const bool runningIsTransition = _runningScene && isTransitionScene(_runningScene);
    const bool newIsTransition = isTransitionScene(incoming);
    // The leaving and entering calls below may ask for the next scene; the
    // stack and the next scene stay as they are until this switch is done.
    _changingTo = incoming;

    if (!newIsTransition && _runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        // A scene still on the stack (pushed over) keeps its actions and
        // timers for when it comes back; one taken off is done with.
        if (!_scenesStack.contains(_runningScene)) {
            _runningScene->cleanup();
        }
    }

    Scene* outgoing = _runningScene;
    _runningScene = incoming;
    // The retain comes before the outgoing scene's release, so switching to the scene that is
    // already running does not drop its last reference.
    _runningScene->retain();
    _nextScene = nullptr;
    if (outgoing) {
        outgoing->release();
    }

    if (!runningIsTransition) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }

    _changingTo = nullptr;
    // Requests made during the enter and exit calls run now. Any scene they leave pending is
    // switched to on the next frame, not this one.
    runDeferredSceneChanges();
}

void Director::calculateDeltaTime()
{
    const int64_t now = clockNow();
    // A zero delta is forced after a start or resume, so time spent stopped or paused is not fed
    // to the scheduler.
    if (_nextDeltaTimeZero) {
        _deltaTime = 0.0f;
        _nextDeltaTimeZero = false;
    } else {
        _deltaTime = static_cast<float>(clockSeconds(now - _lastUpdate));
        // A clock that steps backwards gives a negative difference, which is clamped to zero.
        if (_deltaTime < 0.0f) {
            _deltaTime = 0.0f;
        }
    }
    _lastUpdate = now;
}

void Director::calculateMPF()
{
    // Measured from the frame's start, where calculateDeltaTime set _lastUpdate, to after the
    // buffer swap.
    _secondsPerFrame = static_cast<float>(clockSeconds(clockNow() - _lastUpdate));
}

void Director::drawScene()
{
    calculateDeltaTime();
    // A near-zero delta skips the whole frame, including input polling, rendering and the swap.
    // The first frame after startAnimation or resume always lands here.
    if (_deltaTime < FLT_EPSILON) {
        return;
    }

    if (_openGLView) {
        _openGLView->pollInputEvents();
    }

    if (!_paused) {
        _scheduler->update(_deltaTime);
        _eventDispatcher->dispatchEvent(_eventAfterUpdate.get());
    }

    _renderer->clear();

    if (_nextScene) {
        // The switch happens after the scheduler update, so the incoming scene is visited this
        // frame but first updated in the next.
        setNextScene();
    }

    // The model-view top is copied so matrix changes made during the visit are undone by the pop
    // after rendering.
    pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);

    if (_runningScene) {
        _runningScene->visit(_renderer.get(), Mat4::IDENTITY, 0);
        _eventDispatcher->dispatchEvent(_eventAfterVisit.get());
    }

    if (_displayStats) {
        // Statistics labels are queued after the scene's visit and before render.
        showStats();
    }

    _renderer->render();
    _eventDispatcher->dispatchEvent(_eventAfterDraw.get());

    popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    ++_totalFrames;

    if (_openGLView) {
        _openGLView->swapBuffers();
    }

    if (_displayStats) {
        calculateMPF();
    }
}

void Director::pause()
{
    if (_paused) {
        return;
    }
    // The active interval is saved before it drops to the paused rate. A second pause returns
    // early, so the saved value is never overwritten by 0.25.
    _oldAnimationInterval = _animationInterval;
    setAnimationInterval(kPausedAnimationInterval);
    _paused = true;
}

void Director::resume()
{
    if (!_paused) {
        return;
    }
    setAnimationInterval(_oldAnimationInterval);
    _paused = false;
    // Zeroing the delta and forcing the next one to zero keeps the paused time out of the first
    // update after resuming.
    _deltaTime = 0.0f;
    _nextDeltaTimeZero = true;
}

void Director::releaseStatsLabels()
{
    // Takes each member's address so the loop can release and null it in place.
    for (LabelAtlas** label : { &_FPSLabel, &_drawnVerticesLabel, &_drawnBatchesLabel }) {
        if (*label) {
            (*label)->release();
            *label = nullptr;
        }
    }
}

void Director::createStatsLabel()
{
    // Existing labels mean a rebuild: they, their texture entry and the file caches are dropped so
    // the digits texture is made anew.
    if (_FPSLabel) {
        releaseStatsLabels();
        if (_textureCache) {
            _textureCache->removeTextureForKey(kStatsTextureKey);
        }
        FileUtils::getInstance()->purgeCachedEntries();
    }
    // Without a texture cache, as after purgeDirector, no labels are made.
    if (!_textureCache) {
        return;
    }
    const Texture2D::PixelFormat previousFormat = Texture2D::getDefaultAlphaPixelFormat();
    // The digits texture is built in RGBA4444; the previous default is restored at the end on
    // every path past this point.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageData(statsDigitsImageData(), statsDigitsImageLength())) {
        texture = _textureCache->addImage(image, kStatsTextureKey);
    } else {
        logMessage("Director: the statistics digits image cannot be decoded; no statistics labels");
    }
    // The image is released whether or not decoding worked.
    image->release();
    if (texture) {
        // The labels ignore the content scale and are scaled by its inverse instead.
        const float scale = 1.0f / _contentScaleFactor;
        auto makeLabel = [&](const char* text) {
            auto* label = LabelAtlas::create();
            label->retain();
            label->setIgnoreContentScaleFactor(true);
            label->initWithString(text, texture, kStatsItemWidth, kStatsItemHeight, '.');
            label->setScale(scale);
            return label;
        };
        _FPSLabel = makeLabel("00.0");
        _drawnBatchesLabel = makeLabel("000");
        _drawnVerticesLabel = makeLabel("00000");
        // Reset so the fresh labels get their counts written once a count differs from -1.
        _shownBatches = -1;
        _shownVertices = -1;
        // Row spacing is 22 / scale truncated to whole points; for example, scale 1 gives 22 and
        // scale 3 gives 7. Vertices sit two rows up, batches one row up, and the FPS label at the
        // visible origin.
        const auto step = static_cast<float>(static_cast<int>(22.0f / _contentScaleFactor));
        const Vec2 origin = getVisibleOrigin();
        _drawnVerticesLabel->setPosition(origin + Vec2(0.0f, 2.0f * step));
        _drawnBatchesLabel->setPosition(origin + Vec2(0.0f, step));
        _FPSLabel->setPosition(origin);
    }
    Texture2D::setDefaultAlphaPixelFormat(previousFormat);
}

void Director::showStats()
{
    // Frames and time are counted even without labels, so the rate keeps being measured.
    ++_frames;
    _accumDt += _deltaTime;
    if (!_FPSLabel || !_drawnBatchesLabel || !_drawnVerticesLabel) {
        return;
    }
    // The rate is refreshed about ten times a second; for example, 7 frames over 0.1167 s give
    // 60.0.
    if (_accumDt > 0.1f) {
        _frameRate = static_cast<float>(_frames) / _accumDt;
        _frames = 0;
        _accumDt = 0.0f;
        _FPSLabel->setString(StringUtils::format("%.1f / %.3f", _frameRate, _secondsPerFrame));
    }
    const int batches = _renderer->getDrawnBatches();
    if (batches != _shownBatches) {
        _shownBatches = batches;
        // Counts are cast to unsigned long to match the %lu format.
        _drawnBatchesLabel->setString(StringUtils::format("GL calls:%6lu", static_cast<unsigned long>(batches)));
    }
    const int vertices = _renderer->getDrawnVertices();
    if (vertices != _shownVertices) {
        _shownVertices = vertices;
        _drawnVerticesLabel->setString(StringUtils::format("GL verts:%6lu", static_cast<unsigned long>(vertices)));
    }
    _drawnVerticesLabel->visit(_renderer.get(), Mat4::IDENTITY, 0);
    _drawnBatchesLabel->visit(_renderer.get(), Mat4::IDENTITY, 0);
    _FPSLabel->visit(_renderer.get(), Mat4::IDENTITY, 0);
}

void Director::purgeDirector()
{
    // Timers stop and event dispatch turns off first, so nothing reacts to the teardown that
    // follows.
    _scheduler->unscheduleAll();
    _eventDispatcher->setEnabled(false);

    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
    }
    _runningScene = nullptr;
    _nextScene = nullptr;
    releaseDeferredSceneChanges();
    _scenesStack.clear();
    // A node that still runs actions (never added, or removed without clean-up)
    // holds the action manager that holds it: let both go with the scenes.
    _actionManager->removeAllActions();

    // Marks the animation stopped, so any later mainLoop call draws nothing.
    stopAnimation();

    // Global caches and singletons are destroyed here; the texture cache goes after them.
    DrawPrimitives::free();
    releaseStatsLabels();
    FontFNT::purgeCachedData();
    FontFreeType::shutdownFreeType();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    ParticleSystem::purgeCachedFiles();
    GLProgramCache::destroyInstance();
    GLProgramStateCache::destroyInstance();
    FileUtils::destroyInstance();
    GL::invalidateStateCache();

    destroyTextureCache();

    if (_openGLView) {
        // end() closes the window and gives up the reference this director holds.
        GLView* view = _openGLView;
        _openGLView = nullptr;
        view->end();
    }

    // Drops the director's own reference. The object is gone after this, so it must stay the last
    // statement.
    release();
}

void Director::initMatrixStack()
{
    // Each stack holds exactly one identity matrix, the bottom entry that popMatrix never removes.
    _modelViewMatrixStack.assign(1, Mat4::IDENTITY);
    _projectionMatrixStack.assign(1, Mat4::IDENTITY);
    _textureMatrixStack.assign(1, Mat4::IDENTITY);
}

void Director::resetMatrixStack()
{
    initMatrixStack();
}

std::vector<Mat4>* Director::stackFor(MATRIX_STACK_TYPE type)
{
    // The non-const overload reuses the const switch and casts the result back.
    return const_cast<std::vector<Mat4>*>(static_cast<const Director*>(this)->stackFor(type));
}

const std::vector<Mat4>* Director::stackFor(MATRIX_STACK_TYPE type) const
{
    switch (type) {
    case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW:
        return &_modelViewMatrixStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION:
        return &_projectionMatrixStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE:
        return &_textureMatrixStack;
    }
    // Reached only for a value outside the enumeration; the callers treat null as a no-op.
    return nullptr;
}

void Director::pushMatrix(MATRIX_STACK_TYPE type)
{
    if (auto* stack = stackFor(type)) {
        // Duplicates the top, so later load or multiply calls change only the copy.
        stack->push_back(stack->back());
    }
}

void Director::pushMatrix(MATRIX_STACK_TYPE type, const Mat4& mat)
{
    if (auto* stack = stackFor(type)) {
        stack->push_back(mat);
    }
}

void Director::popMatrix(MATRIX_STACK_TYPE type)
{
    auto* stack = stackFor(type);
    if (!stack) {
        return;
    }
    // Refuses to pop the bottom matrix, which keeps back() valid for every other call.
    if (stack->size() <= 1) {
        logMessage("Director::popMatrix: stack %d holds only its bottom matrix", static_cast<int>(type));
        return;
    }
    stack->pop_back();
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type)
{
    if (auto* stack = stackFor(type)) {
        stack->back() = Mat4::IDENTITY;
    }
}

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat)
{
    if (auto* stack = stackFor(type)) {
        stack->back() = mat;
    }
}

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat)
{
    if (auto* stack = stackFor(type)) {
        stack->back().multiply(mat);
    }
}

Mat4 Director::getMatrix(MATRIX_STACK_TYPE type) const
{
    const std::vector<Mat4>* stack = stackFor(type);
    // An unknown type falls back to the model-view top.
    return stack ? stack->back() : _modelViewMatrixStack.back();
}

void DisplayLinkDirector::mainLoop()
{
    if (_purgeDirectorInNextLoop) {
        // The flag is cleared before purgeDirector because the director no longer exists once that
        // call returns.
        _purgeDirectorInNextLoop = false;
        purgeDirector();
    } else if (!_invalid) {
        drawScene();
        // Autoreleased objects from this frame are freed after it is drawn; a purge skips this
        // step.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

void DisplayLinkDirector::startAnimation()
{
    _lastUpdate = clockNow();
    _invalid = false;
    // Without an Application instance the interval is only stored.
    if (Application* application = Application::getInstance()) {
        application->setAnimationInterval(_animationInterval);
    }
    // Forces the first frame after a start to have zero delta, and drawScene then skips it.
    _nextDeltaTimeZero = true;
}

void DisplayLinkDirector::stopAnimation()
{
    _invalid = true;
}

void DisplayLinkDirector::setAnimationInterval(double seconds)
{
    _animationInterval = seconds;
    // While stopped, the value is only stored and takes effect at the next startAnimation.
    // Otherwise the restart hands it to the Application at once.
    if (!_invalid) {
        stopAnimation();
        startAnimation();
    }
}

} // namespace engine
