/*
 * Tests dzAudioManager against an FMOD Studio system on a manual clock, so engine time moves only
 * when a test calls advanceTime. Each frame() runs the three steps of a game frame in order: the
 * engine thread advances, the director's scheduler delivers queued end reports, and the manager's
 * update runs. Log lines go into g_log through a sink, and tests search them for failures. The
 * tests cover handle slots and their generations, bank loading and decode budgets, stale end
 * reports, loops kept by name, pausing, bus mutes and the call recorder.
 */
#include "game/app/audio/dzAudioManager.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "platform/fmod/Bank.h"
#include "platform/fmod/Bus.h"
#include "platform/fmod/EventInstance.h"
#include "platform/fmod/System.h"
#include "tests/engine/director/DirectorTestSupport.h"
#include "tests/support/GsmWav.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <iterator>
#include <mutex>
#include <string>
#include <vector>

using FMOD::Studio::EventInstance;
using FMOD::Studio::PlaybackState;

namespace {

// The 100 lengths fit the 100 ms frames after which the tests expect one-shots to have ended.
// charge is sustained and runs until a keyOff cue. jingle is a one-shot but is also played as a
// loop.
const char* kMasterBank = R"({
    "buses": ["bus:/Interface", "bus:/SFX", "bus:/Music"],
    "events": [
        { "path": "event:/Interface/click", "kind": "oneshot", "length": 100, "bus": "bus:/Interface" },
        { "path": "event:/SFX/charge", "kind": "sustained", "length": 100, "bus": "bus:/SFX" },
        { "path": "event:/Music/jingle", "kind": "oneshot", "length": 100, "bus": "bus:/Music" }
    ]
})";

// The loops are 1000 long, so a loop's timeline wraps: 50 + 1000 ms lands on position 50 again.
const char* kMusicBank = R"({
    "events": [
        { "path": "event:/Music/menu", "kind": "loop", "length": 1000, "bus": "bus:/Music" },
        { "path": "event:/Music/arena", "kind": "loop", "length": 1000, "bus": "bus:/Music" }
    ]
})";

const char* kClick = "event:/Interface/click";

// Guards g_log, which captureLog appends to and linesWith reads.
std::mutex g_logMutex;
std::vector<std::string> g_log;

// The context pointer is ignored; every line is kept whole, to be searched by substring later.
void captureLog(void*, const char* line)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(line);
}

