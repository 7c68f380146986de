/*
 * Loads a real plist sheet and its image from a temporary folder through the shared frame cache,
 * then checks the frames it names, the texture they share and what sprites built from them draw.
 * SetUp writes one image and a two-frame sheet beside it before each test. The tests then show
 * that a loaded file is remembered, so repeat loads add nothing until removeSpriteFramesFromFile
 * or removeUnusedSpriteFrames forgets it. They also show that a name already in the cache is never
 * replaced by a later sheet.
 */
#include "engine/scenegraph/SpriteFrameCache.h"

#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/engine/scenegraph/SheetFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;
using tvtest::pixelAt;
using tvtest::Rgba;
using tvtest::frameXml;
using tvtest::redGreenTga;
using tvtest::sheetPlist;

class SpriteFrameCacheFileTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        _dir.write("sheet.png", redGreenTga());
        // The red frame covers the image's left 2x2 pixels and green the 2x2 to their right; the
        // first test checks that the image is 4 pixels wide.
        _sheet = _dir.write("sheet.plist",
            sheetPlist(frameXml("red", "{{0,0},{2,2}}") + frameXml("green", "{{2,0},{2,2}}")));
        _cache = SpriteFrameCache::getInstance();
    }

    // The frames of the sheet, as a dictionary.
    ValueMap dictionaryOf(const std::string& path) { return FileUtils::getInstance()->getValueMapFromFile(path); }

    tvtest::TempDir _dir;
    std::string _sheet;
    SpriteFrameCache* _cache = nullptr;
};

TEST_F(SpriteFrameCacheFileTest, LoadsASheetBesideItsImage)
{
    _cache->addSpriteFramesWithFile(_sheet);
    SpriteFrame* red = _cache->getSpriteFrameByName("red");
    SpriteFrame* green = _cache->getSpriteFrameByName("green");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);
    ASSERT_NE(red->getTexture(), nullptr);
    EXPECT_EQ(red->getTexture(), green->getTexture());
    EXPECT_EQ(red->getTexture()->getPixelsWide(), 4);
    EXPECT_TRUE(green->getRect().equals(Rect(2, 0, 2, 2)));

    // Frames from the sheet draw their part of the image.
    Sprite* left = Sprite::createWithSpriteFrameName("red");
    Sprite* right = Sprite::createWithSpriteFrameName("green");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Both frames share one texture (checked above), so the aliased sampling set through left also
    // applies to right; it keeps the 2-pixel frames, scaled 20 times, from blending red into green
    // where they are sampled.
    left->getTexture()->setAliasTexParameters();
    left->setScale(20.0f);
    right->setScale(20.0f);
    left->setPosition(Vec2(100, 100));
    right->setPosition(Vec2(200, 100));
    _scene->addChild(left);
    _scene->addChild(right);
    frame();
    // Each sprite is sampled at its position, the middle of its 40-point-wide quad.
    EXPECT_EQ(pixelAt(100, 100), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(200, 100), (Rgba { 0, 255, 0, 255 }));
}

TEST_F(SpriteFrameCacheFileTest, ASheetLoadsOnceUntilARemovalForgetsIt)
{
    _cache->addSpriteFramesWithFile(_sheet);
    ValueMap redOnly = dictionaryOf(_sheet);
    // Removing a copy of the sheet that lists only red drops the red name but keeps the record
    // that the file was loaded.
    redOnly["frames"].asValueMap().erase("green");
    _cache->removeSpriteFramesFromDictionary(redOnly);
    ASSERT_EQ(_cache->getSpriteFrameByName("red"), nullptr);

    // Still remembered: nothing is added.
    _cache->addSpriteFramesWithFile(_sheet);
    EXPECT_EQ(_cache->getSpriteFrameByName("red"), nullptr);

    // Removing by file drops the sheet's remaining frames and forgets the file, so the next add
    // restores both names.
    _cache->removeSpriteFramesFromFile(_sheet);
    EXPECT_EQ(_cache->getSpriteFrameByName("green"), nullptr);
    _cache->addSpriteFramesWithFile(_sheet);
    EXPECT_NE(_cache->getSpriteFrameByName("red"), nullptr);
    EXPECT_NE(_cache->getSpriteFrameByName("green"), nullptr);
}

TEST_F(SpriteFrameCacheFileTest, DroppingUnusedFramesSparesResidentSheets)
{
    const std::string resident = _dir.write("kept.plist", sheetPlist(frameXml("kept", "{{0,0},{2,2}}"), "sheet.png"));
    // The true argument marks the kept sheet resident; the main sheet is added with false.
    _cache->addSpriteFramesWithFile(resident, true);
    _cache->addSpriteFramesWithFile(_sheet, false);
    // Clearing the autorelease pool drops the pool's hold on the new frames, so only the cache's
    // own references decide which frames are unused.
    PoolManager::getInstance()->getCurrentPool()->clear();

    _cache->removeUnusedSpriteFrames();
    EXPECT_NE(_cache->getSpriteFrameByName("kept"), nullptr);
    EXPECT_EQ(_cache->getSpriteFrameByName("red"), nullptr);
    // The loaded sheets were forgotten, so the sheet loads again.
    _cache->addSpriteFramesWithFile(_sheet, false);
    EXPECT_NE(_cache->getSpriteFrameByName("red"), nullptr);
}

TEST_F(SpriteFrameCacheFileTest, TheFirstSheetKeepsASharedName)
{
    _dir.write("other/image.tga", redGreenTga());
    const std::string other
        = _dir.write("other/other.plist", sheetPlist(frameXml("red", "{{2,0},{2,2}}"), "image.tga"));
    // Both sheets name a frame red; the first one added keeps the name, so its rect origin x is 0
    // rather than the other sheet's 2.
    _cache->addSpriteFramesWithFile(_sheet);
    _cache->addSpriteFramesWithFile(other);
    ASSERT_NE(_cache->getSpriteFrameByName("red"), nullptr);
    EXPECT_EQ(_cache->getSpriteFrameByName("red")->getRect().origin.x, 0);

    // Removing the first sheet drops red, and because the other file is still recorded as loaded,
    // adding it again does not bring its red back.
    _cache->removeSpriteFramesFromFile(_sheet);
    EXPECT_EQ(_cache->getSpriteFrameByName("red"), nullptr);
    _cache->addSpriteFramesWithFile(other);
    EXPECT_EQ(_cache->getSpriteFrameByName("red"), nullptr);
}

} // namespace
