#pragma once

#include "engine/rendering/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace engine {

// What a library-backed decoder may produce: sides up to maxSide and at most
// maxBytes of decoded pixels, both checked from the header before the pixels
// are allocated.
struct DecodeLimits {
    uint32_t maxSide = 0;
    size_t maxBytes = 0;
};

// Pixels produced by a library-backed decoder (PNG, JPEG, TIFF, WebP): tightly packed,
// top row first, in `format`. The buffer comes from the C allocator and is freed with
// the object unless released.
struct DecodedPixels {
    unsigned char* data = nullptr;
    int32_t length = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    Texture2D::PixelFormat format = Texture2D::PixelFormat::NONE;

    DecodedPixels() = default;
    DecodedPixels(const DecodedPixels&) = delete;
    DecodedPixels& operator=(const DecodedPixels&) = delete;
    ~DecodedPixels() { std::free(data); }

    // Takes a C-allocated buffer of `length` bytes (freeing any held before) with
    // its size and format.
    void adopt(unsigned char* pixels, int32_t pixelsLength, uint32_t pixelsWidth, uint32_t pixelsHeight,
        Texture2D::PixelFormat pixelsFormat)
    {
        std::free(data);
        data = pixels;
        length = pixelsLength;
        width = pixelsWidth;
        height = pixelsHeight;
        format = pixelsFormat;
    }

    // Hands the buffer to the caller, who frees it with std::free.
    unsigned char* release()
    {
        unsigned char* taken = data;
        data = nullptr;
        return taken;
    }
};

} // namespace engine
