#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The S3TC block kinds; the values are the DXT numbers.
enum class S3TCDecodeFlag : int32_t {
    DXT1 = 1, // 8-byte colour blocks, 1-bit alpha
    DXT3 = 3, // 8 bytes of explicit 4-bit alpha, then a colour block
    DXT5 = 5, // 8 bytes of interpolated alpha, then a colour block
};

// Bytes of blocks that encode width x height pixels of the given kind (0 for an unknown
// kind): one block per started 4 x 4 tile.
size_t s3tcGetEncodedDataSize(uint32_t width, uint32_t height, S3TCDecodeFlag kind);

// Decodes DXT1/3/5 blocks (row order) into `output`: width x height RGBA8888 pixels,
// top row first. Tiles that overhang the right or bottom edge are clipped. Returns false,
// with nothing written, for an unknown kind or when `encodedLength` is below
// s3tcGetEncodedDataSize.
bool s3tcDecode(const uint8_t* encoded, size_t encodedLength, uint8_t* output, uint32_t width,
    uint32_t height, S3TCDecodeFlag kind);

} // namespace engine
