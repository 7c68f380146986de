#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Result codes of the TGA loader.
enum TGAStatus : int32_t {
    TGA_OK = 0,
    TGA_ERROR_READING_FILE = 2, // pixel data missing or size fields unusable
    TGA_ERROR_INDEXED_COLOR = 3, // colour-mapped images are not supported
    TGA_ERROR_MEMORY = 4, // out of memory, or a header shorter than 18 bytes
    TGA_ERROR_COMPRESSED_FILE = 5, // an image type other than 2, 3 and 10
};

// What the loader returns. The record and `imageData` come from the C allocator and
// belong to the caller (free both). Pixels are width x height x (pixelDepth / 8) bytes,
// bottom row first; pixels of 24 bits and more are in R, G, B(, A) order.
struct TGAImage {
    int32_t status = TGA_ERROR_READING_FILE;
    uint8_t type = 0; // TGA image type: 2 true colour, 3 grey, 10 run-length true colour
    uint8_t pixelDepth = 0; // bits per pixel
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t* imageData = nullptr;
    int32_t flipped = 0; // 1 when the file stored its rows top first and they were reversed
};

// Reads a whole TGA file from memory. Null only for a null buffer; otherwise check
// `status`. Pixel data follows the 18-byte header, the image ID and the colour map
// (both skipped, by the lengths the header gives).
TGAImage* tgaLoadBuffer(const uint8_t* buffer, size_t size);

// The loader's steps, each false on failure.
// Reads type, size, depth and origin from the 18-byte header.
bool tgaLoadHeader(const uint8_t* buffer, size_t size, TGAImage* info);
// Copies uncompressed pixels into info->imageData (allocated by the caller); false when
// the buffer is shorter than the header, image ID, colour map and pixels.
bool tgaLoadImageData(const uint8_t* buffer, size_t size, TGAImage* info);
// Expands run-length packets into info->imageData (allocated by the caller). Stops when
// every pixel is written or the buffer ends; pixels never reached keep their contents.
bool tgaLoadRLEImageData(const uint8_t* buffer, size_t size, TGAImage* info);
// Reverses the row order of info->imageData; false when no row buffer could be had.
bool tgaFlipImage(TGAImage* info);

} // namespace engine
