/*
 * Tests LabelAtlas, which draws each character from a cell of a grid texture, along with the
 * director's statistics labels. The fixture builds a 48 x 64 quadrant texture for each test and
 * releases it in TearDown. The tests read quad texture coordinates and vertices from the label's
 * TextureAtlas, and they sample window pixels after rendered frames.
 */
#include "engine/rendering/text/LabelAtlas.h"

#include "engine/rendering/TextureAtlas.h"
#include "tests/engine/rendering/text/LabelTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using tvtest::Rgba;

class LabelAtlasTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // 4 x 2 cells of 12 x 32 pixels.
        _texture = tvtest::makeQuadrantTexture(48, 64);
    }
    void TearDown() override
    {
        _texture->release();
        DrawingTest::TearDown();
    }

    // The left texture coordinate and top of the quad of character i.
    static Tex2F corner(LabelAtlas* label, int i)
    {
        // The top-left vertex of quad i gives the left u and top v of that character's cell.
        return label->getTextureAtlas()->getQuads()[i].tl.texCoords;
    }

    Texture2D* _texture = nullptr;
};

TEST_F(LabelAtlasTest, CharactersPickCellsFromTheFirstCharacterOn)
{
    // With '.' as the first character, the cell index is the character minus '.': '/' is 1 at u
    // 0.25 and '0' is 2 at u 0.5. Four cells of 12 make the width 48, and the height is 32.
    LabelAtlas* label = LabelAtlas::create("./04", _texture, 12, 32, '.');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(tvtest::wh(label->getContentSize()), tvtest::XY(48, 32));
    EXPECT_FLOAT_EQ(corner(label, 0).u, 0.0f);
    EXPECT_FLOAT_EQ(corner(label, 1).u, 0.25f);
    EXPECT_FLOAT_EQ(corner(label, 2).u, 0.5f);
    EXPECT_FLOAT_EQ(corner(label, 2).v, 0.0f);
    // '4' is cell 6: second row, third column.
    EXPECT_FLOAT_EQ(corner(label, 3).u, 0.5f);
    EXPECT_FLOAT_EQ(corner(label, 3).v, 0.5f);
    // The bottom-right vertex of the fourth quad lies at 3 * 12 + 12 = 48, at y 0.
    EXPECT_EQ(tvtest::xy(Vec2(label->getTextureAtlas()->getQuads()[3].br.vertices.x,
                  label->getTextureAtlas()->getQuads()[3].br.vertices.y)),
        tvtest::XY(48, 0));
}

// The atlas grows to fit five quads and keeps that capacity when the text shrinks; only the number
// of quads drawn falls to one.
TEST_F(LabelAtlasTest, LongerStringsGrowTheAtlasShorterOnesDrawLess)
{
    LabelAtlas* label = LabelAtlas::create("00", _texture, 12, 32, '.');
    ASSERT_NE(label, nullptr);
    label->setString("00000");
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 5);
    EXPECT_EQ(label->getQuadsToDraw(), 5);
    label->setString("0");
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 5);
    EXPECT_EQ(label->getQuadsToDraw(), 1);
    EXPECT_EQ(label->getString(), "0");
}

TEST_F(LabelAtlasTest, DirectorShowsStatisticsWhenAsked)
{
    _director->setDisplayStats(true);
    _director->createStatsLabel();
    frame();
    frame();
    // The three labels stand in the bottom-left corner, 22 points apart.
    EXPECT_GT(tvtest::countPixels(0, 0, 120, 66, Rgba { 255, 255, 255, 255 }, 100), 20);
    _director->setDisplayStats(false);
    frame();
    // Once the statistics are switched off and a frame is drawn, no near-white pixel remains in
    // that corner.
    EXPECT_EQ(tvtest::countPixels(0, 0, 120, 66, Rgba { 255, 255, 255, 255 }, 100), 0);
}

} // namespace