// The manager on a manual clock, with the director's scheduler for its end
// reports. Time moves only when a test says so.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The director is purged first, so the scheduler fetched next starts empty for each test.
        tvtest::purgeDirector();
        scheduler = engine::Director::getInstance()->getScheduler();
        // With the manual clock the engine does no work between frames, which makes end reports
        // happen at exact, test-chosen times.
        audio = dzAudioManager::resetInstance(FMOD::Studio::INIT_MANUAL_CLOCK);
        system = audio->getSystem();
        ASSERT_NE(system, nullptr);
        // The log is cleared before the sink is installed, so only this test's lines are searched.
        // The sink is registered under this fixture, and TearDown removes it by the same pointer.
        g_log.clear();
        engine::setLogSink(captureLog, this);
    }
    void TearDown() override
    {
        engine::clearLogSink(this);
        // The manager goes before the director is purged, the reverse of SetUp's order.
        dzAudioManager::destroyInstance();
        tvtest::purgeDirector();
    }

    // Starts loading the banks and sets a callback that counts its calls.
    void startLoading(const std::vector<std::pair<std::string, std::string>>& banks)
    {
        for (const auto& [name, manifest] : banks) {
            // An empty manifest writes no file, so the path names a bank that does not exist and
            // must fail as missing.
            audio->loadBank(manifest.empty() ? dir.str() + name : dir.write(name, manifest));
        }
        // The callback is set after the loads are requested; the manager still calls it once every
        // requested bank has loaded or failed.
        audio->setBanksLoadedCallback([this] { ++banksLoadedCalls; });
    }

    // Loads the two banks and applies the mutes, as the loading screen's frames do.
    void loadAll()
    {
        startLoading({ { "Master Bank.bank", kMasterBank }, { "Music.bank", kMusicBank } });
        // The first frame finishes the loads and fires the callback. The second applies the mute
        // settings, which only happens on the frame after loading, as
        // MutesFollowTheSettingsOnTheFrameAfter shows.
        frame();
        frame();
        ASSERT_EQ(banksLoadedCalls, 1);
    }

    // One game frame: the sound engine's thread works through `ms` of time,
    // then the main thread runs the scheduler (end reports) and the audio update.
    void frame(int ms = 0)
    {
        // Order matters: the engine advances and posts end reports, the scheduler delivers them on
        // the main thread, and only then does update run.
        ASSERT_EQ(system->advanceTime(ms), FMOD::OK);
        scheduler->update(ms / 1000.0f);
        audio->update();
    }

    bool muted(const char* path)
    {
        FMOD::Studio::Bus* bus = nullptr;
        bool mute = false;
        // A bus that is not found reads as not muted, so this also works before any bank has
        // loaded.
        if (system->getBus(path, &bus) == FMOD::OK) {
            bus->getMute(&mute);
        }
        return mute;
    }

    // The logged lines that hold `text`.
    static std::vector<std::string> linesWith(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        std::vector<std::string> lines;
        for (const std::string& line : g_log) {
            if (line.find(text) != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    bool logMentions(const std::string& text) { return !linesWith(text).empty(); }

    static PlaybackState stateOf(EventInstance* instance)
    {
        // If the query fails, the instance counts as Stopped.
        PlaybackState state = PlaybackState::Stopped;
        instance->getPlaybackState(&state);
        return state;
    }

    tvtest::TempDir dir;
    engine::Scheduler* scheduler = nullptr;
    dzAudioManager* audio = nullptr;
    FMOD::Studio::System* system = nullptr;
    int banksLoadedCalls = 0;
};

// A handle is slot + generation × kMaxEvents. Free slots are taken from the front of a free list,
// and a freed slot goes to the back with its generation raised by one.
TEST_F(AudioManagerTest, HandlesAreTakenFromTheFrontAndGivenBackAtTheEnd)
{
    constexpr int kSlots = dzAudioManager::kMaxEvents;
    loadAll();
    EXPECT_EQ(audio->playEvent(kClick), 0);
    EXPECT_EQ(audio->playEvent(kClick), 1);
    EXPECT_EQ(audio->playEvent(kClick), 2);
    // Slot 0 moves behind slots 4 to kSlots − 1 in the free list, so the next play takes slot 3.
    audio->stopEvent(0);
    EXPECT_EQ(audio->playEvent(kClick), 3);

    for (int handle = 4; handle < kSlots; ++handle) {
        ASSERT_EQ(audio->playEvent(kClick), handle);
    }
    // The freed slot 0 came back last, under its next generation.
    EXPECT_EQ(audio->playEvent(kClick), kSlots);
    EXPECT_EQ(audio->getFreeHandleCount(), 0);
    EXPECT_EQ(audio->playEvent(kClick), -1);
    // The free list is then just slot 17, handed out again as generation 1: kSlots + 17.
    audio->stopEvent(17);
    EXPECT_EQ(audio->playEvent(kClick), kSlots + 17);

    // Never given out, or given out and stopped since.
    for (int unknown : { -1, 0, 17, 2 * kSlots, 1000 }) {
        audio->stopEvent(unknown);
    }
    // The first stop frees slot 5; the second finds the handle no longer live and does nothing, so
    // exactly one slot is free.
    audio->stopEvent(5);
    audio->stopEvent(5);
    EXPECT_EQ(audio->getFreeHandleCount(), 1);
}

TEST_F(AudioManagerTest, StopAllEventsGivesTheHandlesBackInAscendingOrder)
{
    loadAll();
    for (int i = 0; i < 5; ++i) {
        audio->playEvent(kClick);
    }
    // Stopping handle 2 puts slot 2 at the back of the free list.
    audio->stopEvent(2);
    EventInstance* stopped = audio->getEventInstance(4);
    // stopAllEvents stops the live instances and appends slots 0, 1, 3 and 4 in ascending order.
    // The list becomes 5…k−1, 2, 0, 1, 3, 4.
    audio->stopAllEvents();
    EXPECT_EQ(stateOf(stopped), PlaybackState::Stopped);
    EXPECT_EQ(audio->getFreeHandleCount(), dzAudioManager::kMaxEvents);
    for (int handle = 5; handle < dzAudioManager::kMaxEvents; ++handle) {
        ASSERT_EQ(audio->playEvent(kClick), handle);
    }
    std::vector<int> next;
    for (int i = 0; i < 5; ++i) {
        next.push_back(audio->playEvent(kClick));
    }
    // Second generations: each slot was freed once.
    const int k = dzAudioManager::kMaxEvents;
    // After the untouched slots 5…k−1 come the freed ones in list order, each in generation 1:
    // k+2, k+0, k+1, k+3, k+4.
    EXPECT_EQ(next, (std::vector<int> { k + 2, k + 0, k + 1, k + 3, k + 4 }));
}

TEST_F(AudioManagerTest, AnUnknownEventTakesNoHandleAndStartsNoLoop)
{
    loadAll();
    // Twice as many tries as there are slots: if a failed play took a slot, the later tries would
    // run out and the free count below would drop.
    for (int i = 0; i < 2 * dzAudioManager::kMaxEvents; ++i) {
        ASSERT_EQ(audio->playEvent("event:/Interface/nothing"), -1);
    }
    EXPECT_EQ(audio->getFreeHandleCount(), dzAudioManager::kMaxEvents);
    EXPECT_TRUE(logMentions("event:/Interface/nothing"));
    // Error code 4 is FMOD::ERR_NOT_FOUND; its text is checked in AudioErrorText.
    EXPECT_TRUE(logMentions("FMOD error:4 - "));
    audio->playLoop("event:/Music/nothing");
    EXPECT_FALSE(audio->isLoopPlaying("event:/Music/nothing"));
    EXPECT_EQ(audio->getLoop("event:/Music/nothing"), nullptr);
    // Handle 0 shows that no slot was used up or moved by the failures.
    EXPECT_EQ(audio->playEvent(kClick), 0);
}

TEST_F(AudioManagerTest, AnEventAskedForWhileBanksLoadPlaysOnceTheyHave)
{
    startLoading({ { "Master Bank.bank", kMasterBank } });
    // A play asked for before the bank has loaded fails with −1 rather than being queued.
    EXPECT_EQ(audio->playEvent(kClick), -1);
    frame();
    EXPECT_EQ(audio->playEvent(kClick), 0);
}

TEST_F(AudioManagerTest, TheBanksLoadedCallbackWaitsForEveryBankAndSkipsFailedOnes)
{
    // Missing.bank has no file and Broken.bank holds invalid JSON. Both count as finished, so they
    // must not hold back the callback.
    startLoading({ { "Master Bank.bank", kMasterBank }, { "Missing.bank", "" },
        { "Broken.bank", "{ not json" }, { "Music.bank", kMusicBank } });
    // update alone, with no engine time passing, does not finish the loads.
    audio->update();
    EXPECT_EQ(banksLoadedCalls, 0);
    frame();
    EXPECT_EQ(banksLoadedCalls, 1);
    EXPECT_TRUE(logMentions("Missing.bank"));
    EXPECT_TRUE(logMentions("Broken.bank"));
    // Later frames never fire the callback a second time.
    frame(1000);
    EXPECT_EQ(banksLoadedCalls, 1);
    audio->playLoop("event:/Music/menu");
    EXPECT_TRUE(audio->isLoopPlaying("event:/Music/menu"));
}

TEST_F(AudioManagerTest, BanksThatFailAtOnceStillEndTheWait)
{
    const std::string master = dir.write("Master Bank.bank", kMasterBank);
    // Loading the same path twice returns nullptr for the second request, and that request ends
    // the wait at once rather than blocking the callback.
    EXPECT_NE(audio->loadBank(master), nullptr);
    EXPECT_EQ(audio->loadBank(master), nullptr);
    audio->setBanksLoadedCallback([this] { ++banksLoadedCalls; });
    frame();
    EXPECT_EQ(banksLoadedCalls, 1);

    // A fresh manager whose only request is an empty path. The failed request ends the wait, so a
    // bare update fires the callback without the engine advancing; the count goes from 1 to 2.
    dzAudioManager::resetInstance(FMOD::Studio::INIT_MANUAL_CLOCK);
    audio = dzAudioManager::getInstance();
    EXPECT_EQ(audio->loadBank(""), nullptr);
    audio->setBanksLoadedCallback([this] { ++banksLoadedCalls; });
    audio->update();
    EXPECT_EQ(banksLoadedCalls, 2);
}

// A bank naming a sound that decodes past the budget, under any of its
// names, fails with one line; the others load, one naming its sound three
// ways among them, and the wait ends.
TEST_F(AudioManagerTest, ASoundPastTheBudgetFailsItsBankWithOneLine)
{
    tvtest::writeGsmWav(dir, "sounds/long.wav", 53000);
    tvtest::writeGsmWav(dir, "sounds/short.wav", 10);
    // Builds a bank of three one-shots, event:/<name>/0 to /2, each naming the same wav through a
    // different path spelling. The three must resolve to one sound, so one failure line is
    // expected, not three.
    const auto bankOf = [](const std::string& name, const std::string& sound) {
        const char* spellings[] = { "sounds/", "sounds/./", "sounds/../sounds//" };
        std::string events;
        for (size_t i = 0; i < std::size(spellings); ++i) {
            events += std::string(i ? "," : "") + R"({"path": "event:/)" + name + "/" + std::to_string(i)
                + R"(", "kind": "oneshot", "length": 5, "sound": ")" + spellings[i] + sound + "\"}";
        }
        return R"({"events": [)" + events + "]}";
    };
    startLoading({ { "Long.bank", bankOf("long", "long.wav") }, { "Short.bank", bankOf("short", "short.wav") },
        { "Music.bank", kMusicBank } });
    frame();
    EXPECT_EQ(banksLoadedCalls, 1);
    const std::vector<std::string> failures = linesWith("failed to load");
    ASSERT_EQ(failures.size(), 1u);
    // The single failure names Long.bank; Short.bank and Music.bank load normally.
    EXPECT_NE(failures[0].find("Long.bank"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("decode to more than any real sound"), std::string::npos) << failures[0];
    // Handle 0: the failed bank took no slot.
    EXPECT_EQ(audio->playEvent("event:/short/0"), 0);
    audio->playLoop("event:/Music/menu");
    EXPECT_TRUE(audio->isLoopPlaying("event:/Music/menu"));
}

// Sounds that each fit but together pass the budget of all banks fail the
// bank that would pass it with one line, before its sounds are decoded; the
// banks before it play and the wait ends.
TEST_F(AudioManagerTest, SoundsPastTheBudgetOfAllBanksFailTheBankThatPassesItWithOneLine)
{
    // With a 15000-byte budget and 6400 bytes per sound, One reaches 6400 and Two 12800. Three
    // would reach 19200, past 15000, so it fails and the first two still play.
    system->setDecodedSoundBudget(15000);
    std::vector<std::pair<std::string, std::string>> banks;
    for (const std::string name : { "One", "Two", "Three" }) {
        tvtest::writeGsmWav(dir, "sounds/" + name + ".wav", 10); // 6400 bytes decoded
        banks.emplace_back(name + ".bank",
            R"({"events": [{"path": "event:/)" + name
                + R"(", "kind": "oneshot", "length": 5, "sound": "sounds/)" + name + R"(.wav"}]})");
    }
    startLoading(banks);
    frame();
    EXPECT_EQ(banksLoadedCalls, 1);
    const std::vector<std::string> failures = linesWith("failed to load");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Three.bank"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("budget for the decoded sound of all banks"), std::string::npos)
        << failures[0];
    EXPECT_EQ(audio->playEvent("event:/One"), 0);
    EXPECT_EQ(audio->playEvent("event:/Two"), 1);
}

