/*
 * Drawing tests for sprites, built on the DrawingTest base: each test makes sprites from a 64x64
 * quadrant texture created in SetUp and adds them to the base's scene. Some tests check quad
 * vertices and texture coordinates directly. Others check the colours that frame(), or submit()
 * followed by render(), leave at chosen pixels. The tests expect submit() to return a count of one
 * per drawn sprite plus one per wrap copy, and use it to watch wrap copies and visibility culling.
 */
#include "engine/scenegraph/Sprite.h"

#include "engine/rendering/TextureCache.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace engine;
using tvtest::pixelAt;
using tvtest::Rgba;

// The quadrant texture samples as red top-left, green top-right, blue bottom-left and white
// bottom-right, and BLACK is the cleared background.
const Rgba RED { 255, 0, 0, 255 };
const Rgba GREEN { 0, 255, 0, 255 };
const Rgba BLUE { 0, 0, 255, 255 };
const Rgba WHITE { 255, 255, 255, 255 };
const Rgba BLACK { 0, 0, 0, 255 };

class SpriteTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        _texture = tvtest::makeQuadrantTexture(64, 64);
    }
    void TearDown() override
    {
        DrawingTest::TearDown();
        // Released after the base tear-down, so the texture stays alive while the scene and its
        // sprites are torn down.
        _texture->release();
    }

    // The whole quadrant texture at (x, y).
    Sprite* addSprite(float x, float y)
    {
        // With the default anchor the 64x64 quad is centred on (x, y), spanning x-32 to x+32.
        Sprite* sprite = Sprite::createWithTexture(_texture);
        sprite->setPosition(Vec2(x, y));
        _scene->addChild(sprite);
        return sprite;
    }

    Texture2D* _texture = nullptr;
};

TEST_F(SpriteTest, DrawsItsRegionOfTheTexture)
{
    addSprite(300, 300);
    // Rect (32,0,32,32) is the texture's top-right quadrant, since texture y runs down from the
    // top, so this sprite is all green and 32 points wide around (100,100).
    Sprite* corner = Sprite::createWithTexture(_texture, Rect(32, 0, 32, 32));
    corner->setPosition(Vec2(100, 100));
    _scene->addChild(corner);
    frame();

    EXPECT_EQ(pixelAt(280, 320), RED);
    EXPECT_EQ(pixelAt(320, 320), GREEN);
    EXPECT_EQ(pixelAt(280, 280), BLUE);
    EXPECT_EQ(pixelAt(320, 280), WHITE);
    // x 260 lies left of the big sprite's span, 268 to 332.
    EXPECT_EQ(pixelAt(260, 300), BLACK);
    EXPECT_EQ(pixelAt(90, 110), GREEN);
    EXPECT_EQ(pixelAt(110, 90), GREEN);
    // x 120 is past the corner sprite's right edge at 116.
    EXPECT_EQ(pixelAt(120, 100), BLACK);
    // Both sprites use one texture, so they are expected to go out in a single batch.
    EXPECT_EQ(_renderer->getDrawnBatches(), 1);
}

TEST_F(SpriteTest, WrapCopyShowsOnTheOtherSide)
{
    // Spans 908..972 and -12..52: each crosses one edge of the arena.
    Sprite* right = addSprite(940, 300);
    Sprite* left = addSprite(20, 100);
    frame();
    // Before wrap copies are switched on, the points where the copies will land are still
    // background.
    EXPECT_EQ(pixelAt(5, 320), BLACK);
    EXPECT_EQ(pixelAt(955, 120), BLACK);

    right->setDrawWrapCopy(true);
    left->setDrawWrapCopy(true);
    // Two sprites plus one copy each make four submissions.
    EXPECT_EQ(submit(), 4u);
    render();
    // The right sprite's copy spans -52..12, the left one's 948..1012.
    EXPECT_EQ(pixelAt(5, 320), GREEN);
    EXPECT_EQ(pixelAt(5, 280), WHITE);
    // x 955 is left of the left sprite's copy centre at 980, so the upper point is red and the
    // lower one blue.
    EXPECT_EQ(pixelAt(955, 120), RED);
    EXPECT_EQ(pixelAt(955, 80), BLUE);
    // The originals still draw where they were.
    EXPECT_EQ(pixelAt(940, 320), GREEN);
    EXPECT_EQ(pixelAt(20, 120), GREEN);
}

