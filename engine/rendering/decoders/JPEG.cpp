#include "engine/rendering/decoders/JPEG.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace engine {

namespace {

// Whole-image buffers libjpeg may keep (progressive files); more fails the decode
// rather than exhausting memory.
constexpr long kMaxLibraryMemory = 512L * 1024 * 1024;

struct JpegErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char* error;
    size_t errorSize;
};

// Reached from libjpeg; also holds the buffers an error must free.
struct JpegContext {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    unsigned char* pixels;
};

void jpegErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    std::snprintf(errors->error, errors->errorSize, "%s", message);
    std::longjmp(errors->jump, 1);
}

// Warnings are quiet, except that data ending before the last row is an error: the
// library would otherwise go on producing rows from nothing.
void jpegEmitMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        jpegErrorExit(info);
    }
}

// Everything that can jump back lives here; it holds no object with a destructor.
bool readJpeg(
    JpegContext& context, const unsigned char* data, size_t length, uint32_t maxSide, DecodedPixels& out)
{
    jpeg_decompress_struct& info = context.info;
    if (setjmp(context.errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > maxSide || info.image_height > maxSide) {
        std::snprintf(context.errors.error, context.errors.errorSize, "%u x %u pixels exceed %u",
            info.image_width, info.image_height, maxSide);
        return false;
    }
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    info.mem->max_memory_to_use = kMaxLibraryMemory;
    jpeg_start_decompress(&info);

    const size_t rowBytes = size_t(info.output_width) * size_t(info.output_components);
    const size_t total = rowBytes * info.output_height;
    context.pixels = static_cast<unsigned char*>(std::malloc(total));
    if (!context.pixels || total == 0 || total > size_t(INT32_MAX)) {
        std::snprintf(context.errors.error, context.errors.errorSize, "no memory for %u x %u pixels",
            info.output_width, info.output_height);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const size_t y = info.output_scanline;
        JSAMPROW rows[1] = { context.pixels + y * rowBytes };
        if (jpeg_read_scanlines(&info, rows, 1) != 1) {
            std::snprintf(context.errors.error, context.errors.errorSize, "row %zu cannot be read", y);
            return false;
        }
    }

    out.adopt(context.pixels, static_cast<int32_t>(total), info.output_width, info.output_height,
        grey ? Texture2D::PixelFormat::I8 : Texture2D::PixelFormat::RGB888);
    context.pixels = nullptr;
    return true;
}

} // namespace

bool decodeJpeg(const unsigned char* data, size_t length, uint32_t maxSide, DecodedPixels& out, char* error,
    size_t errorSize)
{
    JpegContext context {};
    context.info.err = jpeg_std_error(&context.errors.manager);
    context.errors.manager.error_exit = jpegErrorExit;
    context.errors.manager.emit_message = jpegEmitMessage;
    context.errors.error = error;
    context.errors.errorSize = errorSize;

    const bool read = readJpeg(context, data, length, maxSide, out);
    // The decompressor is dropped without finishing: bytes after the last row are not examined.
    jpeg_destroy_decompress(&context.info);
    // Left over only when the read failed.
    std::free(context.pixels);
    return read;
}

} // namespace engine
