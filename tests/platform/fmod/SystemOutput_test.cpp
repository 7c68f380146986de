#include "platform/fmod/System.h"

#include "platform/fmod/Bank.h"
#include "platform/fmod/EventDescription.h"
#include "platform/fmod/EventInstance.h"
#include "platform/fmod/SoundData.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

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
    SF_INFO info {};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<short> samples(info.samplerate * milliseconds / 1000);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<short>(12000 * std::sin(2 * M_PI * 440 * i / info.samplerate));
    }
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

// The real clock with OpenAL's file-writing device in place of a sound card,
// so the mixed output can be checked on machines without one. OpenAL reads
// its configuration once per process, before the first device opens; no other
// test in this program opens one.
class RealClockSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<tvtest::TempDir>();
        s_output = s_dir->str() + "mix.wav";
        const std::string conf = s_dir->write("alsoft.conf",
            "drivers = wave\nchannels = stereo\nsample-type = int16\n[wave]\nfile = " + s_output + "\n");
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static std::unique_ptr<tvtest::TempDir> s_dir;
    static std::string s_output;
};

std::unique_ptr<tvtest::TempDir> RealClockSystemTest::s_dir;
std::string RealClockSystemTest::s_output;

TEST_F(RealClockSystemTest, PlaysThroughTheDeviceAndEndsAfterItsLength)
{
    g_mainThread = std::this_thread::get_id();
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

} // namespace
