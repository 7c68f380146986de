#include "engine/rendering/decoders/JPEG.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jerror.h>
#include <jpeglib.h>

namespace engine {

namespace {

// The decoded pixels plus the whole-image buffers libjpeg may keep (progressive
// files); more fails the decode rather than exhausting memory.
constexpr size_t kMaxDecodeMemory = size_t(512) * 1024 * 1024;
// The pixel buffer starts at about this size and doubles as rows arrive, so a
// file whose data soon proves corrupt never claims its whole declared size.
constexpr size_t kFirstPixelBuffer = size_t(1) * 1024 * 1024;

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

bool isCorruptDataWarning(int code)
{
    switch (code) {
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

// Warnings are quiet, except that data ending before the last row is an error, and
// so is corrupt data in the first half of the first scan: the library would
// otherwise go on producing most of the image from nothing.
void jpegEmitMessage(j_common_ptr common, int level)
{
    if (level >= 0) {
        return;
    }
    const int code = common->err->msg_code;
    if (code == JWRN_JPEG_EOF) {
        jpegErrorExit(common);
    }
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (isCorruptDataWarning(code) && info->input_scan_number <= 1
        && info->input_iMCU_row < (info->total_iMCU_rows + 1) / 2) {
        auto* errors = reinterpret_cast<JpegErrorManager*>(common->err);
        char message[JMSG_LENGTH_MAX];
        (*common->err->format_message)(common, message);
        std::snprintf(errors->error, errors->errorSize, "%s at block row %u of %u", message,
            info->input_iMCU_row, info->total_iMCU_rows);
        std::longjmp(errors->jump, 1);
    }
}

// Everything that can jump back lives here; it holds no object with a destructor.
bool readJpeg(
    JpegContext& context, const unsigned char* data, size_t length, const DecodeLimits& limits, DecodedPixels& out)
{
    jpeg_decompress_struct& info = context.info;
    if (setjmp(context.errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > limits.maxSide || info.image_height > limits.maxSide) {
        std::snprintf(context.errors.error, context.errors.errorSize, "%u x %u pixels exceed %u",
            info.image_width, info.image_height, limits.maxSide);
        return false;
    }
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    const size_t rowBytes = size_t(info.output_width) * size_t(info.output_components);
    const size_t total = rowBytes * info.output_height;
    if (total > limits.maxBytes) {
        std::snprintf(context.errors.error, context.errors.errorSize,
            "%u x %u pixels need %zu bytes, more than the %zu allowed", info.output_width, info.output_height,
            total, limits.maxBytes);
        return false;
    }
    if (total == 0 || total >= kMaxDecodeMemory) {
        std::snprintf(context.errors.error, context.errors.errorSize,
            "%u x %u pixels need %zu bytes, the decoder may use %zu", info.output_width, info.output_height,
            total, kMaxDecodeMemory);
        return false;
    }
    // Whatever the pixels leave (never 0, which would mean no limit).
    info.mem->max_memory_to_use = long(kMaxDecodeMemory - total);
    jpeg_start_decompress(&info);

    size_t capacityRows = 0;
    while (info.output_scanline < info.output_height) {
        const size_t y = info.output_scanline;
        if (y == capacityRows) {
            capacityRows = std::min<size_t>(info.output_height, std::max(capacityRows * 2, kFirstPixelBuffer / rowBytes + 1));
            auto* grown = static_cast<unsigned char*>(std::realloc(context.pixels, capacityRows * rowBytes));
            if (!grown) {
                std::snprintf(context.errors.error, context.errors.errorSize, "no memory for %u x %u pixels",
                    info.output_width, info.output_height);
                return false;
            }
            context.pixels = grown;
        }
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

bool decodeJpeg(const unsigned char* data, size_t length, const DecodeLimits& limits, DecodedPixels& out, char* error,
    size_t errorSize)
{
    JpegContext context {};
    context.info.err = jpeg_std_error(&context.errors.manager);
    context.errors.manager.error_exit = jpegErrorExit;
    context.errors.manager.emit_message = jpegEmitMessage;
    context.errors.error = error;
    context.errors.errorSize = errorSize;

    const bool read = readJpeg(context, data, length, limits, out);
    // The decompressor is dropped without finishing: bytes after the last row are not examined.
    jpeg_destroy_decompress(&context.info);
    // Left over only when the read failed.
    std::free(context.pixels);
    return read;
}

} // namespace engine
