#include "platform/fmod/System.h"

#include "platform/fmod/Bank.h"
#include "platform/fmod/Bus.h"
#include "platform/fmod/EventDescription.h"
#include "platform/fmod/EventInstance.h"
#include "tests/support/CountingNew.h"
#include "tests/support/Sanitized.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace FMOD;
using namespace FMOD::Studio;

namespace {

// What the event callbacks saw, from the engine thread.
struct CallbackRecord {
    EventCallbackType type;
    EventInstance* instance;
    uint64_t serial;
    std::thread::id thread;
};

std::mutex g_recordMutex;
std::vector<CallbackRecord> g_records;

Result recordCallback(EventCallbackType type, EventInstance* instance, void*)
{
    std::lock_guard<std::mutex> lock(g_recordMutex);
    g_records.push_back({ type, instance, instance->getSerial(), std::this_thread::get_id() });
    return OK;
}

const char* kBank = R"({
    "buses": ["bus:/Music"],
    "events": [
        { "path": "event:/shot", "kind": "oneshot", "length": 100, "bus": "bus:/SFX" },
        { "path": "event:/held", "kind": "sustained", "length": 300 },
        { "path": "event:/loop", "kind": "loop", "length": 100, "bus": "bus:/Music" }
    ]
})";

class ManualSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            std::lock_guard<std::mutex> lock(g_recordMutex);
            g_records.clear();
        }
        ASSERT_EQ(System::create(&system), OK);
        ASSERT_EQ(system->initialize(32, INIT_MANUAL_CLOCK, 0, nullptr), OK);
    }
    void TearDown() override { system->release(); }

    Bank* loadBank(const std::string& name, const std::string& manifest)
    {
        Bank* bank = nullptr;
        EXPECT_EQ(system->loadBankFile(dir.write(name, manifest).c_str(), LOAD_BANK_NONBLOCKING, &bank), OK);
        EXPECT_EQ(system->advanceTime(0), OK);
        return bank;
    }

    // A started instance with the recording callback, playing from now.
    EventInstance* play(const char* path)
    {
        EventDescription* description = nullptr;
        EXPECT_EQ(system->getEvent(path, &description), OK);
        EventInstance* instance = nullptr;
        if (description) {
            description->createInstance(&instance);
            instance->setCallback(recordCallback);
            instance->start();
            system->update();
        }
        return instance;
    }

    std::vector<CallbackRecord> records()
    {
        std::lock_guard<std::mutex> lock(g_recordMutex);
        return g_records;
    }

    size_t stopsOf(EventInstance* instance)
    {
        size_t count = 0;
        for (const CallbackRecord& record : records()) {
            count += record.instance == instance && record.type == EventCallbackType::Stopped;
        }
        return count;
    }

    static PlaybackState stateOf(EventInstance* instance)
    {
        PlaybackState state = PlaybackState::Stopped;
        instance->getPlaybackState(&state);
        return state;
    }

    static int timelineOf(EventInstance* instance)
    {
        int position = -1;
        instance->getTimelinePosition(&position);
        return position;
    }

    tvtest::TempDir dir;
    System* system = nullptr;
};

TEST_F(ManualSystemTest, BanksLoadOnTheEngineThreadAndThenOfferTheirEventsAndBuses)
{
    Bank* bank = nullptr;
    ASSERT_EQ(system->loadBankFile(dir.write("a.bank", kBank).c_str(), LOAD_BANK_NONBLOCKING, &bank), OK);
    ASSERT_NE(bank, nullptr);
    LoadingState state = LoadingState::Unloaded;
    EXPECT_EQ(bank->getLoadingState(&state), OK);
    EXPECT_EQ(state, LoadingState::Loading);
    EventDescription* description = nullptr;
    EXPECT_EQ(system->getEvent("event:/shot", &description), ERR_NOT_FOUND);
    Bus* bus = nullptr;
    EXPECT_EQ(system->getBus("bus:/Music", &bus), ERR_NOT_FOUND);

    ASSERT_EQ(system->advanceTime(0), OK);
    EXPECT_EQ(bank->getLoadingState(&state), OK);
    EXPECT_EQ(state, LoadingState::Loaded);
    EXPECT_EQ(bank->getLoadingError(), "");
    EXPECT_EQ(bank->loadSampleData(), OK);
    ASSERT_EQ(system->getEvent("event:/shot", &description), OK);
    int length = 0;
    EXPECT_EQ(description->getLength(&length), OK);
    EXPECT_EQ(length, 100);
    EXPECT_EQ(system->getBus("bus:/Music", &bus), OK);
    EXPECT_EQ(system->getBus("bus:/SFX", &bus), OK);
    EXPECT_EQ(system->getBus("bus:/Nothing", &bus), ERR_NOT_FOUND);
    EXPECT_EQ(system->getEvent("event:/nothing", &description), ERR_NOT_FOUND);
    EXPECT_EQ(description, nullptr);
}

