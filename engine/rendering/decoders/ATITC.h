#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The AMD ATC block kinds, numbered like the S3TC kinds they resemble.
enum class ATITCDecodeFlag : int32_t {
    ATC_RGB = 1, // 8-byte colour blocks
    ATC_EXPLICIT_ALPHA = 3, // 8 bytes of explicit 4-bit alpha, then a colour block
    ATC_INTERPOLATED_ALPHA = 5, // 8 bytes of interpolated alpha, then a colour block
};

// Bytes of blocks that encode width x height pixels of the given kind (0 for an unknown
// kind): one block per started 4 x 4 tile.
size_t atitcGetEncodedDataSize(uint32_t width, uint32_t height, ATITCDecodeFlag kind);

// Decodes ATC blocks (row order) into `output`: width x height RGBA8888 pixels, top row
// first. Tiles that overhang the right or bottom edge are clipped. Returns false, with
// nothing written, for an unknown kind or when `encodedLength` is below
// atitcGetEncodedDataSize.
bool atitcDecode(const uint8_t* encoded, size_t encodedLength, uint8_t* output, uint32_t width,
    uint32_t height, ATITCDecodeFlag kind);

} // namespace engine
