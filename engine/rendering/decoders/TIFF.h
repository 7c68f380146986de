#pragma once

#include "engine/rendering/decoders/DecodedPixels.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// Decodes the first image of a TIFF file held in memory with libtiff's RGBA interface:
// always RGBA8888, top row first, with the colours premultiplied by alpha. Images beyond
// the limits, images with a strip or tile outside the data or whose first
// row does not decode (both checked before the pixels are allocated), and images
// whose pixels cannot all be read (reading stops at the first error the library
// reports), fail. On failure a reason is written to
// `error` (errorSize bytes, zero-terminated) and `out` is left empty.
bool decodeTiff(const unsigned char* data, size_t length, const DecodeLimits& limits, DecodedPixels& out, char* error,
    size_t errorSize);

} // namespace engine
