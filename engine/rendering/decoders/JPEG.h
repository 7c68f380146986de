#pragma once

#include "engine/rendering/decoders/DecodedPixels.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// Decodes a JPEG file held in memory with libjpeg: grey sources give I8, every other
// colour space RGB888. Images beyond the limits, pixels and library buffers
// beyond 512 MiB together, data that ends before the last row, corrupt data within
// the first half of the first scan and corrupt headers fail; bytes after the last row
// are not examined. On
// failure a reason is written to `error` (errorSize bytes, zero-terminated) and `out`
// is left empty.
bool decodeJpeg(const unsigned char* data, size_t length, const DecodeLimits& limits, DecodedPixels& out, char* error,
    size_t errorSize);

} // namespace engine