TEST_F(AudioManagerTest, EndReportsCrossToTheMainThreadAndFreeTheHandle)
{
    loadAll();
    const int handle = audio->playEvent(kClick);
    EventInstance* instance = audio->getEventInstance(handle);
    audio->update();
    // The engine thread sees the end and only posts the report.
    ASSERT_EQ(system->advanceTime(100), FMOD::OK);
    // After 100 ms on the engine thread alone, the instance has stopped but its handle is still
    // held and still resolves. Only the scheduler's delivery frees it.
    EXPECT_EQ(stateOf(instance), PlaybackState::Stopped);
    EXPECT_EQ(audio->getFreeHandleCount(), dzAudioManager::kMaxEvents - 1);
    EXPECT_EQ(audio->getEventInstance(handle), instance);

    // Delivering the report on the main thread returns the slot and clears the handle.
    scheduler->update(0.1f);
    EXPECT_EQ(audio->getFreeHandleCount(), dzAudioManager::kMaxEvents);
    EXPECT_EQ(audio->getEventInstance(handle), nullptr);
}

// An instance's address can be reused by a later instance while a report
// about the first is still queued: such a report has the address of a live
// instance but an older serial.
TEST_F(AudioManagerTest, AStaleEndReportLeavesALaterSoundAlone)
{
    loadAll();
    const int handle = audio->playEvent(kClick);
    audio->playLoop("event:/Music/menu");
    EventInstance* shot = audio->getEventInstance(handle);
    EventInstance* loop = audio->getLoop("event:/Music/menu");
    audio->update();

    // Reports one serial older than the live instances name the right address but an earlier
    // instance, so they are ignored: the one-shot keeps playing and the loop stays.
    audio->onEventStopped(shot, shot->getSerial() - 1);
    audio->onLoopStopped(loop, loop->getSerial() - 1);
    EXPECT_EQ(audio->getEventInstance(handle), shot);
    EXPECT_EQ(stateOf(shot), PlaybackState::Playing);
    EXPECT_TRUE(audio->isLoopPlaying("event:/Music/menu"));

    // With matching serials, the one-shot's handle is freed and the loop is forgotten.
    audio->onEventStopped(shot, shot->getSerial());
    audio->onLoopStopped(loop, loop->getSerial());
    EXPECT_EQ(audio->getEventInstance(handle), nullptr);
    EXPECT_FALSE(audio->isLoopPlaying("event:/Music/menu"));
}

