#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Size of a PKM header; the ETC1 blocks follow it.
constexpr size_t ETC_PKM_HEADER_SIZE = 16;

// The PKM header functions read ETC_PKM_HEADER_SIZE bytes; the caller checks the length.
// Valid: magic "PKM 10", format 0 (ETC1 RGB) and each encoded (padded) dimension at
// least the real one and less than 4 above it.
bool etc1PkmIsValid(const uint8_t* header);
// The real (unpadded) size in pixels, big-endian at offsets 12 and 14.
uint16_t etc1PkmGetWidth(const uint8_t* header);
uint16_t etc1PkmGetHeight(const uint8_t* header);

// Bytes of ETC1 blocks that encode an image of width x height pixels: one 8-byte block
// per started 4 x 4 tile.
size_t etc1GetEncodedDataSize(uint32_t width, uint32_t height);

// Decodes ETC1 blocks (row order, 8 bytes each, big-endian) into `output`, which holds
// `height` rows of `stride` bytes. Blocks that overhang the right or bottom edge are
// clipped. pixelSize 3 writes R, G, B bytes; pixelSize 2 writes RGB565 low byte first.
// Returns 0 on success; -1 (nothing written) for another pixel size, a stride shorter
// than a row, or `encodedLength` below etc1GetEncodedDataSize(width, height).
int etc1DecodeImage(const uint8_t* encoded, size_t encodedLength, uint8_t* output, uint32_t width,
    uint32_t height, int pixelSize, uint32_t stride);

} // namespace engine
