// Feeds arbitrary bytes to Image::initWithImageData, once with the GPU capabilities of
// the configuration (none without a GL context: every payload is decoded in software)
// and once with every capability (compressed payloads are kept), and checks what a
// texture upload would rely on.

#include "engine/rendering/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

volatile unsigned g_sink;

class ImageWithEveryCapability : public engine::Image {
protected:
    GpuSupport gpuSupport() const override { return { true, true, true, true, true }; }
};

void check(const engine::Image& image)
{
    const unsigned char* data = const_cast<engine::Image&>(image).getData();
    const int32_t length = image.getDataLen();
    if (!data) {
        if (length != 0 || image.getNumberOfMipmaps() != 0) {
            std::abort();
        }
        return;
    }
    if (length <= 0 || image.getWidth() <= 0 || image.getHeight() <= 0) {
        std::abort();
    }
    // Touch every byte so the sanitizer sees a buffer shorter than its length.
    unsigned sum = 0;
    for (int32_t i = 0; i < length; ++i) {
        sum += data[i];
    }
    if (image.getNumberOfMipmaps() < 0 || image.getNumberOfMipmaps() > engine::Image::MIPMAP_MAX) {
        std::abort();
    }
    const engine::MipmapInfo* levels = const_cast<engine::Image&>(image).getMipmaps();
    for (int i = 0; i < image.getNumberOfMipmaps(); ++i) {
        if (levels[i].address < data || levels[i].len <= 0
            || levels[i].address + levels[i].len > data + length) {
            std::abort();
        }
    }
    // Uncompressed pixels must cover the first level.
    if (!image.isCompressed()) {
        const int bits = engine::Texture2D::getBitsPerPixelForFormat(image.getRenderFormat());
        const int32_t firstLevel = image.getNumberOfMipmaps() > 0 ? levels[0].len : length;
        if (uint64_t(image.getWidth()) * uint64_t(image.getHeight()) * uint64_t(bits) / 8
            > uint64_t(firstLevel)) {
            std::abort();
        }
    }
    g_sink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* plain = new engine::Image();
    plain->initWithImageData(data, static_cast<std::ptrdiff_t>(size));
    check(*plain);
    plain->release();

    auto* capable = new ImageWithEveryCapability();
    capable->initWithImageData(data, static_cast<std::ptrdiff_t>(size));
    check(*capable);
    capable->release();
    return 0;
}
