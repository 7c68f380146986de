#pragma once

// A GSM 6.10 WAV: each 65-byte block of the file decodes to 320 frames, ten
// times its size as 16-bit samples, so a file of a few MiB decodes past the
// sound budget. The header is written here byte by byte as the WAVE format
// gives it; the blocks are zeros (a sparse file).

#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tvtest {

// Writes a mono 8000 Hz GSM 6.10 WAV of `blocks` blocks; returns its path.
inline std::string writeGsmWav(const TempDir& dir, const std::string& name, uint32_t blocks)
{
    std::string header;
    const auto u16 = [&header](uint32_t value) {
        header.push_back(static_cast<char>(value & 0xff));
        header.push_back(static_cast<char>((value >> 8) & 0xff));
    };
    const auto u32 = [&u16](uint32_t value) {
        u16(value & 0xffff);
        u16(value >> 16);
    };
    const uint32_t dataBytes = blocks * 65;
    header += "RIFF";
    u32(4 + (8 + 20) + (8 + 4) + (8 + dataBytes));
    header += "WAVEfmt ";
    u32(20);
    u16(0x0031); // GSM 6.10
    u16(1); // channels
    u32(8000); // frames per second
    u32(1625); // bytes per second
    u16(65); // block size
    u16(0); // bits per sample
    u16(2); // extra bytes
    u16(320); // frames per block
    header += "fact";
    u32(4);
    u32(blocks * 320);
    header += "data";
    u32(dataBytes);
    const std::string path = dir.write(name, header);
    std::filesystem::resize_file(path, header.size() + dataBytes);
    return path;
}

} // namespace tvtest
