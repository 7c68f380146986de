/*
 * Loads uncompressed (types 2 and 3) and run-length (type 10) TGA images from memory into a
 * tightly packed pixel buffer. tgaLoadBuffer parses the header with tgaLoadHeader and checks that
 * the file can back the declared size before allocating. It then fills imageData with
 * tgaLoadImageData or tgaLoadRLEImageData, and reverses the rows with tgaFlipImage when the
 * descriptor bit is set. Pixels of 24 or 32 bits are reordered from B, G, R to R, G, B; other
 * depths are copied unchanged. Failures after the TGAImage exists are reported through its status
 * rather than a null return.
 */
#include "engine/rendering/decoders/TGA.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace engine {

namespace {

constexpr size_t kHeaderSize = 18;
// A run packet: one header byte and one pixel, standing for up to 128 pixels.
constexpr size_t kMaxPixelsPerPacket = 128;

// Counts whole bytes only: 32 gives 4, 24 gives 3, and depths below 8 give 0, which the loaders
// refuse.
size_t bytesPerPixel(const TGAImage* info)
{
    return info->pixelDepth / 8;
}

size_t pixelCount(const TGAImage* info)
{
    // Widened before multiplying so that 65535 x 65535 does not overflow 32-bit arithmetic.
    return size_t(info->width) * size_t(info->height);
}

// Where the pixels start: after the header, the image ID (its length is byte 0)
// and the colour map (bytes 5-6 entries of byte 7 bits each, when byte 1 says
// there is one). Beyond `size` when the file is too short to hold them.
size_t pixelDataOffset(const uint8_t* buffer)
{
    // Example: an ID of 5 bytes and a colour map of 256 entries at 24 bits put the pixels at 18 +
    // 5 + 256 x 3 = 791.
    size_t offset = kHeaderSize + buffer[0];
    if (buffer[1] != 0) {
        const size_t entries = size_t(buffer[5] | (buffer[6] << 8));
        offset += entries * ((size_t(buffer[7]) + 7) / 8);
    }
    return offset;
}

// TGA stores B, G, R(, A); the engine wants R, G, B(, A).
void copyPixel(uint8_t* to, const uint8_t* from, size_t bpp, bool swapRedBlue)
{
    std::memcpy(to, from, bpp);
    if (swapRedBlue) {
        std::swap(to[0], to[2]);
    }
}

} // namespace

bool tgaLoadHeader(const uint8_t* buffer, size_t size, TGAImage* info)
{
    if (!buffer || !info || size < kHeaderSize) {
        return false;
    }
    info->type = buffer[2];
    // Width and height are little-endian 16-bit fields, so each is at most 65535.
    info->width = static_cast<uint16_t>(buffer[12] | (buffer[13] << 8));
    info->height = static_cast<uint16_t>(buffer[14] | (buffer[15] << 8));
    info->pixelDepth = buffer[16];
    // Bit 0x20 of the descriptor byte; when it is set, tgaLoadBuffer reverses the row order after
    // loading.
    info->flipped = (buffer[17] & 0x20) ? 1 : 0;
    return true;
}

bool tgaLoadImageData(const uint8_t* buffer, size_t size, TGAImage* info)
{
    const size_t bpp = bytesPerPixel(info);
    const size_t total = pixelCount(info) * bpp;
    if (!info->imageData || size < kHeaderSize) {
        return false;
    }
    const size_t start = pixelDataOffset(buffer);
    // Tests start > size first so that size - start cannot wrap.
    if (start > size || size - start < total) {
        return false;
    }
    // Only 3- and 4-byte pixels carry a B, G, R order to swap.
    const bool swap = info->pixelDepth >= 24;
    const uint8_t* from = buffer + start;
    for (size_t offset = 0; offset < total; offset += bpp) {
        copyPixel(info->imageData + offset, from + offset, bpp, swap);
    }
    return true;
}

