#include "game/frontend/dzRunTrace.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/transitions/TransitionScene.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/dzRandom.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/modes/dzRoundStateSource.h"
#include "game/ui/dzMenu.h"
#include "platform/MonotonicClock.h"
#include "platform/steam/Storefront.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

namespace {

constexpr const char* kFixedStepSwitch = "TOVSHOLT_FIXED_STEP";
constexpr const char* kSeedSwitch = "TOVSHOLT_SEED";
constexpr const char* kTraceSwitch = "TOVSHOLT_TRACE";
constexpr const char* kNewCallsFunction = "tovsholt_new_calls";
constexpr std::size_t kMaxScreens = 8;
// How deep below the scene menus are looked for: scene, layer, screen, board, menu.
constexpr int kMenuDepth = 4;
// Enough frames for half an hour at 60 frames a second before the vector grows.
constexpr std::size_t kReservedFrames = 108000;

using NewCalls = long long (*)();

// Whether the trace lines are written (set once at start).
bool traceLinesOn = false;

class Trace;

// The director's clock for a traced run. The director reads it once at the
// start of every frame, before anything else, so a reading closes the frame
// before (the event dispatcher, shut during scene transitions, would miss
// some). With a fixed step every reading is one tick of 1/60 s after the one
// before.
class DirectorClock : public platform::FrameClock {
public:
    DirectorClock(Trace* trace, bool fixedStep)
        : _trace(trace)
        , _fixedStep(fixedStep)
    {
    }
    int64_t frequency() const override
    {
        return _fixedStep ? 60 : platform::MonotonicClock::kTicksPerSecond;
    }
    int64_t now() const override;
    void waitUntil(int64_t deadline) override { platform::MonotonicClock::shared().waitUntil(deadline); }

private:
    Trace* _trace;
    bool _fixedStep;
    mutable int64_t _ticks = 0;
};

// The run loop's clock for a traced run: the machine's, noting when the loop
// first waits after a frame, which ends the frame's work (drawing, swap,
// input).
class PacingClock : public platform::FrameClock {
public:
    int64_t frequency() const override { return platform::MonotonicClock::kTicksPerSecond; }
    int64_t now() const override { return platform::MonotonicClock::shared().now(); }
    void waitUntil(int64_t deadline) override
    {
        if (workEnd == 0) {
            workEnd = now();
        }
        platform::MonotonicClock::shared().waitUntil(deadline);
    }

    // When the current frame's work ended; 0 while it runs.
    int64_t workEnd = 0;
};

void listenForLoops();

// What is on stage: the scene's type, the screens' types, compared by
// identity, and whether the round on it has ended.
struct Stage {
    const std::type_info* scene = nullptr;
    std::array<const std::type_info*, kMaxScreens> screens {};
    std::size_t screenCount = 0;
    bool roundOver = false;

    bool operator==(const Stage& other) const
    {
        return scene == other.scene && screenCount == other.screenCount && roundOver == other.roundOver
            && std::equal(screens.begin(), screens.begin() + screenCount, other.screens.begin());
    }
};

// The results the storefront has posted and delivered so far (0 without one).
uint64_t storefrontTraffic()
{
    steam::Storefront* storefront = steam::Storefront::get();
    return storefront ? storefront->pump().traffic() : 0;
}

class Trace {
public:
    Trace(bool fixedStep, bool traced)
        : directorClock(this, fixedStep)
        , _traced(traced)
    {
        _frameMs.reserve(kReservedFrames);
        _quiet.reserve(kReservedFrames);
        _newCalls = reinterpret_cast<NewCalls>(dlsym(RTLD_DEFAULT, kNewCallsFunction));
    }

    // A director frame starts at `time`: the frame before, if one was drawn, is measured and its stage traced.
    void frameStarts(int64_t time)
    {
        const engine::Director* director = engine::Director::existingInstance();
        const unsigned frames = director ? director->getTotalFrames() : _framesSeen;
        if (_traced && frames != _framesSeen && _frameStart != 0) {
            _framesSeen = frames;
            const int64_t end = pacingClock.workEnd != 0 ? pacingClock.workEnd : time;
            frameDrawn(static_cast<double>(end - _frameStart) / 1e6);
        }
        pacingClock.workEnd = 0;
        _frameStart = time;
    }