TEST_F(ManualSystemTest, BanksThatCannotBeReadReachTheErrorState)
{
    const struct {
        const char* name;
        std::string path;
        const char* expected;
    } cases[] = {
        { "missing file", dir.str() + "absent.bank", "cannot open" },
        { "not JSON", dir.write("text.bank", "FSB5 binary"), "not JSON" },
        { "bad event", dir.write("bad.bank", R"({"events": [{"path": "event:/x"}]})"), "\"kind\"" },
        { "missing sound",
            dir.write("nosound.bank",
                R"({"events": [{"path": "event:/y", "kind": "oneshot", "length": 5, "sound": "y.wav"}]})"),
            "y.wav" },
        { "event of another bank",
            dir.write(
                "twice.bank", R"({"events": [{"path": "event:/shot", "kind": "oneshot", "length": 5}]})"),
            "already loaded" },
    };
    loadBank("a.bank", kBank);
    for (const auto& c : cases) {
        Bank* bank = nullptr;
        ASSERT_EQ(system->loadBankFile(c.path.c_str(), LOAD_BANK_NONBLOCKING, &bank), OK) << c.name;
        ASSERT_EQ(system->advanceTime(0), OK);
        LoadingState state = LoadingState::Loaded;
        EXPECT_EQ(bank->getLoadingState(&state), OK);
        EXPECT_EQ(state, LoadingState::Error) << c.name;
        EXPECT_NE(bank->getLoadingError().find(c.expected), std::string::npos)
            << c.name << ": " << bank->getLoadingError();
    }
    EventDescription* description = nullptr;
    EXPECT_EQ(system->getEvent("event:/y", &description), ERR_NOT_FOUND);
}

// In a child process: loads the bank on the engine thread of a new system,
// with the address space capped a little above what the process uses when
// `capMemory`; prints the loading error, removes `folder` when one is given
// and exits with 0 when the bank failed. An alarm ends a child that waits.
[[noreturn]] void loadBankAndExit(const std::string& bank, bool capMemory, const std::string& folder = {})
{
    alarm(10);
    System* system = nullptr;
    System::create(&system);
    system->initialize(32, INIT_MANUAL_CLOCK, 0, nullptr);
    if (capMemory) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t cap = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (4 << 20);
        const rlimit limit { cap, cap };
        setrlimit(RLIMIT_AS, &limit);
    }
    Bank* loaded = nullptr;
    system->loadBankFile(bank.c_str(), LOAD_BANK_NONBLOCKING, &loaded);
    system->advanceTime(0);
    LoadingState state = LoadingState::Loaded;
    loaded->getLoadingState(&state);
    std::fprintf(stderr, "%s\n", loaded->getLoadingError().c_str());
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::exit(state == LoadingState::Error ? 0 : 1);
}

