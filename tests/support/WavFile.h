#pragma once

// Writes test sounds with libsndfile.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tvtest {

// A mono 16-bit PCM WAV of the samples at the path, its folders made.
inline void writeWav16(const std::string& path, int sampleRate, const std::vector<int16_t>& samples)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << path;
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

} // namespace tvtest
