#include "platform/fmod/System.h"

#include "platform/fmod/Bank.h"
#include "platform/fmod/EventDescription.h"
#include "platform/fmod/EventInstance.h"
#include "platform/fmod/SoundData.h"
#include "tests/support/NewCalls.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace FMOD;
using namespace FMOD::Studio;

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> g_stops { 0 };
std::atomic<bool> g_stoppedOffMainThread { false };
std::thread::id g_mainThread;

Result countStops(EventCallbackType type, EventInstance*, void*)
{
    if (type == EventCallbackType::Stopped) {
        g_stoppedOffMainThread = std::this_thread::get_id() != g_mainThread;
        ++g_stops;
    }
    return OK;
}

// Waits up to five seconds for `done`.
template <typename Predicate> bool waitFor(Predicate done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void writeTone(const std::string& path, int milliseconds)
{
    const int rate = 22050;
    std::vector<int16_t> samples(rate * milliseconds / 1000);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * i / rate));
    }
    tvtest::writeWav16(path, rate, samples);
}

// The real clock with OpenAL's file-writing device in place of a sound card,
// so the mixed output can be checked on machines without one. OpenAL reads
// its configuration once per process, before the first device opens; no other
// test in this program opens one. So the folder is made once and kept until
// the program ends, however often the suite runs.
class RealClockSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (s_dir) {
            return;
        }
        s_dir = std::make_unique<tvtest::TempDir>();
        s_output = s_dir->str() + "mix.wav";
        const std::string conf = s_dir->write("alsoft.conf",
            "drivers = wave\nchannels = stereo\nsample-type = int16\n[wave]\nfile = " + s_output + "\n");
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    static std::unique_ptr<tvtest::TempDir> s_dir;
    static std::string s_output;
};

std::unique_ptr<tvtest::TempDir> RealClockSystemTest::s_dir;
std::string RealClockSystemTest::s_output;

TEST_F(RealClockSystemTest, PlaysThroughTheDeviceAndEndsAfterItsLength)
{
    g_mainThread = std::this_thread::get_id();
    g_stops = 0;
    writeTone(s_dir->str() + "tone.wav", 200);
    const std::string bankPath = s_dir->write("tone.bank",
        R"({"events": [{"path": "event:/tone", "kind": "oneshot", "length": 200, "sound": "tone.wav"}]})");

    System* system = nullptr;
    System::create(&system);
    ASSERT_EQ(system->initialize(32, 0, 0, nullptr), OK);
    ASSERT_TRUE(system->hasOutput());
    EXPECT_EQ(system->advanceTime(10), ERR_NOT_MANUAL);

    Bank* bank = nullptr;
    ASSERT_EQ(system->loadBankFile(bankPath.c_str(), LOAD_BANK_NONBLOCKING, &bank), OK);
    ASSERT_TRUE(waitFor([&] {
        LoadingState state = LoadingState::Loading;
        bank->getLoadingState(&state);
        return state != LoadingState::Loading;
    }));
    EventDescription* description = nullptr;
    ASSERT_EQ(system->getEvent("event:/tone", &description), OK) << bank->getLoadingError();
    EventInstance* tone = nullptr;
    description->createInstance(&tone);
    tone->setCallback(countStops);
    tone->start();
    const auto started = Clock::now();
    system->update();
    ASSERT_TRUE(waitFor([] { return g_stops.load() == 1; }));
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(200));
    EXPECT_TRUE(g_stoppedOffMainThread.load());
    tone->release();
    system->release();

    SoundData mix;
    std::string error;
    ASSERT_TRUE(decodeWav(s_output, &mix, &error)) << error;
    int peak = 0;
    for (int16_t sample : mix.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(peak, 4000);
}

// What the engine thread reported, in order, for the waiting test below.
struct Reports {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<EventCallbackType, uint64_t>> calls;
};
Reports g_reports;

Result recordReport(EventCallbackType type, EventInstance* instance, void*)
{
    std::lock_guard<std::mutex> lock(g_reports.mutex);
    g_reports.calls.emplace_back(type, instance->getSerial());
    g_reports.changed.notify_all();
    return OK;
}

// Waits for `count` reports; the ten seconds only keep a lost wake-up from
// hanging the run.
std::vector<std::pair<EventCallbackType, uint64_t>> reportsOnceThereAre(size_t count)
{
    std::unique_lock<std::mutex> lock(g_reports.mutex);
    g_reports.changed.wait_for(lock, std::chrono::seconds(10), [&] { return g_reports.calls.size() >= count; });
    return g_reports.calls;
}

