#include "platform/fmod/SoundData.h"

#include "tests/support/GsmWav.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using FMOD::Studio::decodeWav;
using FMOD::Studio::SoundData;

namespace {

// Written by Python's wave module: 8 frames of mono 16-bit PCM at 8000 Hz with
// the samples 0, 1000, -1000, 32767, -32768, 12345, -1, 7.
const unsigned char kMono16[] = { 0x52, 0x49, 0x46, 0x46, 0x34, 0x00, 0x00, 0x00, 0x57, 0x41, 0x56, 0x45,
    0x66, 0x6d, 0x74, 0x20, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x40, 0x1f, 0x00, 0x00, 0x80,
    0x3e, 0x00, 0x00, 0x02, 0x00, 0x10, 0x00, 0x64, 0x61, 0x74, 0x61, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xe8, 0x03, 0x18, 0xfc, 0xff, 0x7f, 0x00, 0x80, 0x39, 0x30, 0xff, 0xff, 0x07, 0x00 };

// Written by Python's wave module: 4 frames of stereo unsigned 8-bit PCM at
// 11025 Hz, left 128, 255, 0, 200 and right 128, 0, 255, 56.
const unsigned char kStereo8[] = { 0x52, 0x49, 0x46, 0x46, 0x2c, 0x00, 0x00, 0x00, 0x57, 0x41, 0x56, 0x45,
    0x66, 0x6d, 0x74, 0x20, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x11, 0x2b, 0x00, 0x00, 0x22,
    0x56, 0x00, 0x00, 0x02, 0x00, 0x08, 0x00, 0x64, 0x61, 0x74, 0x61, 0x08, 0x00, 0x00, 0x00, 0x80, 0x80,
    0xff, 0x00, 0x00, 0xff, 0xc8, 0x38 };

template <size_t N> std::string bytes(const unsigned char (&data)[N])
{
    return std::string(reinterpret_cast<const char*>(data), N);
}

TEST(SoundData, DecodesWavFilesFromAnotherWriter)
{
    tvtest::TempDir dir;
    SoundData mono;
    std::string error;
    ASSERT_TRUE(decodeWav(dir.write("mono.wav", bytes(kMono16)), &mono, &error)) << error;
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(mono.sampleRate, 8000);
    EXPECT_EQ(mono.samples, (std::vector<int16_t> { 0, 1000, -1000, 32767, -32768, 12345, -1, 7 }));
    EXPECT_DOUBLE_EQ(mono.durationMs(), 1.0);

    SoundData stereo;
    ASSERT_TRUE(decodeWav(dir.write("stereo.wav", bytes(kStereo8)), &stereo, &error)) << error;
    EXPECT_EQ(stereo.channels, 2);
    EXPECT_EQ(stereo.sampleRate, 11025);
    EXPECT_EQ(stereo.frames(), 4);
    // Unsigned 8-bit samples are centred on 128 and widened to 16 bits.
    EXPECT_EQ(stereo.samples, (std::vector<int16_t> { 0, 0, 32512, -32768, -32768, 32512, 18432, -18432 }));
}

TEST(SoundData, RejectsWhatIsNotAReadableWav)
{
    tvtest::TempDir dir;
    const std::string riffWithoutData = bytes(kMono16).substr(0, 36);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        { "missing file", dir.str() + "absent.wav" },
        { "text", dir.write("text.wav", "this is not a sound") },
        { "header only", dir.write("cut.wav", riffWithoutData) },
    };
    for (const auto& c : cases) {
        SoundData sound;
        sound.channels = 3;
        std::string error;
        EXPECT_FALSE(decodeWav(c.path, &sound, &error)) << c.name;
        EXPECT_NE(error.find(c.path), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(sound.channels, 0) << c.name;
        EXPECT_TRUE(sound.samples.empty()) << c.name;
    }
}

// A compressed sound is bounded by what it decodes to, not by its file: GSM
// 6.10 expands tenfold, so 3.4 MB of it (17 million frames, 34 MB as
// samples) is refused from its header, before anything is decoded.
TEST(SoundData, RefusesASoundThatDecodesPastTheBudget)
{
    tvtest::TempDir dir;
    SoundData sound;
    std::string error;
    ASSERT_TRUE(decodeWav(tvtest::writeGsmWav(dir, "short.wav", 10), &sound, &error)) << error;
    EXPECT_EQ(sound.frames(), 3200);

    const std::string path = tvtest::writeGsmWav(dir, "long.wav", 53000);
    EXPECT_FALSE(decodeWav(path, &sound, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("16960000 frames decode to more than any real sound"), std::string::npos) << error;
    EXPECT_TRUE(sound.samples.empty());
}

} // namespace
