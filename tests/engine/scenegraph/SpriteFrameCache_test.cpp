/*
 * Unit tests for the shared sprite frame cache, fed mostly with in-memory dictionaries so that no
 * image or drawing is involved; textures are passed as nullptr. sheet wraps a frame map and a
 * format number in the layout a sheet file has, and frame builds one frame's entries. plist and
 * format2Frame produce sheet file text for the tests that go through files. Each test starts and
 * ends with a destroyed singleton, and the tear-down clears the autorelease pool, so frames from
 * one test never reach the next. The tests cover the four sheet formats, aliases, name clashes,
 * pruning of unused frames, removal and malformed input.
 */
#include "engine/scenegraph/SpriteFrameCache.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/Animation.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;

// Builds the top-level sheet layout: a frames map plus a metadata map that holds only the format
// number.
ValueMap sheet(int format, ValueMap frames)
{
    ValueMap metadata;
    metadata["format"] = Value(format);
    ValueMap dictionary;
    dictionary["frames"] = Value(std::move(frames));
    dictionary["metadata"] = Value(std::move(metadata));
    return dictionary;
}

ValueMap frame(std::initializer_list<std::pair<const std::string, Value>> entries)
{
    return ValueMap(entries);
}

// Wraps frame entries in a plist document; metadataXml goes after the frames dict inside the root
// dict, so an empty string gives a sheet with no metadata at all.
std::string plist(const std::string& framesXml, const std::string& metadataXml)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>"
        + framesXml + "</dict>" + metadataXml + "</dict></plist>\n";
}

// One format 2 frame entry: a 2x2 rect at the origin, with no rotation and a zero offset.
std::string format2Frame(const std::string& name)
{
    return "<key>" + name
        + "</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>"
          "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
          "<key>sourceSize</key><string>{2,2}</string></dict>";
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Destroying first gives each test an empty cache, even if an earlier test left frames
        // behind.
        SpriteFrameCache::destroyInstance();
        _cache = SpriteFrameCache::getInstance();
    }
    void TearDown() override
    {
        SpriteFrameCache::destroyInstance();
        // Clearing the pool releases its hold on frames created during the test.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    SpriteFrameCache* _cache = nullptr;
};

TEST_F(SpriteFrameCacheTest, ReadsEveryFormat)
{
    // Format 0 reads separate x, y, width, height and offsetX/offsetY numbers; the table expects
    // the original size (64,32) from originalWidth -64, so the sign of the original size is
    // dropped.
    ValueMap format0 = sheet(0,
        { { "f0", Value(frame({ { "x", Value(1) }, { "y", Value(2) }, { "width", Value(3) }, { "height", Value(4) },
                        { "offsetX", Value(5) }, { "offsetY", Value(-6) }, { "originalWidth", Value(-64) },
                        { "originalHeight", Value(32) } })) } });
    // Format 1 carries rotated true, yet the table expects f1 to be unrotated, while format 2 with
    // identical entries is expected to be rotated.
    ValueMap format1 = sheet(1,
        { { "f1", Value(frame({ { "frame", Value("{{1,2},{3,4}}") }, { "rotated", Value(true) },
                        { "offset", Value("{5,6}") }, { "sourceSize", Value("{7,8}") } })) } });
    ValueMap format2 = sheet(2,
        { { "f2", Value(frame({ { "frame", Value("{{1,2},{3,4}}") }, { "rotated", Value(true) },
                        { "offset", Value("{5,6}") }, { "sourceSize", Value("{7,8}") } })) } });
    // Format 3 takes the rect's origin from textureRect but its size from spriteSize, so the
    // expected rect is (10,20,30,40), not 99x99.
    ValueMap format3 = sheet(3,
        { { "f3", Value(frame({ { "textureRect", Value("{{10,20},{99,99}}") }, { "spriteSize", Value("{30,40}") },
                        { "spriteOffset", Value("{1,-1}") }, { "spriteSourceSize", Value("{50,60}") },
                        { "textureRotated", Value(true) } })) } });
    _cache->addSpriteFramesWithDictionary(format0, nullptr);
    _cache->addSpriteFramesWithDictionary(format1, nullptr);
    _cache->addSpriteFramesWithDictionary(format2, nullptr);
    _cache->addSpriteFramesWithDictionary(format3, nullptr);

    struct Expected {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    const Expected table[] = {
        { "f0", Rect(1, 2, 3, 4), false, Vec2(5, -6), Size(64, 32) },
        { "f1", Rect(1, 2, 3, 4), false, Vec2(5, 6), Size(7, 8) },
        { "f2", Rect(1, 2, 3, 4), true, Vec2(5, 6), Size(7, 8) },
        { "f3", Rect(10, 20, 30, 40), true, Vec2(1, -1), Size(50, 60) },
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.name);
        SpriteFrame* loaded = _cache->getSpriteFrameByName(expected.name);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->getRectInPixels().equals(expected.rect));
        EXPECT_TRUE(loaded->getRect().equals(expected.rect));
        EXPECT_EQ(loaded->isRotated(), expected.rotated);
        EXPECT_TRUE(loaded->getOffsetInPixels().equals(expected.offset));
        EXPECT_TRUE(loaded->getOriginalSizeInPixels().equals(expected.original));
    }
}