TEST_F(AudioManagerTest, AReportAboutAnEventStoppedByTheCallerChangesNothing)
{
    loadAll();
    const int first = audio->playEvent(kClick);
    audio->update();
    audio->stopEvent(first);
    // Slot 0 went to the back of the free list, so the second event takes slot 1. The engine's
    // report about the first must not free that slot.
    const int second = audio->playEvent(kClick);
    audio->update();
    // The engine reports the stop of the first event; the second plays on.
    frame();
    EXPECT_NE(audio->getEventInstance(second), nullptr);
    EXPECT_EQ(audio->getFreeHandleCount(), dzAudioManager::kMaxEvents - 1);
}

TEST_F(AudioManagerTest, ASustainedEventEndsAtKeyOff)
{
    loadAll();
    const int handle = audio->playEvent("event:/SFX/charge");
    audio->update();
    // A sustained event outlives its own 100 length; 5000 ms later it still holds its handle.
    frame(5000);
    EXPECT_NE(audio->getEventInstance(handle), nullptr);
    audio->triggerCue(handle, "keyOff");
    // The keyOff cue ends it, and the frame delivers the end report.
    frame();
    EXPECT_EQ(audio->getEventInstance(handle), nullptr);
    // A cue on a freed handle or on −1 is ignored.
    audio->triggerCue(handle, "keyOff");
    audio->triggerCue(-1, "keyOff");
}