// A bank, or a sound file a bank names, that is a FIFO, a link to a device
// that never ends or a file far larger than any real one puts the bank in the
// Error state at once: it is never waited on nor read whole. Each load runs
// in a child process that an alarm stops.
TEST(SystemFiles, BanksAndSoundsThatAreNoRealFilesFailAtOnce)
{
    // The child shares the folder made here.
    GTEST_FLAG_SET(death_test_style, "fast");
    const struct {
        const char* kind;
        const char* error;
    } kinds[] = {
        { "FIFO", "not a regular file" },
        { "link to /dev/zero", "not a regular file" },
        { "1 GiB file", "larger than any real" },
    };
    for (const bool sound : { false, true }) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(sound ? "sound, " : "bank, ") + kind.kind);
            tvtest::TempDir dir;
            const std::filesystem::path file = dir.path() / (sound ? "hostile.wav" : "hostile.bank");
            if (std::string(kind.kind) == "FIFO") {
                ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            } else if (std::string(kind.kind) == "link to /dev/zero") {
                std::filesystem::create_symlink("/dev/zero", file);
            } else {
                dir.write(file.filename().string(), "RIFF");
                // Sparse: reading it whole would take a gigabyte.
                std::filesystem::resize_file(file, std::uintmax_t(1) << 30);
            }
            const std::string bank = sound
                ? dir.write("a.bank",
                    R"({"events": [{"path": "event:/x", "kind": "oneshot", "length": 5, "sound": "hostile.wav"}]})")
                : file.string();
            EXPECT_EXIT(loadBankAndExit(bank, false), testing::ExitedWithCode(0), kind.error);
        }
    }
}

// Memory running out while a bank loads on the engine thread fails that bank;
// the engine, and the game with it, goes on. The child is a new run of this
// program: a child forked from this one would inherit the malloc arenas that
// earlier tests' engine threads left behind, address space already counted
// under the cap in which its engine thread would find room for the sound.
TEST(SystemFiles, RunningOutOfMemoryFailsTheBank)
{
    if (TV_TEST_SANITIZED) {
        GTEST_SKIP() << "a sanitizer's shadow memory takes the address space the cap counts";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Made again by the child, which removes its own.
    tvtest::TempDir dir;
    tvtest::writeWav16(dir.str() + "big.wav", 8000, std::vector<int16_t>(3 << 20));
    const std::string bank = dir.write("big.bank",
        R"({"events": [{"path": "event:/big", "kind": "oneshot", "length": 5, "sound": "big.wav"}]})");
    EXPECT_EXIT(loadBankAndExit(bank, true, dir.str()), testing::ExitedWithCode(0), "not enough memory");
}

// The decoded sound of all banks together stays within the budget: a bank
// whose sounds would pass it fails, its sounds counted together and the
// decoded ones given back; the banks before it keep playing and a later one
// that fits in what is left still loads.
TEST_F(ManualSystemTest, BanksPastTheDecodedSoundBudgetOfAllBanksFail)
{
    system->setDecodedSoundBudget(10000);
    for (const char* name : { "a", "b", "c", "d" }) {
        tvtest::writeWav16(dir.str() + name + ".wav", 8000, std::vector<int16_t>(1500)); // 3000 bytes
    }
    const auto bankOf = [](std::vector<std::string> sounds) {
        std::string events;
        for (const std::string& sound : sounds) {
            events += std::string(events.empty() ? "" : ",") + R"({"path": "event:/)" + sound
                + R"(", "kind": "oneshot", "length": 5, "sound": ")" + sound + R"(.wav"})";
        }
        return R"({"events": [)" + events + "]}";
    };
    const struct {
        const char* name;
        std::vector<std::string> sounds;
        LoadingState state;
    } banks[] = {
        { "first.bank", { "a", "b" }, LoadingState::Loaded }, // 6000 bytes
        { "second.bank", { "c", "d" }, LoadingState::Error }, // 12000 together; c alone fits
        { "third.bank", { "c" }, LoadingState::Loaded }, // 9000
        { "fourth.bank", { "d" }, LoadingState::Error },
    };
    for (const auto& b : banks) {
        Bank* bank = loadBank(b.name, bankOf(b.sounds));
        ASSERT_NE(bank, nullptr);
        LoadingState state = LoadingState::Loading;
        bank->getLoadingState(&state);
        EXPECT_EQ(state, b.state) << b.name << ": " << bank->getLoadingError();
        if (b.state == LoadingState::Error) {
            EXPECT_NE(bank->getLoadingError().find("d.wav"), std::string::npos) << bank->getLoadingError();
            EXPECT_NE(
                bank->getLoadingError().find("budget for the decoded sound of all banks"), std::string::npos)
                << bank->getLoadingError();
        }
    }
    EventDescription* description = nullptr;
    EXPECT_EQ(system->getEvent("event:/d", &description), ERR_NOT_FOUND);
    EventInstance* a = play("event:/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(stateOf(a), PlaybackState::Playing);
    a->release();
}