TEST_F(SpriteTest, WrapCopyMovesByTheArenaWidthTowardsTheOtherHalf)
{
    // Drawn through a projection four times wider than the window, from -1440
    // to 2400 points, so that copies outside the arena show too.
    const auto column = [](float x) { return static_cast<int>((x + 1440.0f) / 4.0f); };
    struct Case {
        float x;
        float copyX;
    };
    // Each copy is shifted by 960 points: to the right for x 100, to the left for 480 and 900, so
    // the middle position 480 already copies leftwards.
    const Case cases[] = { { 100.0f, 1060.0f }, { 480.0f, -480.0f }, { 900.0f, -60.0f } };
    Sprite* sprite = Sprite::createWithTexture(_texture, Rect(0, 0, 32, 32));
    // Anchored at its corner, the sprite's position is its model-view x.
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setDrawWrapCopy(true);
    _scene->addChild(sprite);

    Mat4 wide;
    Mat4::createOrthographicOffCenter(-1440.0f, 2400.0f, 0.0f, 640.0f, -1024.0f, 1024.0f, &wide);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        sprite->setPosition(Vec2(c.x, 300));
        // The wide projection is pushed only around render and popped straight after, so submit
        // sees the usual projection and every case starts from it.
        EXPECT_EQ(submit(), 2u);
        _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, wide);
        render();
        _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        // Rect (0,0,32,32) is the red quadrant and the sprite spans x to x+32 and y 300 to 332, so
        // x+16 at y 316 is its middle; 16 points beyond either edge of the copy must stay black.
        EXPECT_EQ(pixelAt(column(c.x + 16.0f), 316), RED);
        EXPECT_EQ(pixelAt(column(c.copyX + 16.0f), 316), RED);
        EXPECT_EQ(pixelAt(column(c.copyX - 16.0f), 316), BLACK);
        EXPECT_EQ(pixelAt(column(c.copyX + 48.0f), 316), BLACK);
    }
}

TEST_F(SpriteTest, AnOffScreenSpriteSubmitsNothingUntilItMovesBack)
{
    Sprite* sprite = addSprite(-200, 300);
    sprite->setDrawWrapCopy(true);
    // Lying wholly off screen, from -232 to -168, the sprite submits neither itself nor its wrap
    // copy.
    EXPECT_EQ(submit(), 0u);
    render();
    EXPECT_FALSE(sprite->isInsideBounds());
    // No transform change: the last answer holds.
    EXPECT_EQ(submit(), 0u);
    render();

    sprite->setPosition(Vec2(100, 300));
    // Back on screen it submits both the sprite and its copy.
    EXPECT_EQ(submit(), 2u);
    render();
    EXPECT_TRUE(sprite->isInsideBounds());

    // With the skip flag the last answer (on screen) holds even off screen.
    sprite->setSkipVisibilityTest(true);
    sprite->setPosition(Vec2(-300, 300));
    EXPECT_EQ(submit(), 2u);
    render();
    EXPECT_TRUE(sprite->isInsideBounds());

    // A new sprite with the skip flag was never tested and draws.
    Sprite* untested = addSprite(-500, -500);
    untested->setSkipVisibilityTest(true);
    // The untested sprite adds one, as it has no wrap copy.
    EXPECT_EQ(submit(), 3u);
    render();

    // A sprite found off screen draws again as soon as the flag is set.
    Sprite* hidden = addSprite(-500, 300);
    // hidden starts off screen and is culled, so the count stays at three.
    EXPECT_EQ(submit(), 3u);
    render();
    EXPECT_FALSE(hidden->isInsideBounds());
    hidden->setSkipVisibilityTest(true);
    EXPECT_EQ(submit(), 4u);
    render();
}

// A move alone takes its parent's planar entries when the sprite neither turns
// nor scales; the frame is the one of sprites placed afresh.
TEST_F(SpriteTest, MovedSpritesUnderATurnedParentDrawWhereFreshOnesDo)
{
    Node* parent = Node::create();
    parent->setPosition(Vec2(480, 320));
    parent->setRotation(90.0f);
    parent->setScale(0.5f, 0.75f);
    _scene->addChild(parent);
    const auto addChild = [&](float x, float y, float rotation) {
        Sprite* sprite = Sprite::createWithTexture(_texture);
        sprite->setPosition(Vec2(x, y));
        sprite->setRotation(rotation);
        parent->addChild(sprite);
        return sprite;
    };
    // Samples every sixth pixel over x 320 to 638 and y 160 to 478, the 320x320 square of the
    // window around the parent at (480,320).
    const auto sample = [] {
        std::vector<Rgba> pixels;
        for (int y = 160; y < 480; y += 6) {
            for (int x = 320; x < 640; x += 6) {
                pixels.push_back(pixelAt(x, y));
            }
        }
        return pixels;
    };

    Sprite* plain = addChild(40, 20, 0.0f);
    Sprite* turned = addChild(-120, -60, 30.0f);
    frame();
    plain->setPosition(Vec2(100, 60));
    turned->setPosition(Vec2(-150, -90));
    frame();
    const std::vector<Rgba> moved = sample();
    // At least one sample must be drawn, so the comparison below cannot pass on an empty picture.
    EXPECT_NE(std::count(moved.begin(), moved.end(), BLACK), static_cast<long>(moved.size()));

    // The moved sprites are replaced by fresh ones at the same positions and rotations, which must
    // give exactly the same samples.
    plain->removeFromParent();
    turned->removeFromParent();
    addChild(100, 60, 0.0f);
    addChild(-150, -90, 30.0f);
    frame();
    EXPECT_EQ(sample(), moved);
}