    // A control event: the frames right after it answer it and are not steady.
    void inputTaken() { _framesSinceInput = 0; }

    DirectorClock directorClock;
    PacingClock pacingClock;

private:
    void frameDrawn(double ms)
    {
        const long long calls = _newCalls ? _newCalls() : 0;
        const bool allocated = calls != _lastCalls;
        // A frame that sent or took a storefront call (a score upload, a
        // board's download, a stats store with its file write) did one-off work.
        const uint64_t traffic = storefrontTraffic();
        const bool storefrontWork = traffic != _lastTraffic;
        const uint64_t storefrontResults = traffic - _lastTraffic;
        _lastTraffic = traffic;
        const Stage stage = currentStage();
        if (!_started) {
            // The start-up has made the audio manager by the first frame.
            listenForLoops();
        }
        if (!(stage == _stage) || !_started) {
            if (_started) {
                reportStretch();
            }
            reportStage(stage);
            _stage = stage;
            _started = true;
            _frameMs.clear();
            _quiet.clear();
            _allocatingFrames = 0;
            _storefrontFrames = 0;
            _steadyFrames = 0;
        }
        const bool input = takesInput();
        if (input != _input || !_inputReported) {
            engine::logMessage("trace: frame %u input %s", frames(), input ? "on" : "off");
            _input = input;
            _inputReported = true;
        }
        // The frame that shows a new stage is the first of its head.
        const bool settled = _frameMs.size() >= static_cast<std::size_t>(dzRunTrace::kHeadFrames)
            && _framesSinceInput >= dzRunTrace::kHeadFrames;
        if (settled && storefrontWork) {
            ++_storefrontFrames;
        }
        if (storefrontWork && _started) {
            engine::logMessage("trace: frame %u storefront %llu", frames(),
                static_cast<unsigned long long>(storefrontResults));
        }
        const bool quiet = settled && !storefrontWork;
        _frameMs.push_back(ms);
        _quiet.push_back(quiet);
        if (quiet && allocated) {
            ++_allocatingFrames;
        }
        if (quiet && ++_steadyFrames == dzRunTrace::kSteadyFrames) {
            engine::logMessage("trace: frame %u steady %d", frames(), dzRunTrace::kSteadyFrames);
        }
        ++_framesSinceInput;
        // The trace's own lines above allocate; the next frame starts counting after them.
        _lastCalls = _newCalls ? _newCalls() : 0;
    }

    static Stage currentStage()
    {
        Stage stage;
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) {
            return stage;
        }
        if (dynamic_cast<engine::TransitionScene*>(scene) || scene->getChildren().empty()) {
            stage.scene = &typeid(*scene);
            return stage;
        }
        engine::Node* layer = scene->getChildren().at(0);
        stage.scene = &typeid(*layer);
        if (const auto* round = dynamic_cast<const dzRoundStateSource*>(layer)) {
            stage.roundOver = round->getState() >= kDzSceneStateGameOver;
        }
        for (engine::Node* parent : { static_cast<engine::Node*>(scene), layer }) {
            for (engine::Node* child : parent->getChildren()) {
                const std::type_info& type = typeid(*child);
                if (child != layer && stage.screenCount < kMaxScreens && dzRunTrace::namesScreen(type.name())) {
                    stage.screens[stage.screenCount++] = &type;
                }
            }
        }
        return stage;
    }

    // Whether the stage answers controls: no transition runs (the event
    // dispatcher is on) and, when it shows menus, one of them is enabled.
    static bool takesInput()
    {
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* scene = director->getRunningScene();
        if (!scene || !director->getEventDispatcher()->isEnabled() || dynamic_cast<engine::TransitionScene*>(scene)) {
            return false;
        }
        bool menus = false;
        bool enabled = false;
        findMenus(scene, kMenuDepth, menus, enabled);
        return !menus || enabled;
    }

