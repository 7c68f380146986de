/*
 * Tests that reading a bank decodes each distinct sound file once, however its events spell the
 * path. It also checks that a sound past the decoded budget fails the whole read with nothing
 * kept.
 */
#include "platform/fmod/BankContents.h"

#include "tests/support/GsmWav.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace FMOD::Studio;

namespace {

// A bank with one one-shot per sound file name.
std::string bankNaming(const std::vector<std::string>& sounds)
{
    // Builds one 5 ms one-shot per name, numbered from zero; for { "a.wav", "b.wav" } the events
    // are event:/e0 with sound a.wav and event:/e1 with sound b.wav.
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
    tvtest::writeWav16(dir.str() + "sounds/x.wav", 8000, std::vector<int16_t>(800));
    std::filesystem::create_symlink("x.wav", dir.path() / "sounds/link.wav");
    std::filesystem::create_hard_link(dir.path() / "sounds/x.wav", dir.path() / "sounds/hard.wav");
    // Dot segments, doubled slashes, a relative symlink, a hard link and the absolute path all
    // name the same file.
    const std::vector<std::string> names
        = { "sounds/x.wav", "sounds/./x.wav", "sounds//x.wav", "sounds/../sounds/x.wav", "./sounds/x.wav",
              "sounds/link.wav", "sounds/hard.wav", dir.str() + "sounds/x.wav" };
    const BankContents contents = readBankContents(dir.write("many.bank", bankNaming(names)));
    ASSERT_EQ(contents.error, "");
    ASSERT_EQ(contents.sounds.size(), 1u);
    const auto& [file, sound] = *contents.sounds.begin();
    // The one decoded sound is keyed by its absolute path, and every event points at that key.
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
    tvtest::writeWav16(dir.str() + "fine.wav", 8000, std::vector<int16_t>(80));
    tvtest::writeGsmWav(dir, "long.wav", 53000);
    const BankContents contents
        = readBankContents(dir.write("a.bank", bankNaming({ "fine.wav", "long.wav", "./long.wav" })));
    EXPECT_NE(contents.error.find("long.wav': 16960000 frames decode to more"), std::string::npos)
        << contents.error;
    EXPECT_TRUE(contents.sounds.empty());
    EXPECT_TRUE(contents.manifest.events.empty());
}

} // namespace
