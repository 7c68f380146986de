/*
 * Decodes a WebP image held in memory into a newly allocated RGBA buffer and hands that buffer to
 * `out`. The features are read first, so the size limits are checked before any memory is taken.
 * libwebp then decodes straight into the buffer, and `out` adopts it only when decoding succeeds.
 */
#include "engine/rendering/decoders/WebP.h"

#include <webp/decode.h>

#include <cstdio>

namespace engine {

bool decodeWebp(const unsigned char* data, size_t length, const DecodeLimits& limits, DecodedPixels& out, char* error,
    size_t errorSize)
{
    WebPDecoderConfig config;
    // Fails when the linked libwebp's decoder interface does not match the header this code was
    // built against.
    if (!WebPInitDecoderConfig(&config)) {
        std::snprintf(error, errorSize, "libwebp version mismatch");
        return false;
    }
    const VP8StatusCode features = WebPGetFeatures(data, length, &config.input);
    if (features != VP8_STATUS_OK) {
        std::snprintf(error, errorSize, "no readable features (status %d)", int(features));
        return false;
    }
    const int width = config.input.width;
    const int height = config.input.height;
    if (width <= 0 || height <= 0 || uint32_t(width) > limits.maxSide || uint32_t(height) > limits.maxSide) {
        std::snprintf(error, errorSize, "size %d x %d (1 to %u per side)", width, height, limits.maxSide);
        return false;
    }
    // Four bytes per pixel: 100 x 50 needs 20000 bytes, and that total is checked against maxBytes
    // before allocating.
    const size_t total = size_t(width) * size_t(height) * 4;
    if (total > limits.maxBytes) {
        std::snprintf(error, errorSize, "%d x %d pixels need %zu bytes, more than the %zu allowed", width, height,
            total, limits.maxBytes);
        return false;
    }
    auto* pixels = static_cast<unsigned char*>(std::malloc(total));
    if (!pixels) {
        std::snprintf(error, errorSize, "no memory for %d x %d pixels", width, height);
        return false;
    }

    // The decoder writes straight into the final buffer.
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels;
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = total;
    const VP8StatusCode status = WebPDecode(data, length, &config);
    // With external memory set, this frees only what libwebp allocated for itself; `pixels` stays
    // ours, freed below on failure or adopted on success.
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        std::free(pixels);
        std::snprintf(error, errorSize, "decoding failed (status %d)", int(status));
        return false;
    }
    out.adopt(pixels, static_cast<int32_t>(total), uint32_t(width), uint32_t(height),
        Texture2D::PixelFormat::RGBA8888);
    return true;
}

} // namespace engine
