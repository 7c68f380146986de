#pragma once

#include "engine/rendering/decoders/DecodedPixels.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// Decodes a PNG file held in memory with libpng. Palettes are expanded to RGB, grey
// below 8 bits to 8 bits, a tRNS chunk to an alpha channel and 16-bit samples are
// stripped to 8 bits, so the result is I8, AI88, RGB888 or RGBA8888 (not
// premultiplied). Images beyond the limits, truncated or corrupt data fail.
// On failure a reason is written to `error` (errorSize bytes, zero-terminated) and
// `out` is left empty.
bool decodePng(const unsigned char* data, size_t length, const DecodeLimits& limits, DecodedPixels& out, char* error,
    size_t errorSize);

} // namespace engine