    static void findMenus(engine::Node* node, int depth, bool& menus, bool& enabled)
    {
        for (engine::Node* child : node->getChildren()) {
            if (const auto* menu = dynamic_cast<const dzMenu*>(child)) {
                menus = true;
                enabled = enabled || (menu->enabled && menu->isVisible());
            } else if (depth > 1) {
                findMenus(child, depth - 1, menus, enabled);
            }
            if (enabled) {
                return;
            }
        }
    }

    void reportStage(const Stage& stage) const
    {
        std::string screens;
        for (std::size_t i = 0; i < stage.screenCount; ++i) {
            screens += (i ? "," : "") + dzRunTrace::typeName(stage.screens[i]->name());
        }
        engine::logMessage("trace: frame %u scene %s screens %s%s", frames(),
            stage.scene ? dzRunTrace::typeName(stage.scene->name()).c_str() : "-",
            screens.empty() ? "-" : screens.c_str(), stage.roundOver ? " round_over" : "");
    }

    void reportStretch()
    {
        const std::size_t head = std::min(_frameMs.size(), static_cast<std::size_t>(dzRunTrace::kHeadFrames));
        const double headMax = head ? *std::max_element(_frameMs.begin(), _frameMs.begin() + head) : 0.0;
        std::vector<double> steady;
        for (std::size_t i = 0; i < _frameMs.size(); ++i) {
            if (_quiet[i]) {
                steady.push_back(_frameMs[i]);
            }
        }
        std::sort(steady.begin(), steady.end());
        const double median = steady.empty() ? 0.0 : steady[steady.size() / 2];
        const double longest = steady.empty() ? 0.0 : steady.back();
        engine::logMessage(
            "trace: frame %u stretch frames %zu head_max_ms %.2f steady_median_ms %.2f "
            "steady_max_ms %.2f steady_frames %zu steady_allocating %lld storefront_frames %lld",
            frames(), _frameMs.size(), headMax, median, longest, steady.size(),
            _newCalls ? _allocatingFrames : -1LL, _storefrontFrames);
    }

    static unsigned frames() { return engine::Director::getInstance()->getTotalFrames(); }

    bool _traced;
    NewCalls _newCalls = nullptr;
    long long _lastCalls = 0;
    long long _allocatingFrames = 0;
    int _steadyFrames = 0;
    // Frames past the head and the last input that did storefront work, not counted as steady.
    long long _storefrontFrames = 0;
    uint64_t _lastTraffic = 0;
    int _framesSinceInput = 0;
    unsigned _framesSeen = 0;
    int64_t _frameStart = 0;
    // Per frame of the stretch: its time, and whether it is steady (past the
    // head and kHeadFrames after the last input).
    std::vector<double> _frameMs;
    std::vector<bool> _quiet;
    Stage _stage;
    bool _started = false;
    bool _input = false;
    bool _inputReported = false;
};

int64_t DirectorClock::now() const
{
    const int64_t time = platform::MonotonicClock::shared().now();
    _trace->frameStarts(time);
    return _fixedStep ? ++_ticks : time;
}

bool switchOn(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

std::vector<std::string> tracedEvents(const char* value)
{
    std::vector<std::string> names;
    std::string rest(value);
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find(',', start);
        end = end == std::string::npos ? rest.size() : end;
        const std::string name = rest.substr(start, end - start);
        if (!name.empty() && name != "1") {
            names.push_back(name);
        }
        start = end + 1;
    }
    return names;
}

void listenForTrace(Trace* trace, const char* events)
{
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Before every other listener, so a control that ends a screen is still seen.
    dispatcher->addEventListenerWithFixedPriority(
        engine::EventListenerCustom::create(kDzControlEventName,
            [trace](engine::EventCustom* event) {
                trace->inputTaken();
                if (const auto* input = static_cast<const dzControlInput*>(event->getUserData())) {
                    engine::logMessage("trace: frame %u control %d %s",
                        engine::Director::getInstance()->getTotalFrames(), static_cast<int>(input->control),
                        input->pressed ? "pressed" : "released");
                }
            }),
        -1000000);
    for (const std::string& name : tracedEvents(events)) {
        dispatcher->addEventListenerWithFixedPriority(
            engine::EventListenerCustom::create(name,
                [name](engine::EventCustom*) {
                    engine::logMessage(
                        "trace: frame %u event %s", engine::Director::getInstance()->getTotalFrames(), name.c_str());
                }),
            -1000000);
    }
}