bool tgaLoadRLEImageData(const uint8_t* buffer, size_t size, TGAImage* info)
{
    const size_t bpp = bytesPerPixel(info);
    if (!info->imageData || bpp == 0 || size < kHeaderSize) {
        return false;
    }
    const bool swap = info->pixelDepth >= 24;
    const size_t total = pixelCount(info);
    size_t written = 0;
    size_t pos = pixelDataOffset(buffer);
    uint8_t* out = info->imageData;
    // Stops at the last pixel or the end of the data. A short stream still returns true and leaves
    // the rest of the zeroed buffer as it was.
    while (written < total && pos < size) {
        const uint8_t packet = buffer[pos++];
        // A packet may not run past the last pixel of the image.
        const size_t count = std::min<size_t>((packet & 0x7F) + 1, total - written);
        // With the high bit set the packet is a run, one pixel repeated count times; with it
        // clear, count literal pixels follow.
        if (packet & 0x80) {
            if (size - pos < bpp) {
                break;
            }
            copyPixel(out, buffer + pos, bpp, swap);
            pos += bpp;
            for (size_t i = 1; i < count; ++i) {
                // Later copies come from the already swapped first pixel, so the swap is done once
                // per run.
                std::memcpy(out + i * bpp, out, bpp);
            }
            out += count * bpp;
            written += count;
        } else {
            for (size_t i = 0; i < count; ++i) {
                if (size - pos < bpp) {
                    // Literal data that is cut short ends the load as a success with the pixels
                    // read so far.
                    return true;
                }
                copyPixel(out, buffer + pos, bpp, swap);
                pos += bpp;
                out += bpp;
                ++written;
            }
        }
    }
    return true;
}

bool tgaFlipImage(TGAImage* info)
{
    const size_t rowSize = size_t(info->width) * bytesPerPixel(info);
    // Having nothing to swap counts as success; only a failed row allocation returns false.
    if (!info->imageData || rowSize == 0 || info->height < 2) {
        return true;
    }
    auto* row = static_cast<uint8_t*>(std::malloc(rowSize));
    if (!row) {
        return false;
    }
    // Swaps rows from both ends towards the middle: with 5 rows, 0 and 4 swap, then 1 and 3, and
    // row 2 stays.
    for (size_t top = 0, bottom = info->height - 1u; top < bottom; ++top, --bottom) {
        uint8_t* a = info->imageData + top * rowSize;
        uint8_t* b = info->imageData + bottom * rowSize;
        std::memcpy(row, a, rowSize);
        std::memcpy(a, b, rowSize);
        std::memcpy(b, row, rowSize);
    }
    std::free(row);
    return true;
}

TGAImage* tgaLoadBuffer(const uint8_t* buffer, size_t size)
{
    if (!buffer) {
        return nullptr;
    }
    void* memory = std::malloc(sizeof(TGAImage));
    if (!memory) {
        return nullptr;
    }
    // Constructed in place in C-allocated memory; value-initialisation leaves imageData null.
    auto* info = new (memory) TGAImage {};

    if (!tgaLoadHeader(buffer, size, info)) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    if (info->type == 1) {
        info->status = TGA_ERROR_INDEXED_COLOR;
        return info;
    }
    if ((info->type != 2 && info->type != 3 && info->type != 10) || bytesPerPixel(info) == 0) {
        info->status = TGA_ERROR_COMPRESSED_FILE;
        return info;
    }
    const size_t bpp = bytesPerPixel(info);
    const size_t pixels = pixelCount(info);
    // Size fields the data cannot back are refused before anything is allocated.
    const size_t start = pixelDataOffset(buffer);
    // Zero when the header, ID and colour map already reach or pass the end of the data.
    const size_t available = start < size ? size - start : 0;
    // Each RLE packet takes at least 1 + bpp bytes and yields at most 128 pixels. So 40 bytes of
    // 24-bit data can back at most 10 x 128 = 1280 pixels, while raw data needs exactly pixels x
    // bpp bytes.
    const bool fits = info->type == 10 ? pixels <= available / (1 + bpp) * kMaxPixelsPerPacket
                                       : pixels * bpp <= available;
    if (pixels == 0 || !fits) {
        info->status = TGA_ERROR_READING_FILE;
        return info;
    }

    // Zeroed, so run-length pixels that the data never reaches are black and transparent.
    info->imageData = static_cast<uint8_t*>(std::calloc(pixels, bpp));
    if (!info->imageData) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    const bool loaded
        = info->type == 10 ? tgaLoadRLEImageData(buffer, size, info) : tgaLoadImageData(buffer, size, info);
    if (!loaded) {
        info->status = TGA_ERROR_READING_FILE;
        return info;
    }
    info->status = TGA_OK;
    // Rows are flipped only after a successful load. A failed flip keeps the unflipped pixels and
    // sets TGA_ERROR_MEMORY.
    if (info->flipped && !tgaFlipImage(info)) {
        info->status = TGA_ERROR_MEMORY;
    }
    return info;
}

} // namespace engine