TEST_F(AudioManagerTest, PausingStopsOneShotsFromEndingButLeavesLoopsPlaying)
{
    loadAll();
    const int handle = audio->playEvent(kClick);
    audio->playLoop("event:/Music/menu");
    audio->update();
    frame(50);
    // Only one-shots are paused. After 50 ms the click has 50 ms left.
    audio->pauseAllEvents();
    frame(1000);
    bool paused = false;
    audio->getEventInstance(handle)->getPaused(&paused);
    EXPECT_TRUE(paused);
    audio->getLoop("event:/Music/menu")->getPaused(&paused);
    EXPECT_FALSE(paused);
    int position = 0;
    audio->getLoop("event:/Music/menu")->getTimelinePosition(&position);
    // The loop played 50 + 1000 ms over a 1000 ms timeline and wrapped back to 50.
    EXPECT_EQ(position, 50);

    audio->resumeAllEvents();
    // Resuming continues from 50 ms: at 99 ms the click still plays, and the next millisecond
    // reaches its length of 100.
    frame(49);
    EXPECT_NE(audio->getEventInstance(handle), nullptr);
    frame(1);
    EXPECT_EQ(audio->getEventInstance(handle), nullptr);
}

TEST_F(AudioManagerTest, LoopsAreKeptByName)
{
    loadAll();
    audio->playLoop("event:/Music/menu");
    EventInstance* menu = audio->getLoop("event:/Music/menu");
    ASSERT_NE(menu, nullptr);
    // A second playLoop on a playing name returns the existing instance rather than starting
    // another.
    audio->playLoop("event:/Music/menu");
    EXPECT_EQ(audio->getLoop("event:/Music/menu"), menu);
    audio->playLoop("event:/Music/arena");
    // jingle is a 100 ms one-shot played through the loop API; it ends by itself and its report
    // removes it by name.
    audio->playLoop("event:/Music/jingle");
    audio->update();

    audio->setLoopVolume("event:/Music/menu", 0.25f);
    audio->setLoopParameter("event:/Music/menu", { "intensity", 2.0f });
    float value = 0.0f;
    menu->getVolume(&value);
    EXPECT_FLOAT_EQ(value, 0.25f);
    menu->getParameterValue("intensity", &value);
    EXPECT_FLOAT_EQ(value, 2.0f);

    // A loop whose event ends by itself is forgotten when its report arrives.
    frame(100);
    EXPECT_FALSE(audio->isLoopPlaying("event:/Music/jingle"));

    EventInstance* arena = audio->getLoop("event:/Music/arena");
    // Every loop but menu is stopped and forgotten.
    audio->stopAllLoopsExcept("event:/Music/menu");
    EXPECT_TRUE(audio->isLoopPlaying("event:/Music/menu"));
    EXPECT_FALSE(audio->isLoopPlaying("event:/Music/arena"));
    EXPECT_EQ(stateOf(arena), PlaybackState::Stopped);
    // Stopping a name that was never played is a no-op.
    audio->stopLoop("event:/Music/unknown");
    audio->stopLoop("event:/Music/menu");
    EXPECT_FALSE(audio->isLoopPlaying("event:/Music/menu"));

    audio->playLoop("event:/Music/menu");
    audio->playLoop("event:/Music/arena");
    audio->stopAllLoops();
    EXPECT_FALSE(audio->isLoopPlaying("event:/Music/menu"));
    EXPECT_FALSE(audio->isLoopPlaying("event:/Music/arena"));
    frame();
}