// The engine thread sleeps between rounds: each change that brings work on
// (a start, a resume) must wake it, and the end of each playing one-shot must
// still come, in the order the lengths run out. Every check waits for the
// reports it expects; the order holds however late a busy machine wakes the
// thread, so no step counts on the 30 ms between the two ends.
TEST_F(RealClockSystemTest, TheEngineThreadWakesForNewWorkAndForEachEnd)
{
    {
        std::lock_guard<std::mutex> lock(g_reports.mutex);
        g_reports.calls.clear();
    }
    const std::string bankPath = s_dir->write("quiet.bank", R"({"events": [
        {"path": "event:/short", "kind": "oneshot", "length": 30},
        {"path": "event:/long", "kind": "oneshot", "length": 60}]})");
    System* system = nullptr;
    System::create(&system);
    ASSERT_EQ(system->initialize(32, 0, 0, nullptr), OK);
    Bank* bank = nullptr;
    ASSERT_EQ(system->loadBankFile(bankPath.c_str(), 0, &bank), OK);

    const auto make = [&](const char* path) {
        EventDescription* description = nullptr;
        EventInstance* instance = nullptr;
        EXPECT_EQ(system->getEvent(path, &description), OK);
        if (description) {
            description->createInstance(&instance);
            instance->setCallback(recordReport);
        }
        return instance;
    };
    EventInstance* longShot = make("event:/long");
    EventInstance* shortShot = make("event:/short");
    ASSERT_TRUE(longShot && shortShot);
    const uint64_t longId = longShot->getSerial();
    const uint64_t shortId = shortShot->getSerial();

    longShot->start();
    shortShot->start();
    system->update();
    using Call = std::pair<EventCallbackType, uint64_t>;
    EXPECT_EQ(reportsOnceThereAre(4),
        (std::vector<Call> { { EventCallbackType::Started, longId }, { EventCallbackType::Started, shortId },
            { EventCallbackType::Stopped, shortId },
            { EventCallbackType::Stopped, longId } }));

    // A paused one-shot has no end to wait for until it resumes: past its
    // length the engine thread has gone to sleep with nothing due, and only
    // the resume can wake it.
    longShot->start();
    system->update();
    longShot->setPaused(true);
    ASSERT_EQ(reportsOnceThereAre(5).size(), 5u);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(reportsOnceThereAre(5).size(), 5u);
    longShot->setPaused(false);
    const std::vector<Call> afterResume = reportsOnceThereAre(6);
    ASSERT_EQ(afterResume.size(), 6u);
    EXPECT_EQ(afterResume.back(), (Call { EventCallbackType::Stopped, longId }));

    longShot->release();
    shortShot->release();
    system->release();
}

std::atomic<int> g_quietStops { 0 };

Result countQuietStops(EventCallbackType type, EventInstance*, void*)
{
    if (type == EventCallbackType::Stopped) {
        ++g_quietStops;
    }
    return OK;
}

// The real clock's engine loop (sleeping until there is work or an end is
// due, ending one-shots, reporting them, handing the released ones back for
// reuse) allocates nothing, from its first round on: its lists get their room
// before the thread runs. The counted span starts the instances and ends once
// the engine thread has joined; the caller only waits meanwhile and the
// callback only counts, so the calls counted are the engine's.
TEST_F(RealClockSystemTest, TheEngineLoopAllocatesNothing)
{
    const std::string bankPath = s_dir->write("counted.bank", R"({"events": [
        {"path": "event:/short", "kind": "oneshot", "length": 20},
        {"path": "event:/long", "kind": "oneshot", "length": 40}]})");
    g_quietStops = 0;
    System* system = nullptr;
    System::create(&system);
    ASSERT_EQ(system->initialize(32, 0, 0, nullptr), OK);
    Bank* bank = nullptr;
    ASSERT_EQ(system->loadBankFile(bankPath.c_str(), 0, &bank), OK);
    std::vector<EventInstance*> shots;
    for (const char* path : { "event:/long", "event:/short", "event:/long", "event:/short", "event:/short" }) {
        EventDescription* description = nullptr;
        ASSERT_EQ(system->getEvent(path, &description), OK);
        EventInstance* shot = nullptr;
        description->createInstance(&shot);
        shot->setCallback(countQuietStops);
        shots.push_back(shot);
    }
    bool allStopped = false;
    const long long calls = tvtest::countNewCalls([&] {
        for (EventInstance* shot : shots) {
            shot->start();
            shot->release();
        }
        system->update();
        allStopped = waitFor([&] { return g_quietStops.load() == static_cast<int>(shots.size()); });
        system->release();
    });
    EXPECT_TRUE(allStopped);
    EXPECT_EQ(calls, 0) << "the real-clock engine loop allocated";
}

} // namespace
