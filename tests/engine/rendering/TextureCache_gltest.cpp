/*
 * Exercises TextureCache against real image files in a temporary folder that becomes the only
 * search path. The fixture writes two solid-colour TGA files and one broken PNG, points FileUtils
 * at the folder and makes a fresh cache; teardown releases the cache, restores the search paths
 * and drains the autorelease pool so no texture outlives its test. Tests load through names and
 * through full paths, add images under their own keys, remove textures, read the debug description
 * and drive asynchronous loading. runFramesUntil steps the shared scheduler, which is where
 * asynchronous results are delivered on the calling thread.
 */
#include "engine/rendering/TextureCache.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Configuration.h"
#include "engine/director/Director.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/Scheduler.h"
#include "engine/rendering/Image.h"
#include "engine/rendering/Texture2D.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace engine;

// An uncompressed 32-bit TGA of width x height pixels of one colour.
std::string tgaFile(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    // Following the TGA header layout: byte 2 = 2 selects an uncompressed true-colour image, bytes
    // 12 to 15 hold width and height little-endian, byte 16 is 32 bits per pixel and byte 17 gives
    // 8 alpha bits.
    std::string file(18, '\0');
    file[2] = 2;
    // A width of 4, for example, is written as bytes 4 and 0; sizes above 65535 would not fit
    // these two bytes.
    file[12] = static_cast<char>(width & 0xFF);
    file[13] = static_cast<char>(width >> 8);
    file[14] = static_cast<char>(height & 0xFF);
    file[15] = static_cast<char>(height >> 8);
    file[16] = 32;
    file[17] = 8;
    for (int i = 0; i < width * height; ++i) {
        // TGA stores each pixel as blue, green, red, alpha, so the channels are written in that
        // order with alpha fixed at 255.
        file += static_cast<char>(b);
        file += static_cast<char>(g);
        file += static_cast<char>(r);
        file += static_cast<char>(255);
    }
    return file;
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // gatherGPUInfo fills in the GPU limits, such as the maximum texture size one test reads.
        Configuration::getInstance()->gatherGPUInfo();
        _red = _dir.write("red.tga", tgaFile(2, 2, 255, 0, 0));
        _blue = _dir.write("blue.tga", tgaFile(4, 2, 0, 0, 255));
        _broken = _dir.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
        _oldSearchPaths = FileUtils::getInstance()->getSearchPaths();
        // With only the temp folder on the search path, a bare name such as "red.tga" resolves to
        // the file this fixture wrote.
        FileUtils::getInstance()->setSearchPaths({ _dir.str() });
        _cache = new TextureCache();
    }

    void TearDown() override
    {
        _cache->release();
        FileUtils::getInstance()->setSearchPaths(_oldSearchPaths);
        // Textures the cache returned autoreleased would otherwise outlive the test that made
        // them.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Runs scheduler frames until the condition holds (or about two seconds pass).
    template <class Condition> bool runFramesUntil(Condition done)
    {
        // At most 400 frames of 1/60 s with 5 ms of real sleep each, roughly two seconds, before
        // giving up.
        for (int frame = 0; frame < 400 && !done(); ++frame) {
            Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The condition is checked once more, so a result delivered on the last frame still counts
        // as success.
        return done();
    }

    tvtest::TempDir _dir;
    std::string _red;
    std::string _blue;
    std::string _broken;
    std::vector<std::string> _oldSearchPaths;
    TextureCache* _cache = nullptr;
};

TEST_F(TextureCacheTest, NamesOfTheSameFileShareOneTexture)
{
    Texture2D* byName = _cache->addImage("red.tga");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getPixelsWide(), 2);
    // The full path and the bare name resolve to the same file and so reach the same entry: one
    // texture, counted once.
    EXPECT_EQ(_cache->addImage(_red), byName);
    EXPECT_EQ(_cache->getTextureCount(), 1u);
    EXPECT_EQ(byName->getReferenceCount(), 1u) << "the cache holds the only reference";
    EXPECT_EQ(_cache->getTextureForKey("red.tga"), byName);
    EXPECT_EQ(_cache->getTextureForKey(_red), byName);
    EXPECT_EQ(_cache->getTextureForKey("blue.tga"), nullptr);
}