TEST_F(ManualSystemTest, LoadingRefusesBadArgumentsAndRepeatedPaths)
{
    Bank* bank = reinterpret_cast<Bank*>(1);
    EXPECT_EQ(system->loadBankFile("", LOAD_BANK_NONBLOCKING, &bank), ERR_INVALID_PARAM);
    EXPECT_EQ(bank, nullptr);
    const std::string path = dir.write("a.bank", kBank);
    ASSERT_EQ(system->loadBankFile(path.c_str(), LOAD_BANK_NORMAL, &bank), OK);
    // A blocking load is done when the call returns.
    LoadingState state = LoadingState::Loading;
    bank->getLoadingState(&state);
    EXPECT_EQ(state, LoadingState::Loaded);
    std::string loadedPath;
    bank->getPath(&loadedPath);
    EXPECT_EQ(loadedPath, path);
    EXPECT_EQ(system->loadBankFile(path.c_str(), LOAD_BANK_NONBLOCKING, &bank), ERR_ALREADY_LOADED);
    EXPECT_EQ(bank, nullptr);

    System* fresh = nullptr;
    System::create(&fresh);
    EXPECT_EQ(fresh->loadBankFile(path.c_str(), 0, &bank), ERR_UNINITIALIZED);
    EXPECT_EQ(fresh->advanceTime(1), ERR_UNINITIALIZED);
    fresh->release();
    EXPECT_EQ(system->initialize(32, INIT_MANUAL_CLOCK, 0, nullptr), ERR_INITIALIZED);
}

TEST_F(ManualSystemTest, AOneShotEndsAfterItsLengthAndReportsOnTheEngineThread)
{
    loadBank("a.bank", kBank);
    EventInstance* shot = play("event:/shot");
    ASSERT_EQ(system->advanceTime(99), OK);
    EXPECT_EQ(stateOf(shot), PlaybackState::Playing);
    EXPECT_EQ(timelineOf(shot), 99);
    EXPECT_EQ(stopsOf(shot), 0u);

    ASSERT_EQ(system->advanceTime(1), OK);
    EXPECT_EQ(stateOf(shot), PlaybackState::Stopped);
    const std::vector<CallbackRecord> seen = records();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, EventCallbackType::Started);
    EXPECT_EQ(seen[1].type, EventCallbackType::Stopped);
    EXPECT_EQ(seen[1].instance, shot);
    EXPECT_NE(seen[1].thread, std::this_thread::get_id());
    shot->release();
}

// A round that comes late finds the one-shots past their ends: the one whose
// length ran out first is reported first, whichever started first, and of
// two that ran out together the one started first.
TEST_F(ManualSystemTest, OneShotsEndingInOneRoundReportInTheOrderTheirLengthsRanOut)
{
    loadBank("two.bank", R"({"events": [
        {"path": "event:/short", "kind": "oneshot", "length": 30},
        {"path": "event:/long", "kind": "oneshot", "length": 60}]})");
    EventInstance* longShot = play("event:/long");
    EventInstance* shortShot = play("event:/short");
    EventInstance* secondShort = play("event:/short");
    ASSERT_EQ(system->advanceTime(100), OK);
    std::vector<EventInstance*> stopped;
    for (const CallbackRecord& record : records()) {
        if (record.type == EventCallbackType::Stopped) {
            stopped.push_back(record.instance);
        }
    }
    EXPECT_EQ(stopped, (std::vector<EventInstance*> { shortShot, secondShort, longShot }));
    longShot->release();
    shortShot->release();
    secondShort->release();
}