// Logs the named loops as they start and stop; the manager logs only their start.
void listenForLoops()
{
    auto playing = std::make_shared<std::set<std::string>>();
    auto stopped = [playing](const std::string& name) {
        engine::logMessage(
            "trace: frame %u loop_stopped %s", engine::Director::getInstance()->getTotalFrames(), name.c_str());
        playing->erase(name);
    };
    dzAudioManager::getInstance()->setRecorder([playing, stopped](const dzAudioCall& call) {
        switch (call.kind) {
        case dzAudioCall::Kind::PlayLoop:
            // Heard before the manager starts the loop, so a loop still playing is not started again.
            if (!dzAudioManager::getInstance()->isLoopPlaying(call.name) && playing->insert(call.name).second) {
                engine::logMessage("trace: frame %u loop_started %s",
                    engine::Director::getInstance()->getTotalFrames(), call.name.c_str());
            }
            break;
        case dzAudioCall::Kind::StopLoop:
            if (playing->count(call.name)) {
                stopped(call.name);
            }
            break;
        case dzAudioCall::Kind::StopAllLoops: {
            const std::set<std::string> before = *playing;
            for (const std::string& name : before) {
                if (name != call.name) {
                    stopped(name);
                }
            }
            break;
        }
        default:
            break;
        }
    });
}

} // namespace

platform::FrameClock* dzRunTrace::installFromEnvironment()
{
    if (const char* seed = std::getenv(kSeedSwitch); seed != nullptr && *seed != '\0') {
        char* end = nullptr;
        const unsigned long value = std::strtoul(seed, &end, 10);
        if (*end == '\0') {
            dzRandom::setFixedRoundSeed(static_cast<uint32_t>(value));
        } else {
            engine::logMessage("%s: '%s' is not a number; rounds are seeded as usual", kSeedSwitch, seed);
        }
    }
    const bool fixedStep = switchOn(kFixedStepSwitch);
    const char* events = std::getenv(kTraceSwitch);
    const bool traced = switchOn(kTraceSwitch);
    if (!fixedStep && !traced) {
        return nullptr;
    }
    // Lives until the process ends: the director and the run loop hold its clocks to the last frame.
    static std::unique_ptr<Trace> trace;
    trace = std::make_unique<Trace>(fixedStep, traced);
    engine::Director::getInstance()->setFrameClock(&trace->directorClock);
    traceLinesOn = traced;
    if (traced) {
        listenForTrace(trace.get(), events);
    }
    return &trace->pacingClock;
}

void dzRunTrace::note(const char* kind, const std::string& text)
{
    if (traceLinesOn) {
        engine::logMessage(
            "trace: frame %u %s %s", engine::Director::getInstance()->getTotalFrames(), kind, text.c_str());
    }
}

void dzRunTrace::notePlayer(int index, float x, float y, bool grounded)
{
    // Each player's last line.
    struct Written {
        bool any = false;
        bool grounded = false;
        unsigned frame = 0;
    };
    static std::array<Written, kTracedPlayers> written {};
    if (!traceLinesOn || index < 0 || index >= kTracedPlayers) {
        return;
    }
    const unsigned frame = engine::Director::getInstance()->getTotalFrames();
    Written& last = written[static_cast<std::size_t>(index)];
    if (last.any && grounded == last.grounded && frame - last.frame < kPlayerFrames) {
        return;
    }
    last = { true, grounded, frame };
    engine::logMessage("trace: frame %u player %d x %ld y %ld grounded %d", frame, index, std::lround(x),
        std::lround(y), grounded ? 1 : 0);
}

std::string dzRunTrace::typeName(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    constexpr std::string_view kEngine = "engine::";
    if (name.starts_with(kEngine)) {
        name.erase(0, kEngine.size());
    }
    return name;
}

bool dzRunTrace::namesScreen(const char* mangled)
{
    // A class at namespace scope is mangled as its name's length, then the name.
    while (std::isdigit(static_cast<unsigned char>(*mangled))) {
        ++mangled;
    }
    return std::strncmp(mangled, "dzMenu", 6) == 0;
}
