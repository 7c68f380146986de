// Feeds arbitrary bytes to the particle-file reader: the property list is
// read, its embedded texture ("textureImageData": Base64 of a gzip or zlib
// stream of an image) is decoded as far as the image, and a system set up from
// the rest runs a few steps. Texture files and the GPU upload stay out: the
// target runs without a GL context.

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/io/Base64.h"
#include "engine/foundation/io/DictMaker.h"
#include "engine/foundation/io/ZipUtils.h"
#include "engine/rendering/Image.h"
#include "engine/scenegraph/particles/ParticleSystem.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A system that draws nothing.
class HeadlessSystem : public engine::ParticleSystem {
protected:
    void updateQuadWithParticle(engine::Particle&, const engine::Vec2&) override { }
};

void decodeEmbeddedImage(const std::string& text)
{
    unsigned char* decoded = nullptr;
    const int decodedLength = engine::base64Decode(
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()), &decoded);
    unsigned char* inflated = nullptr;
    const int inflatedLength = decodedLength > 0 ? engine::ZipUtils::inflateMemory(decoded, decodedLength, &inflated) : 0;
    std::free(decoded);
    if (inflatedLength > 0) {
        auto* image = new engine::Image();
        image->initWithImageData(inflated, inflatedLength);
        image->release();
    }
    std::free(inflated);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::DictMaker maker;
    engine::ValueMap dictionary = maker.dictionaryWithContentsOfData(reinterpret_cast<const char*>(data), size);
    const auto embedded = dictionary.find("textureImageData");
    if (embedded != dictionary.end()) {
        decodeEmbeddedImage(embedded->second.asString());
        dictionary.erase(embedded);
    }
    dictionary.erase("textureFileName");

    auto* system = new HeadlessSystem();
    if (system->initWithDictionary(dictionary)) {
        for (int step = 0; step < 8; ++step) {
            system->update(0.25f);
        }
    }
    system->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