TEST_F(SpriteTest, RotatedFrameCoordinates)
{
    Texture2D* big = tvtest::makeQuadrantTexture(256, 256);
    // The true argument marks the rect as rotated, so its 30-point width runs along v and its
    // 40-point height along u: u spans 10 to 50 and v 20 to 50, both over 256.
    Sprite* sprite = Sprite::createWithTexture(big, Rect(10, 20, 30, 40), true);
    ASSERT_NE(sprite, nullptr);
    const V3F_C4B_T2F_Quad& quad = sprite->getQuad();
    EXPECT_FLOAT_EQ(quad.bl.texCoords.u, 10.0f / 256);
    EXPECT_FLOAT_EQ(quad.bl.texCoords.v, 20.0f / 256);
    EXPECT_FLOAT_EQ(quad.br.texCoords.u, 10.0f / 256);
    EXPECT_FLOAT_EQ(quad.br.texCoords.v, 50.0f / 256);
    EXPECT_FLOAT_EQ(quad.tl.texCoords.u, 50.0f / 256);
    EXPECT_FLOAT_EQ(quad.tl.texCoords.v, 20.0f / 256);
    EXPECT_FLOAT_EQ(quad.tr.texCoords.u, 50.0f / 256);
    EXPECT_FLOAT_EQ(quad.tr.texCoords.v, 50.0f / 256);

    // Flipping Y swaps the rotated frame's left and right.
    sprite->setFlippedY(true);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.texCoords.u, 50.0f / 256);
    EXPECT_FLOAT_EQ(sprite->getQuad().tl.texCoords.u, 10.0f / 256);
    big->release();
}

TEST_F(SpriteTest, TrimmedAndFlippedFramesPlaceTheirQuad)
{
    SpriteFrame* trimmed = SpriteFrame::createWithTexture(_texture, Rect(0, 0, 60, 40), false, Vec2(5, -3),
        Size(100, 100));
    Sprite* sprite = Sprite::createWithSpriteFrame(trimmed);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(Size(100, 100)));
    // The offset position centres the 60x40 rect in the 100x100 original and adds the offset:
    // (100-60)/2+5 = 25 and (100-40)/2-3 = 27; the quad then runs to 25+60 = 85 and 27+40 = 67.
    EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(25, 27)));
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 25.0f);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.y, 27.0f);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.x, 85.0f);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.y, 67.0f);
    EXPECT_TRUE(sprite->isFrameDisplayed(trimmed));

    // A Y flip mirrors the offset and swaps top and bottom texture coordinates.
    const float top = sprite->getQuad().tl.texCoords.v;
    const float bottom = sprite->getQuad().bl.texCoords.v;
    sprite->setFlippedY(true);
    // Flipped, the y offset is mirrored: 30 - (-3) = 33.
    EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(25, 33)));
    EXPECT_FLOAT_EQ(sprite->getQuad().tl.texCoords.v, bottom);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.texCoords.v, top);

    // The frame read back from the sprite still carries the frame's rect, original size, offset
    // and texture.
    SpriteFrame* shown = sprite->getSpriteFrame();
    EXPECT_TRUE(shown->getRect().equals(Rect(0, 0, 60, 40)));
    EXPECT_TRUE(shown->getOriginalSize().equals(Size(100, 100)));
    EXPECT_TRUE(shown->getOffset().equals(Vec2(5, -3)));
    EXPECT_EQ(shown->getTexture(), _texture);
}

