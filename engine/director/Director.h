#pragma once

#include "engine/foundation/math/Mat4.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/math/Size.h"
#include "engine/foundation/math/Vec2.h"
#include "engine/foundation/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class FrameClock;
}

namespace engine {

class ActionManager;
class Console;
class EventCustom;
class EventDispatcher;
class GLView;
class LabelAtlas;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

enum class MATRIX_STACK_TYPE : int32_t {
    MATRIX_STACK_MODELVIEW = 0,
    MATRIX_STACK_PROJECTION = 1,
    MATRIX_STACK_TEXTURE = 2,
};

// The process-wide conductor: owns the scheduler, the action manager, the
// event dispatcher, the renderer, the texture cache and the console; keeps the scene stack, the
// running scene and the matrix stacks; performs one frame per mainLoop().
//
// One frame (drawScene): delta time (a frame below FLT_EPSILON is skipped
// whole), scheduler update and "director_after_update" (unless paused), clear,
// switch to a pending scene, visit of the running scene and
// "director_after_visit", statistics, render and "director_after_draw", swap.
// mainLoop() then empties the current autorelease pool.
//
// Time comes from a platform::FrameClock (the machine's monotonic clock unless
// setFrameClock() gives another), so a stepped clock gives exact deltas.
//
// The object is a DisplayLinkDirector. It lives until the first mainLoop()
// after end(), which purges the engine and deletes it; the next getInstance()
// builds a fresh one. Main thread only.
class Director : public Ref {
public:
    enum class Projection : int32_t {
        _2D = 0,
        _3D = 1,
        CUSTOM = 2,
    };

    static const char* EVENT_PROJECTION_CHANGED;
    static const char* EVENT_AFTER_DRAW;
    static const char* EVENT_AFTER_VISIT;
    static const char* EVENT_AFTER_UPDATE;

    // Creates the director on the first call.
    static Director* getInstance();
    // The director if one exists; never creates it.
    static Director* existingInstance();

    ~Director() override;
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    virtual bool init();

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const { return _renderer.get(); }
    // Null once the director has purged itself.
    TextureCache* getTextureCache() const { return _textureCache; }
    Console* getConsole() const { return _console; }
    GLView* getOpenGLView() const { return _openGLView; }
    Scene* getRunningScene() const { return _runningScene; }
    // The scene that runs once the scene change under way is done (during
    // the entering and leaving calls of a switch), else the running scene: a
    // transition made during a switch leaves the scene that switch brings in.
    Scene* getSceneAfterChange() const { return _changingTo ? _changingTo : _runningScene; }

    // Scenes. The stack holds a reference to each scene on it; the switch to
    // a new scene happens at the start of the next drawn frame.
    //
    // pushScene, replaceScene and popScene called during a switch (from a
    // scene's entering or leaving calls) wait, holding their scenes, until
    // the switch is done; then they run in the order they were called, and
    // the scene they leave on top is switched to in the frame after. So the
    // top of the stack is always the scene that runs or the one that comes.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    // Replaces the top of the stack; ignored (with a log line) on an empty
    // stack. Of several calls in one frame the last wins and the earlier
    // pending scenes get cleanup.
    void replaceScene(Scene* scene);
    // Pops the top; the last pop ends the director. Ignored (with a log
    // line) on an empty stack.
    void popScene();
    // The next mainLoop() purges the engine and deletes the director.
    void end();
    // Whether the scene is on the stack (running, waiting below or coming next).
    bool isOnSceneStack(Scene* scene) const { return _scenesStack.contains(scene); }

    // Frame.
    virtual void mainLoop() = 0;
    void drawScene();
    virtual void setAnimationInterval(double seconds) = 0;
    double getAnimationInterval() const { return _animationInterval; }
    virtual void startAnimation() = 0;
    virtual void stopAnimation() = 0;
    // Paused: frames are drawn at 4 per second and the scheduler stands still.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void setDisplayStats(bool displayStats) { _displayStats = displayStats; }
    bool isDisplayStats() const { return _displayStats; }
    // Seconds since the previous frame.
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    // Seconds from a frame's start to after its buffer swap (with statistics on).
    float getSecondsPerFrame() const { return _secondsPerFrame; }

    // Not owned; must outlive its use. Null restores the monotonic clock.
    // The next frame measures from the moment of this call.
    void setFrameClock(platform::FrameClock* clock);

    // View and projection. The director retains the view; a view whose GL
    // context is not ready (isOpenGLReady false) gets no GL calls.
    void setOpenGLView(GLView* view);
    void setProjection(Projection projection);
    Projection getProjection() const { return _projection; }
    void setViewport();
    // Switches GL's depth test; frames clear the depth buffer only while it is on.
    void setDepthTest(bool on);
    void setGLDefaultValues();
    // Window size in points; set from the view's design resolution.
    const Size& getWinSize() const { return _winSizeInPoints; }
    void setWinSizeInPoints(const Size& size) { _winSizeInPoints = size; }
    Size getWinSizeInPixels() const;
    // The view's visible size and origin; zero without a view.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getContentScaleFactor() const { return _contentScaleFactor; }
    // A window point (origin top left) to GL points (origin bottom left);
    // unchanged without a view.
    Vec2 convertToGL(const Vec2& uiPoint) const;
    // The reverse of convertToGL.
    Vec2 convertToUI(const Vec2& glPoint) const;

