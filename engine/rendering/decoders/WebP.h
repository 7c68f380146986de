#pragma once

#include "engine/rendering/decoders/DecodedPixels.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// Decodes a still WebP image held in memory with libwebp into RGBA8888 (alpha not
// premultiplied). Images beyond the limits fail, as do animations. On
// failure a reason is written to `error` (errorSize bytes, zero-terminated) and `out`
// is left empty.
bool decodeWebp(const unsigned char* data, size_t length, const DecodeLimits& limits, DecodedPixels& out, char* error,
    size_t errorSize);

} // namespace engine