TEST_F(TextureCacheTest, MissingOrUndecodableFilesCacheNothing)
{
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(_cache->addImage("nothing-here.png"), nullptr);
    // The broken file opens but does not decode, so it also gives null and creates no entry.
    EXPECT_EQ(_cache->addImage("broken.png"), nullptr);
    const std::string log = ::testing::internal::GetCapturedStdout();
    // The missing file's name must appear in the log; the captured text is printed if it does not.
    EXPECT_NE(log.find("nothing-here.png"), std::string::npos) << log;
    EXPECT_EQ(_cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, ImagesUnderKeysAndFailedTexturesAreNotStored)
{
    const unsigned char pixels[4] = { 1, 2, 3, 255 };
    auto* image = new Image();
    ASSERT_TRUE(image->initWithRawData(pixels, 4, 1, 1, 8));
    Texture2D* first = _cache->addImage(image, "/white");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getReferenceCount(), 2u) << "retained by the cache and autoreleased";
    // Once a key is cached it is found before the image is looked at, so a null image still
    // returns the stored texture.
    EXPECT_EQ(_cache->addImage(nullptr, "/white"), first);
    image->release();

    // An image the GPU cannot take gives no texture and no entry.
    const int width = Configuration::getInstance()->getMaxTextureSize() + 1;
    // 4 bytes per pixel for a single row one pixel wider than the GPU maximum.
    std::vector<unsigned char> wide(static_cast<size_t>(width) * 4, 0);
    auto* tooWide = new Image();
    ASSERT_TRUE(tooWide->initWithRawData(wide.data(), static_cast<std::ptrdiff_t>(wide.size()), width, 1, 8));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(_cache->addImage(tooWide, "/wide"), nullptr);
    // A null image under a key that is not cached yields null rather than an empty entry.
    EXPECT_EQ(_cache->addImage(nullptr, "/nothing"), nullptr);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(_cache->getTextureForKey("/wide"), nullptr);
    EXPECT_EQ(_cache->getTextureCount(), 1u);
    tooWide->release();
}

TEST_F(TextureCacheTest, RemovingTextures)
{
    Texture2D* red = _cache->addImage("red.tga");
    Texture2D* blue = _cache->addImage("blue.tga");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    // The extra reference makes red look in use to removeUnusedTextures.
    red->retain(); // a sprite still uses it

    // Only textures whose sole owner is the cache are dropped here, so blue goes and red stays.
    _cache->removeUnusedTextures();
    EXPECT_EQ(_cache->getTextureForKey("red.tga"), red);
    EXPECT_EQ(_cache->getTextureForKey("blue.tga"), nullptr);
    // Blue loads again from disk, since its entry was removed.
    Texture2D* blueAgain = _cache->addImage("blue.tga");
    EXPECT_NE(blueAgain, nullptr);

    // Removing by the bare name also clears the entry under the full path, because both resolve to
    // one key.
    _cache->removeTextureForKey("blue.tga");
    EXPECT_EQ(_cache->getTextureForKey(_blue), nullptr);
    _cache->removeTexture(red);
    _cache->removeTexture(nullptr);
    EXPECT_EQ(_cache->getTextureCount(), 0u);
    // The cache gave up its reference, leaving only the one taken above, which the test then
    // releases.
    EXPECT_EQ(red->getReferenceCount(), 1u);
    red->release();
}

TEST_F(TextureCacheTest, DescribesItsTextures)
{
    ASSERT_NE(_cache->addImage("blue.tga"), nullptr);
    EXPECT_EQ(_cache->getDescription(), "<TextureCache | Number of textures = 1>");
    const std::string info = _cache->getCachedTextureInfo();
    EXPECT_NE(info.find("\"" + _blue + "\" rc=1 id="), std::string::npos) << info;
    // A 4 x 2 texture at 32 bpp takes 32 bytes, which integer division reports as 0 KB.
    EXPECT_NE(info.find(" 4 x 2 @ 32 bpp => 0 KB\n"), std::string::npos) << info;
    EXPECT_NE(info.find("TextureCache dumpDebugInfo: 1 textures, for 0 KB (0.00 MB)\n"), std::string::npos)
        << info;
}

TEST_F(TextureCacheTest, AsynchronousRequestsDeliverTexturesAndFailures)
{
    std::vector<std::string> delivered;
    auto record = [&delivered](const char* name) {
        return [&delivered, name](Texture2D* texture) {
            delivered.push_back(std::string(name) + (texture ? ":texture" : ":null"));
        };
    };
    // The same file requested twice and two failing requests are queued before any frame runs.
    _cache->addImageAsync("red.tga", record("red"));
    _cache->addImageAsync("red.tga", record("red-again"));
    _cache->addImageAsync("broken.png", record("broken"));
    _cache->addImageAsync("missing.png", record("missing"));
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(runFramesUntil([&delivered] { return delivered.size() == 4; }));
    ::testing::internal::GetCapturedStdout();
    // Callbacks arrive in request order, failures receive null, and the repeated file shares one
    // texture.
    EXPECT_EQ(delivered,
        (std::vector<std::string> { "red:texture", "red-again:texture", "broken:null", "missing:null" }));
    EXPECT_EQ(_cache->getTextureCount(), 1u);

    Texture2D* immediate = nullptr;
    // A file already in the cache is answered inside the call itself, without waiting for a frame.
    _cache->addImageAsync("red.tga", [&immediate](Texture2D* texture) { immediate = texture; });
    EXPECT_EQ(immediate, _cache->getTextureForKey("red.tga")) << "a cached file is delivered at once";
    // The loader is stopped here so no background work remains when teardown releases the cache.
    _cache->waitForQuit();
}

} // namespace
