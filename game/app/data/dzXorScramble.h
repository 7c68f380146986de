#pragma once

#include <cstddef>
#include <string_view>

// The repeating-key exclusive-or of the scrambled data files and the secure
// settings file: out[i] = in[i] ^ key[i % key.size()]. Applying it twice with
// the same key gives the input back. This hides the files from a casual look;
// it is obfuscation, not security.
//
// Header-only and free of engine types so that the build's packing tool
// (tools/datpack) scrambles with exactly the code the game unscrambles with.
// `out` may equal `in`; the key must not be empty.
inline void xorScrambleBytes(
    const unsigned char* in, std::size_t size, unsigned char* out, std::string_view key)
{
    const std::size_t keyLength = key.size();
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<unsigned char>(in[i] ^ static_cast<unsigned char>(key[i % keyLength]));
    }
}