// The game plays one-shots all the time, so the engine thread's round that
// ends them (ordering them, reporting them, handing the released ones back
// for reuse) allocates nothing once its lists have grown. The caller waits in
// advanceTime while the round runs and no other thread works, so the calls
// counted are the engine thread's.
TEST_F(ManualSystemTest, ARoundThatEndsSeveralOneShotsAllocatesNothing)
{
    loadBank("three.bank", R"({"events": [
        {"path": "event:/short", "kind": "oneshot", "length": 30},
        {"path": "event:/long", "kind": "oneshot", "length": 60},
        {"path": "event:/longer", "kind": "oneshot", "length": 90}]})");
    {
        std::lock_guard<std::mutex> lock(g_recordMutex);
        g_records.reserve(64);
    }
    // Equal lengths among them, so some end with equal overruns.
    const char* paths[] = { "event:/longer", "event:/short", "event:/long", "event:/short", "event:/long" };
    auto playReleased = [&] {
        for (const char* path : paths) {
            play(path)->release();
        }
    };
    // The first round grows the lists; the second ends instances made again from the spare ones.
    playReleased();
    ASSERT_EQ(system->advanceTime(100), OK);
    playReleased();
    const long long calls = tvtest::countNewCalls([&] { EXPECT_EQ(system->advanceTime(100), OK); });
    EXPECT_EQ(calls, 0) << "the engine thread allocated while ending one-shots";
    size_t stops = 0;
    for (const CallbackRecord& record : records()) {
        stops += record.type == EventCallbackType::Stopped;
    }
    EXPECT_EQ(stops, 2 * std::size(paths));
}

TEST_F(ManualSystemTest, StartTakesEffectAtTheNextUpdate)
{
    loadBank("a.bank", kBank);
    EventDescription* description = nullptr;
    system->getEvent("event:/shot", &description);
    EventInstance* shot = nullptr;
    description->createInstance(&shot);
    EXPECT_EQ(stateOf(shot), PlaybackState::Stopped);
    shot->start();
    shot->setCallback(recordCallback);
    system->advanceTime(500);
    EXPECT_EQ(stateOf(shot), PlaybackState::Starting);
    EXPECT_TRUE(records().empty());

    system->update();
    system->advanceTime(100);
    EXPECT_EQ(stopsOf(shot), 1u);
}

TEST_F(ManualSystemTest, PausingFreezesTheTimeline)
{
    loadBank("a.bank", kBank);
    EventInstance* shot = play("event:/shot");
    system->advanceTime(50);
    ASSERT_EQ(shot->setPaused(true), OK);
    system->advanceTime(500);
    EXPECT_EQ(stateOf(shot), PlaybackState::Playing);
    EXPECT_EQ(timelineOf(shot), 50);
    bool paused = false;
    shot->getPaused(&paused);
    EXPECT_TRUE(paused);

    shot->setPaused(false);
    system->advanceTime(49);
    EXPECT_EQ(stopsOf(shot), 0u);
    system->advanceTime(1);
    EXPECT_EQ(stopsOf(shot), 1u);
}

TEST_F(ManualSystemTest, ASustainedEventEndsAtItsKeyOffCue)
{
    loadBank("a.bank", kBank);
    EventInstance* held = play("event:/held");
    system->advanceTime(1000);
    EXPECT_EQ(stateOf(held), PlaybackState::Playing);
    EXPECT_EQ(timelineOf(held), 300);

    CueInstance* cue = nullptr;
    EXPECT_EQ(held->getCue("release", &cue), ERR_NOT_FOUND);
    ASSERT_EQ(held->getCue("keyOff", &cue), OK);
    ASSERT_EQ(cue->trigger(), OK);
    EXPECT_EQ(stateOf(held), PlaybackState::Stopped);
    EXPECT_EQ(stopsOf(held), 0u);
    system->advanceTime(0);
    EXPECT_EQ(stopsOf(held), 1u);

    EventInstance* shot = play("event:/shot");
    EXPECT_EQ(shot->getCue("keyOff", &cue), ERR_NOT_FOUND);
}

TEST_F(ManualSystemTest, ALoopNeverEndsByItselfAndItsTimelineWraps)
{
    loadBank("a.bank", kBank);
    EventInstance* loop = play("event:/loop");
    system->advanceTime(250);
    EXPECT_EQ(stateOf(loop), PlaybackState::Playing);
    EXPECT_EQ(timelineOf(loop), 50);
    ASSERT_EQ(loop->setTimelinePosition(30), OK);
    EXPECT_EQ(timelineOf(loop), 30);
    system->advanceTime(5);
    EXPECT_EQ(timelineOf(loop), 35);
    EXPECT_EQ(stopsOf(loop), 0u);

    ASSERT_EQ(loop->stop(StopMode::AllowFadeout), OK);
    system->advanceTime(0);
    EXPECT_EQ(stopsOf(loop), 1u);
    // Stopping again reports nothing more.
    loop->stop(StopMode::Immediate);
    system->advanceTime(0);
    EXPECT_EQ(stopsOf(loop), 1u);
}