TEST_F(SpriteFrameCacheTest, AliasesAndUnknownNames)
{
    ValueVector aliases { Value("hero_alias"), Value("other_alias") };
    // In format 3 each string in aliases becomes another name for the same frame object.
    ValueMap dictionary = sheet(3,
        { { "hero.png", Value(frame({ { "textureRect", Value("{{0,0},{8,8}}") }, { "spriteSize", Value("{8,8}") },
                              { "aliases", Value(std::move(aliases)) } })) } });
    _cache->addSpriteFramesWithDictionary(dictionary, nullptr);

    SpriteFrame* hero = _cache->getSpriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(_cache->getSpriteFrameByName("hero_alias"), hero);
    EXPECT_EQ(_cache->getSpriteFrameByName("other_alias"), hero);
    // Unknown names, the empty name included, return nullptr.
    EXPECT_EQ(_cache->getSpriteFrameByName("nobody.png"), nullptr);
    EXPECT_EQ(_cache->getSpriteFrameByName(""), nullptr);
}

TEST_F(SpriteFrameCacheTest, TheFirstFrameOfANameStays)
{
    ValueMap first = sheet(2, { { "shared", Value(frame({ { "frame", Value("{{1,1},{2,2}}") } })) } });
    ValueMap second = sheet(2, { { "shared", Value(frame({ { "frame", Value("{{5,5},{2,2}}") } })) } });
    // The second sheet's frame of the same name, at origin (5,5), is ignored: lookups keep
    // returning the first frame, whose origin x is 1.
    _cache->addSpriteFramesWithDictionary(first, nullptr, true);
    SpriteFrame* kept = _cache->getSpriteFrameByName("shared");
    _cache->addSpriteFramesWithDictionary(second, nullptr);
    EXPECT_EQ(_cache->getSpriteFrameByName("shared"), kept);
    EXPECT_EQ(kept->getRectInPixels().origin.x, 1);
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoButResidentAndAnimatedOnesStay)
{
    ValueMap resident = sheet(2, { { "resident", Value(frame({ { "frame", Value("{{0,0},{2,2}}") } })) } });
    ValueMap loose = sheet(2,
        { { "loose", Value(frame({ { "frame", Value("{{0,0},{2,2}}") } })) },
            { "animated", Value(frame({ { "frame", Value("{{0,0},{2,2}}") } })) } });
    _cache->addSpriteFramesWithDictionary(resident, nullptr, true);
    _cache->addSpriteFramesWithDictionary(loose, nullptr, false);

    Animation* animation = Animation::create();
    // Adding the frame to the retained animation gives it a holder outside the cache, and the test
    // expects pruning to spare it even though its sheet is not resident.
    animation->retain();
    animation->addSpriteFrame(_cache->getSpriteFrameByName("animated"));
    // New frames are held by the pool too until the frame ends.
    PoolManager::getInstance()->getCurrentPool()->clear();

    // Of the three frames, only loose has neither a resident sheet nor a holder besides the cache,
    // and only it is expected to go.
    _cache->removeUnusedSpriteFrames();
    EXPECT_NE(_cache->getSpriteFrameByName("resident"), nullptr);
    EXPECT_NE(_cache->getSpriteFrameByName("animated"), nullptr);
    EXPECT_EQ(_cache->getSpriteFrameByName("loose"), nullptr);
    animation->release();
}