TEST_F(AudioManagerTest, EventParametersVolumeAndDepth)
{
    loadAll();
    // The trailing 7.0f is a depth, placed in the instance's 3D position as z.
    const int handle = audio->playEvent(kClick, { { "pitch", 0.5f }, { "size", 3.0f } }, 7.0f);
    EventInstance* instance = audio->getEventInstance(handle);
    float value = 0.0f;
    instance->getParameterValue("size", &value);
    EXPECT_FLOAT_EQ(value, 3.0f);
    FMOD::Studio::Attributes3D attributes;
    instance->get3DAttributes(&attributes);
    EXPECT_FLOAT_EQ(attributes.position.z, 7.0f);
    audio->setEventParameter(handle, { "pitch", 0.75f });
    instance->getParameterValue("pitch", &value);
    EXPECT_FLOAT_EQ(value, 0.75f);

    audio->setEventVolume(handle, 0.5f);
    instance->getVolume(&value);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // With SFX off, setEventVolume leaves the volume as it was, although the click plays on
    // bus:/Interface.
    audio->setSfxOn(false);
    audio->setEventVolume(handle, 0.1f);
    instance->getVolume(&value);
    EXPECT_FLOAT_EQ(value, 0.5f);

    // playEventWithParameter is the single-parameter form of playEvent.
    const int other = audio->playEventWithParameter(kClick, { "pitch", 0.25f });
    audio->getEventInstance(other)->getParameterValue("pitch", &value);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(AudioManagerTest, MutesFollowTheSettingsOnTheFrameAfter)
{
    // Music off before any bank was requested: there is no bus to mute yet,
    // and that is no error.
    audio->setMusicOn(false);
    // The setting is only remembered; with no bank loaded, no bus lookup is attempted, so nothing
    // about getBus is logged.
    frame();
    EXPECT_FALSE(logMentions("getBus"));
    // Applied the frame after the banks have loaded.
    startLoading({ { "Master Bank.bank", kMasterBank } });
    frame();
    EXPECT_EQ(banksLoadedCalls, 1);
    // The callback has fired, but the mute waits for the next frame.
    EXPECT_FALSE(muted("bus:/Music"));
    frame();
    EXPECT_TRUE(muted("bus:/Music"));
    EXPECT_FALSE(muted("bus:/SFX"));
    EXPECT_FALSE(muted("bus:/Interface"));

    audio->setSfxOn(false);
    audio->setMusicOn(true);
    // Settings change nothing until the next frame.
    EXPECT_TRUE(muted("bus:/Music"));
    frame();
    EXPECT_FALSE(muted("bus:/Music"));
    // SFX off mutes both bus:/SFX and bus:/Interface.
    EXPECT_TRUE(muted("bus:/SFX"));
    EXPECT_TRUE(muted("bus:/Interface"));
    EXPECT_FALSE(audio->isSfxOn());
}

// Traps keep a handle and stop it later (at the latest in their destructor):
// once the kept one-shot has ended and its slot went to another sound, the
// kept handle must reach nothing.
TEST_F(AudioManagerTest, AStaleHandleReachesNothingAfterItsSlotWasReused)
{
    const char* kCharge = "event:/SFX/charge";
    loadAll();
    // Sustained charges hold every slot but one, so the click takes the last slot, and when it
    // ends, that slot is the only one free.
    for (int i = 0; i < dzAudioManager::kMaxEvents - 1; ++i) {
        ASSERT_GE(audio->playEvent(kCharge), 0);
    }
    const int kept = audio->playEvent(kClick);
    audio->update();
    // The click ends after 100 ms; the second frame leaves time for its report to free the slot.
    frame(100);
    frame();
    ASSERT_EQ(audio->getEventInstance(kept), nullptr);
    ASSERT_EQ(audio->getFreeHandleCount(), 1);

    // The charge reuses the click's slot in the next generation: same remainder, different handle.
    const int later = audio->playEvent(kCharge);
    ASSERT_EQ(later % dzAudioManager::kMaxEvents, kept % dzAudioManager::kMaxEvents);
    ASSERT_NE(later, kept);
    EventInstance* instance = audio->getEventInstance(later);
    audio->update();
    // Each call through the stale handle is ignored, so the charge keeps volume 1.0, has no pitch
    // set, and keeps playing through the cue and the stop.
    audio->setEventVolume(kept, 0.25f);
    audio->setEventParameter(kept, { "pitch", 2.0f });
    audio->triggerCue(kept, "keyOff");
    audio->stopEvent(kept);
    frame(100);
    frame();

    EXPECT_EQ(audio->getEventInstance(later), instance);
    EXPECT_EQ(stateOf(instance), PlaybackState::Playing);
    float value = 0.0f;
    instance->getVolume(&value);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_NE(instance->getParameterValue("pitch", &value), FMOD::OK);
    // Stopping through the live handle frees the slot again.
    audio->stopEvent(later);
    EXPECT_EQ(audio->getFreeHandleCount(), 1);
}

TEST_F(AudioManagerTest, TheRecorderSeesEveryCallAndEachOneShotsOwnEnd)
{
    using Kind = dzAudioCall::Kind;
    loadAll();
    std::vector<dzAudioCall> calls;
    // The recorder gets one call per public request, including failed ones with handle −1. update
    // and frames record nothing themselves; only the Ended reports they deliver are recorded.
    audio->setRecorder([&calls](const dzAudioCall& call) { calls.push_back(call); });
    const int shot = audio->playEvent(kClick, { { "pitch", 0.5f } }, 3.0f);
    const int charge = audio->playEvent("event:/SFX/charge");
    audio->playEvent("event:/Interface/nothing");
    audio->playLoop("event:/Music/menu");
    audio->setLoopParameter("event:/Music/menu", { "intensity", 1.0f });
    audio->update();
    audio->setEventVolume(charge, 0.5f);
    audio->triggerCue(charge, "keyOff");
    frame(100);
    frame();
    audio->stopEvent(shot);
    // Recorded as StopAllLoops, with the kept loop's name as its name.
    audio->stopAllLoopsExcept("event:/Music/menu");
    // Once the recorder is cleared, stopLoop is not recorded.
    audio->setRecorder(nullptr);
    audio->stopLoop("event:/Music/menu");

    const std::vector<dzAudioCall> expected = {
        { Kind::Play, kClick, { { "pitch", 0.5f } }, 3.0f, shot },
        { Kind::Play, "event:/SFX/charge", {}, 0.0f, charge },
        { Kind::Play, "event:/Interface/nothing", {}, 0.0f, -1 },
        { Kind::PlayLoop, "event:/Music/menu", {}, 0.0f, -1 },
        { Kind::SetLoopParameter, "event:/Music/menu", { { "intensity", 1.0f } }, 0.0f, -1 },
        { Kind::SetVolume, "event:/SFX/charge", { { "volume", 0.5f } }, 0.0f, charge },
        { Kind::Cue, "keyOff", {}, 0.0f, charge },
        // The cue ends the sustained event at once, the one-shot after its 100 ms.
        { Kind::Ended, "event:/SFX/charge", {}, 0.0f, charge },
        { Kind::Ended, kClick, {}, 0.0f, shot },
        // The handle's one-shot has ended: the stop addresses nothing.
        { Kind::Stop, "", {}, 0.0f, shot },
        { Kind::StopAllLoops, "event:/Music/menu", {}, 0.0f, -1 },
    };
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_TRUE(calls[i] == expected[i]) << "call " << i << ": " << calls[i].name;
    }
}

TEST(AudioErrorText, NamesTheCodeAndItsMeaning)
{
    // The text is "FMOD error:", the numeric code, " - " and the code's meaning.
    EXPECT_EQ(
        fmodErrorText(FMOD::ERR_NOT_FOUND), "FMOD error:4 - The requested event, bus or cue was not found.");
    // checkFmodResult returns 0 for FMOD::OK and 1 for a failure.
    EXPECT_EQ(checkFmodResult(FMOD::OK, "update"), 0);
    EXPECT_EQ(checkFmodResult(FMOD::ERR_INVALID_PARAM, "update"), 1);
}

} // namespace
