#include "platform/fmod/BankContents.h"

#include "platform/fmod/Bank.h"
#include "platform/fmod/System.h"
#include "tests/support/GsmWav.h"
#include "tests/support/Sanitized.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace FMOD;
using namespace FMOD::Studio;

namespace {

void writeSilence(const std::filesystem::path& path, int frames)
{
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info {};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    const std::vector<short> samples(static_cast<size_t>(frames));
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
}

// A bank with one one-shot per sound file name.
std::string bankNaming(const std::vector<std::string>& sounds)
{
    std::string events;
    for (size_t i = 0; i < sounds.size(); ++i) {
        events += std::string(i ? "," : "") + R"({"path": "event:/e)" + std::to_string(i)
            + R"(", "kind": "oneshot", "length": 5, "sound": ")" + sounds[i] + "\"}";
    }
    return R"({"events": [)" + events + "]}";
}

TEST(BankContents, AFileNamedManyWaysIsDecodedOnce)
{
    tvtest::TempDir dir;
    writeSilence(dir.str() + "sounds/x.wav", 800);
    std::filesystem::create_symlink("x.wav", dir.path() / "sounds/link.wav");
    std::filesystem::create_hard_link(dir.path() / "sounds/x.wav", dir.path() / "sounds/hard.wav");
    const std::vector<std::string> names
        = { "sounds/x.wav", "sounds/./x.wav", "sounds//x.wav", "sounds/../sounds/x.wav", "./sounds/x.wav",
              "sounds/link.wav", "sounds/hard.wav", dir.str() + "sounds/x.wav" };
    const BankContents contents = readBankContents(dir.write("many.bank", bankNaming(names)));
    ASSERT_EQ(contents.error, "");
    ASSERT_EQ(contents.sounds.size(), 1u);
    const auto& [file, sound] = *contents.sounds.begin();
    EXPECT_EQ(file, dir.str() + "sounds/x.wav");
    EXPECT_EQ(sound.frames(), 800);
    ASSERT_EQ(contents.manifest.events.size(), names.size());
    for (const EventDefinition& event : contents.manifest.events) {
        EXPECT_EQ(event.soundFile, file) << event.path;
    }
}

TEST(BankContents, ABankWithASoundPastTheBudgetFailsWithNothingKept)
{
    tvtest::TempDir dir;
    writeSilence(dir.str() + "fine.wav", 80);
    tvtest::writeGsmWav(dir, "long.wav", 53000);
    const BankContents contents
        = readBankContents(dir.write("a.bank", bankNaming({ "fine.wav", "long.wav", "./long.wav" })));
    EXPECT_NE(contents.error.find("long.wav': 16960000 frames decode to more"), std::string::npos)
        << contents.error;
    EXPECT_TRUE(contents.sounds.empty());
    EXPECT_TRUE(contents.manifest.events.empty());
}

// In a child process: caps the address space a little above what it uses,
// loads the bank on the engine thread and exits with 0 when it failed.
void loadWithMemoryCapped(const std::string& bank)
{
    alarm(10);
    System* system = nullptr;
    System::create(&system);
    system->initialize(32, INIT_MANUAL_CLOCK, 0, nullptr);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t cap = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (4 << 20);
    const rlimit limit { cap, cap };
    setrlimit(RLIMIT_AS, &limit);
    Bank* loaded = nullptr;
    system->loadBankFile(bank.c_str(), LOAD_BANK_NONBLOCKING, &loaded);
    system->advanceTime(0);
    LoadingState state = LoadingState::Loaded;
    loaded->getLoadingState(&state);
    std::fprintf(stderr, "%s\n", loaded->getLoadingError().c_str());
    system->release();
    std::exit(state == LoadingState::Error ? 0 : 1);
}

// Memory running out while a bank loads on the engine thread fails that bank;
// the engine, and the game with it, goes on.
TEST(BankContents, RunningOutOfMemoryFailsTheBank)
{
    if (TV_TEST_SANITIZED) {
        GTEST_SKIP() << "a sanitizer's shadow memory takes the address space the cap counts";
    }
    GTEST_FLAG_SET(death_test_style, "fast");
    tvtest::TempDir dir;
    writeSilence(dir.str() + "big.wav", 3 << 20);
    const std::string bank = dir.write("big.bank", bankNaming({ "big.wav" }));
    EXPECT_EXIT(loadWithMemoryCapped(bank), testing::ExitedWithCode(0), "not enough memory");
}

} // namespace
