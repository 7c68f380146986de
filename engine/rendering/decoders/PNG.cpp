/*
 * Decodes an in-memory PNG with libpng into a DecodedPixels buffer of 8-bit samples. decodePng
 * checks the signature and creates the libpng structures. readPng runs every step that can fail
 * inside libpng under one setjmp, with pngRead feeding bytes from PngContext and pngError
 * recording the message before jumping back. PngContext owns the pixel and row-pointer buffers
 * until the pixels are adopted. decodePng therefore frees whatever is left after the library is
 * torn down, on success and failure alike.
 */
#include "engine/rendering/decoders/PNG.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Reached from libpng's callbacks; also holds the buffers an error must free.
struct PngContext {
    // Input bytes and the read cursor that pngRead advances; offset never passes length.
    const unsigned char* data = nullptr;
    size_t length = 0;
    size_t offset = 0;
    // The caller's message buffer, filled by pngError or readPng.
    char* error = nullptr;
    size_t errorSize = 0;
    // Row storage and one pointer per row into it. On success, pixels is handed to `out`; rows
    // never is.
    unsigned char* pixels = nullptr;
    png_bytep* rows = nullptr;
};

void pngError(png_structp png, png_const_charp message)
{
    auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(context->error, context->errorSize, "%s", message);
    // png_longjmp does not return: control resumes at the setjmp in readPng, which then returns
    // false.
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop the decode.
void pngWarning(png_structp, png_const_charp)
{
}

void pngRead(png_structp png, png_bytep out, size_t count)
{
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    // Compared as a remaining count so that offset + count cannot overflow. png_error does not
    // return, so the memcpy runs only for in-range requests.
    if (count > context->length - context->offset) {
        png_error(png, "pngReaderCallback failed");
    }
    std::memcpy(out, context->data + context->offset, count);
    context->offset += count;
}

// Everything that can jump back lives here; it holds no object with a destructor.
bool readPng(png_structp png, png_infop info, const DecodeLimits& limits, PngContext& context, DecodedPixels& out)
{
    // Must come before the first libpng call that can fail, so that any later png_error lands
    // here.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, &context, pngRead);
    // With these limits, png_read_info rejects a header wider or taller than maxSide before any
    // pixel buffer exists.
    png_set_user_limits(png, limits.maxSide, limits.maxSide);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    png_byte bitDepth = png_get_bit_depth(png, info);
    const png_byte colorType = png_get_color_type(png, info);

    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
        bitDepth = 8;
    }
    // A tRNS chunk becomes a full alpha channel, turning grey into GRAY_ALPHA and RGB or palette
    // into RGB_ALPHA.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (bitDepth < 8) {
        png_set_packing(png);
    }
    // Lets png_read_image run every interlace pass into the same rows.
    png_set_interlace_handling(png);
    // Applies the transforms, so the colour type and row size read next describe the output rather
    // than the file.
    png_read_update_info(png, info);

    Texture2D::PixelFormat format;
    size_t channels;
    switch (png_get_color_type(png, info)) {
    case PNG_COLOR_TYPE_GRAY:
        format = Texture2D::PixelFormat::I8;
        channels = 1;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        format = Texture2D::PixelFormat::AI88;
        channels = 2;
        break;
    case PNG_COLOR_TYPE_RGB:
        format = Texture2D::PixelFormat::RGB888;
        channels = 3;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        format = Texture2D::PixelFormat::RGBA8888;
        channels = 4;
        break;
    default:
        std::snprintf(context.error, context.errorSize, "unexpected colour type after expansion");
        return false;
    }
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Confirms one byte per sample: an RGB image 100 pixels wide must give 300 bytes per row.
    if (rowBytes != size_t(width) * channels) {
        std::snprintf(context.error, context.errorSize, "%zu bytes per row for %u pixels", rowBytes, width);
        return false;
    }
    const size_t length = rowBytes * height;
    // DecodedPixels stores the length as int32_t, so larger results are refused along with those
    // beyond maxBytes.
    if (length > size_t(INT32_MAX) || length > limits.maxBytes) {
        std::snprintf(context.error, context.errorSize, "%u x %u pixels need %zu bytes, more than the %zu allowed",
            width, height, length, limits.maxBytes);
        return false;
    }
    context.pixels = static_cast<unsigned char*>(std::malloc(length));
    context.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!context.pixels || !context.rows) {
        std::snprintf(context.error, context.errorSize, "out of memory for %u x %u pixels", width, height);
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        context.rows[y] = context.pixels + size_t(y) * rowBytes;
    }
    // An error while decoding jumps out with both buffers still in context, where decodePng frees
    // them.
    png_read_image(png, context.rows);
    // Reads the chunks after the image data, so a truncated or corrupt tail also fails the decode.
    png_read_end(png, nullptr);

    out.adopt(context.pixels, static_cast<int32_t>(length), width, height, format);
    // Cleared so that decodePng's free does not release the adopted buffer.
    context.pixels = nullptr;
    return true;
}

} // namespace

bool decodePng(const unsigned char* data, size_t length, const DecodeLimits& limits, DecodedPixels& out, char* error,
    size_t errorSize)
{
    // Checked before libpng is set up, so short or foreign data fails without creating any library
    // structures.
    if (length < 8 || png_sig_cmp(data, 0, 8) != 0) {
        std::snprintf(error, errorSize, "no PNG signature");
        return false;
    }
    PngContext context;
    context.data = data;
    context.length = length;
    context.error = error;
    context.errorSize = errorSize;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, pngError, pngWarning);
    if (!png) {
        std::snprintf(error, errorSize, "libpng cannot start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(error, errorSize, "libpng cannot start");
        return false;
    }
    const bool read = readPng(png, info, limits, context, out);
    // Destroyed before the buffers are freed; after this, no libpng call can jump back.
    png_destroy_read_struct(&png, &info, nullptr);
    // Left over only when the read failed.
    std::free(context.pixels);
    // Row pointers are freed on both paths; only the pixels change owner.
    std::free(context.rows);
    return read;
}

} // namespace engine