TEST_F(ManualSystemTest, AnInstanceStoppedBeforeItsStartTookEffectNeverReports)
{
    loadBank("a.bank", kBank);
    EventDescription* description = nullptr;
    system->getEvent("event:/shot", &description);
    EventInstance* shot = nullptr;
    description->createInstance(&shot);
    shot->setCallback(recordCallback);
    shot->start();
    shot->stop(StopMode::Immediate);
    system->update();
    system->advanceTime(200);
    EXPECT_EQ(stateOf(shot), PlaybackState::Stopped);
    EXPECT_TRUE(records().empty());
}

TEST_F(ManualSystemTest, ReleasedInstancesStillReportAndSerialsAreNeverReused)
{
    loadBank("a.bank", kBank);
    EventInstance* first = play("event:/shot");
    const uint64_t firstSerial = first->getSerial();
    first->release();
    system->advanceTime(100);
    EventInstance* second = play("event:/shot");
    system->advanceTime(0);
    EXPECT_GT(second->getSerial(), firstSerial);
    const std::vector<CallbackRecord> seen = records();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].type, EventCallbackType::Stopped);
    EXPECT_EQ(seen[1].serial, firstSerial);
}

// A destroyed instance's storage is taken by the next instance made: it must
// start out as a new instance of its own event, with nothing of the old one.
TEST_F(ManualSystemTest, AReusedInstanceStartsAfresh)
{
    loadBank("a.bank", kBank);
    EventInstance* first = play("event:/shot");
    first->setVolume(0.5f);
    first->setParameterValue("pitch", 0.25f);
    const uint64_t firstSerial = first->getSerial();
    first->release();
    system->advanceTime(100);

    EventInstance* second = play("event:/loop");
    EXPECT_EQ(second, first) << "the finished instance is reused";
    EXPECT_GT(second->getSerial(), firstSerial);
    float value = 0.0f;
    EXPECT_EQ(second->getVolume(&value), OK);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(second->getParameterValue("pitch", &value), ERR_NOT_FOUND);
    // A loop now: it wraps instead of ending after the shot's length.
    system->advanceTime(150);
    EXPECT_EQ(stateOf(second), PlaybackState::Playing);
    EXPECT_EQ(timelineOf(second), 50);
    second->stop(StopMode::Immediate);
    system->advanceTime(0);
    const std::vector<CallbackRecord> seen = records();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().type, EventCallbackType::Stopped);
    EXPECT_EQ(seen.back().serial, second->getSerial());
}

TEST_F(ManualSystemTest, InstancesKeepVolumeParametersAndPosition)
{
    loadBank("a.bank", kBank);
    EventInstance* shot = play("event:/shot");
    float value = 0.0f;
    EXPECT_EQ(shot->getParameterValue("pitch", &value), ERR_NOT_FOUND);
    EXPECT_EQ(shot->setParameterValue("pitch", 0.25f), OK);
    EXPECT_EQ(shot->getParameterValue("pitch", &value), OK);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(shot->setParameterValue("", 1.0f), ERR_INVALID_PARAM);
    EXPECT_EQ(shot->setVolume(-1.0f), ERR_INVALID_PARAM);
    EXPECT_EQ(shot->setVolume(0.5f), OK);
    EXPECT_EQ(shot->getVolume(&value), OK);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Attributes3D attributes;
    attributes.position.z = 4.0f;
    EXPECT_EQ(shot->set3DAttributes(&attributes), OK);
    Attributes3D read;
    shot->get3DAttributes(&read);
    EXPECT_FLOAT_EQ(read.position.z, 4.0f);
}

TEST_F(ManualSystemTest, BusesMuteAndUnmute)
{
    loadBank("a.bank", kBank);
    Bus* music = nullptr;
    ASSERT_EQ(system->getBus("bus:/Music", &music), OK);
    bool muted = true;
    music->getMute(&muted);
    EXPECT_FALSE(muted);
    play("event:/loop");
    EXPECT_EQ(music->setMute(true), OK);
    music->getMute(&muted);
    EXPECT_TRUE(muted);
    EXPECT_FALSE(system->hasOutput());
}

} // namespace