TEST_F(SpriteTest, OpacityPremultipliesOnlyWhenAsked)
{
    Sprite* sprite = Sprite::createWithTexture(_texture);
    ASSERT_NE(sprite, nullptr);
    // A texture without premultiplied alpha blends straight and keeps RGB.
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    sprite->setOpacity(128);
    // Without opacityModifyRGB the colour stays 255 and only alpha becomes 128.
    EXPECT_EQ(sprite->getQuad().tl.colors.r, 255);
    EXPECT_EQ(sprite->getQuad().tl.colors.a, 128);

    sprite->setOpacityModifyRGB(true);
    for (const V3F_C4B_T2F* vertex : { &sprite->getQuad().tl, &sprite->getQuad().bl, &sprite->getQuad().tr,
             &sprite->getQuad().br }) {
        // With it, each vertex's red is scaled by the opacity: 255 * 128 / 255 = 128.
        EXPECT_EQ(vertex->colors.r, 128);
        EXPECT_EQ(vertex->colors.a, 128);
    }
}

TEST_F(SpriteTest, MissingTexturesBecomeTheSharedWhiteOne)
{
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    Texture2D* white = empty->getTexture();
    ASSERT_NE(white, nullptr);
    // The fallback is the 2x2 white texture that the texture cache holds under this key.
    EXPECT_EQ(white, _director->getTextureCache()->getTextureForKey("/cc_2x2_white_image"));
    EXPECT_EQ(white->getPixelsWide(), 2);
    EXPECT_TRUE(empty->getContentSize().equals(Size(0, 0)));
    EXPECT_TRUE(empty->getTextureRect().equals(Rect()));

    Sprite* other = Sprite::createWithTexture(_texture);
    // A null texture and an unloadable file name both fall back to the same white texture, while
    // create with a missing file returns nullptr.
    other->setTexture(static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(other->getTexture(), white);
    EXPECT_EQ(Sprite::create("no-such-file.png"), nullptr);
    other->setTexture(std::string("no-such-file.png"));
    EXPECT_EQ(other->getTexture(), white);

    // White stretched over a rect draws white.
    empty->setTextureRect(Rect(0, 0, 2, 2), false, Size(20, 20));
    empty->setPosition(Vec2(500, 500));
    _scene->addChild(empty);
    frame();
    EXPECT_EQ(pixelAt(500, 500), WHITE);
}

TEST_F(SpriteTest, UnknownFrameNamesNeverChangeTheSprite)
{
    ValueMap frames;
    // left.png is the left half of the 64x64 texture (red over blue) and right.png the right half
    // (green over white).
    frames["left.png"] = Value(ValueMap { { "frame", Value("{{0,0},{32,64}}") }, { "sourceSize", Value("{32,64}") } });
    frames["right.png"]
        = Value(ValueMap { { "frame", Value("{{32,0},{32,64}}") }, { "sourceSize", Value("{32,64}") } });
    ValueMap sheet;
    sheet["frames"] = Value(std::move(frames));
    sheet["metadata"] = Value(ValueMap { { "format", Value(2) } });
    SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(sheet, _texture);

    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    Sprite* sprite = Sprite::createWithSpriteFrameName("left.png");
    ASSERT_NE(sprite, nullptr);
    SpriteFrame* left = SpriteFrameCache::getInstance()->getSpriteFrameByName("left.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(left));

    // None of these calls may change the shown frame: an unknown name, a null frame, an unknown
    // animation, and indices 1 and -1, which fall outside the one-frame walk animation.
    sprite->setSpriteFrame("missing.png");
    sprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    sprite->setDisplayFrameWithAnimationName("no animation", 0);
    Animation* walk = Animation::create();
    walk->addSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("right.png"));
    AnimationCache::getInstance()->addAnimation(walk, "walk");
    sprite->setDisplayFrameWithAnimationName("walk", 1);
    sprite->setDisplayFrameWithAnimationName("walk", -1);
    EXPECT_TRUE(sprite->isFrameDisplayed(left));

    sprite->setDisplayFrameWithAnimationName("walk", 0);
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("right.png")));
    sprite->setPosition(Vec2(200, 200));
    _scene->addChild(sprite);
    frame();
    // Drawn at (200,200), the right half spans y 168 to 232, so 20 points above the centre is
    // green and 20 below is white.
    EXPECT_EQ(pixelAt(200, 220), GREEN);
    EXPECT_EQ(pixelAt(200, 180), WHITE);

    Sprite* blank = Sprite::create();
    // Both init calls fail when given a missing name or a null frame.
    EXPECT_FALSE(blank->initWithSpriteFrameName("missing.png"));
    EXPECT_FALSE(blank->initWithSpriteFrame(nullptr));
}

} // namespace