    // Statistics display: frame rate and seconds per frame, draw calls and
    // vertices as three label atlases over the generated digits image, made
    // again on every call (none when the image cannot be decoded).
    void createStatsLabel();

    // Matrix stacks. push, pop, load and multiply ignore an unknown type; the
    // bottom matrix of a stack is never popped.
    void pushMatrix(MATRIX_STACK_TYPE type);
    // Pushes mat: pushMatrix(type) then loadMatrix(type, mat) in one step.
    void pushMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    // The projection top for PROJECTION, the texture top for TEXTURE, the
    // model-view top for anything else.
    Mat4 getMatrix(MATRIX_STACK_TYPE type) const;
    // Each stack back to the identity alone.
    void resetMatrixStack();

protected:
    Director();

    void setDefaultValues();
    void initMatrixStack();
    void initTextureCache();
    void destroyTextureCache();
    void calculateDeltaTime();
    void calculateMPF();
    void setNextScene();
    enum class SceneChange { Push, Replace, Pop };
    // Holds a change asked for during a switch (and its scene, retained).
    void deferSceneChange(SceneChange change, Scene* scene);
    // Runs the held changes in order, once the switch is done.
    void runDeferredSceneChanges();
    void releaseDeferredSceneChanges();
    void showStats();
    void releaseStatsLabels();
    // Tears the engine down and deletes the director.
    void purgeDirector();
    int64_t clockNow() const;
    double clockSeconds(int64_t ticks) const;
    bool hasGLContext() const;
    // setProjection; a window without a size keeps the matrices, with a log
    // line only when `reportEmptyWindow`.
    void applyProjection(Projection projection, bool reportEmptyWindow);
    // Null for a type outside the enumeration.
    std::vector<Mat4>* stackFor(MATRIX_STACK_TYPE type);
    const std::vector<Mat4>* stackFor(MATRIX_STACK_TYPE type) const;

    std::vector<Mat4> _modelViewMatrixStack;
    std::vector<Mat4> _projectionMatrixStack;
    std::vector<Mat4> _textureMatrixStack;
    bool _purgeDirectorInNextLoop = false;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    std::unique_ptr<EventCustom> _eventProjectionChanged;
    std::unique_ptr<EventCustom> _eventAfterDraw;
    std::unique_ptr<EventCustom> _eventAfterVisit;
    std::unique_ptr<EventCustom> _eventAfterUpdate;
    float _deltaTime = 0.0f;
    GLView* _openGLView = nullptr;
    double _animationInterval = 1.0 / 60;
    double _oldAnimationInterval = 1.0 / 60;
    bool _displayStats = false;
    LabelAtlas* _FPSLabel = nullptr;
    LabelAtlas* _drawnBatchesLabel = nullptr;
    LabelAtlas* _drawnVerticesLabel = nullptr;
    // The counts the labels show, so they are rewritten only on a change.
    int _shownBatches = -1;
    int _shownVertices = -1;
    float _accumDt = 0.0f;
    float _frameRate = 0.0f;
    bool _paused = false;
    unsigned int _totalFrames = 0;
    unsigned int _frames = 0;
    float _secondsPerFrame = 0.0f;
    Scene* _runningScene = nullptr;
    // No reference of its own: the scene stack holds it.
    Scene* _nextScene = nullptr;
    // The scene a switch in progress brings in (no reference of its own).
    Scene* _changingTo = nullptr;
    // Changes asked for during that switch, in order; each scene retained
    // until its change has run (null for a pop).
    struct DeferredSceneChange {
        SceneChange change;
        Scene* scene;
    };
    std::vector<DeferredSceneChange> _deferredSceneChanges;
    Vector<Scene*> _scenesStack;
    platform::FrameClock* _clock = nullptr;
    int64_t _lastUpdate = 0;
    bool _nextDeltaTimeZero = false;
    Projection _projection = Projection::_3D;
    Size _winSizeInPoints;
    TextureCache* _textureCache = nullptr;
    float _contentScaleFactor = 1.0f;
    std::unique_ptr<Renderer> _renderer;
    Console* _console = nullptr;
};

// The director that drives frames from the run loop.
class DisplayLinkDirector : public Director {
public:
    DisplayLinkDirector() = default;

    // Purges when end() was called; otherwise, unless stopped, draws a frame
    // and empties the current autorelease pool.
    void mainLoop() override;
    // Stores the interval; unless stopped, restarts the animation so the
    // application adopts it.
    void setAnimationInterval(double seconds) override;
    // The frame after a start has delta time 0 (and is skipped).
    void startAnimation() override;
    // mainLoop() draws nothing until the next start.
    void stopAnimation() override;

private:
    bool _invalid = false;
};

} // namespace engine