TEST_F(SpriteFrameCacheTest, RemovingADictionaryLeavesResidentFramesAliveButUnnamed)
{
    ValueMap dictionary = sheet(2, { { "gone", Value(frame({ { "frame", Value("{{0,0},{2,2}}") } })) } });
    _cache->addSpriteFramesWithDictionary(dictionary, nullptr, true);
    PoolManager::getInstance()->getCurrentPool()->clear();
    SpriteFrame* frameHeld = _cache->getSpriteFrameByName("gone");
    ASSERT_NE(frameHeld, nullptr);
    // Once the pool is cleared, the test expects two references while the frame is named and one
    // after its name is removed, so a resident frame outlives its removal from the name table.
    EXPECT_EQ(frameHeld->getReferenceCount(), 2u);
    _cache->removeSpriteFramesFromDictionary(dictionary);
    EXPECT_EQ(_cache->getSpriteFrameByName("gone"), nullptr);
    EXPECT_EQ(frameHeld->getReferenceCount(), 1u);
}

TEST_F(SpriteFrameCacheTest, SheetsThatBreakTheFormatAddNothing)
{
    ValueMap noFrames;
    noFrames["metadata"] = Value(ValueMap { { "format", Value(2) } });
    ValueMap badFormat = sheet(7, { { "x", Value(frame({ { "frame", Value("{{0,0},{2,2}}") } })) } });
    ValueMap badMetadata;
    badMetadata["frames"] = Value(ValueMap { { "y", Value(frame({ { "frame", Value("{{0,0},{2,2}}") } })) } });
    badMetadata["metadata"] = Value("not a dictionary");
    ValueMap badFrame = sheet(2, { { "z", Value(12) } });
    // Four malformed sheets: no frames map, unknown format 7, metadata that is a string rather
    // than a map, and a frame entry that is an integer; none may add a frame.
    for (ValueMap* dictionary : { &noFrames, &badFormat, &badMetadata, &badFrame }) {
        _cache->addSpriteFramesWithDictionary(*dictionary, nullptr);
    }
    for (const char* name : { "x", "y", "z" }) {
        EXPECT_EQ(_cache->getSpriteFrameByName(name), nullptr) << name;
    }
}

TEST_F(SpriteFrameCacheTest, AFileWithoutItsTextureIsNotRemembered)
{
    tvtest::TempDir dir;
    // With no metadata the sheet names no texture, and no image sits beside it in the folder, so
    // no frame is added.
    const std::string path = dir.write("sheet.plist", plist(format2Frame("lonely"), ""));
    _cache->addSpriteFramesWithFile(path, false);
    EXPECT_EQ(_cache->getSpriteFrameByName("lonely"), nullptr);

    // A texture name that climbs out of the sheet's folder is refused.
    const std::string escaping = dir.write("escaping.plist",
        plist(format2Frame("escaped"),
            "<key>metadata</key><dict><key>format</key><integer>2</integer>"
            "<key>textureFileName</key><string>../../etc/sheet.png</string></dict>"));
    _cache->addSpriteFramesWithFile(escaping, false);
    EXPECT_EQ(_cache->getSpriteFrameByName("escaped"), nullptr);

    // A sheet file that does not exist is added and then removed with no assertion; the test only
    // requires that both calls return.
    _cache->addSpriteFramesWithFile(dir.str() + "missing.plist", false);
    _cache->removeSpriteFramesFromFile(dir.str() + "missing.plist");
}

} // namespace
