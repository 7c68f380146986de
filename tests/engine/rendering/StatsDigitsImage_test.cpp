#include "engine/rendering/StatsDigitsImage.h"

#include "engine/rendering/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kWidth = 999;
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 32;
constexpr int kCells = '~' - '.' + 1;

// Pixels of alpha above zero in the rectangle [x0, x1) x [y0, y1).
int inkIn(const engine::Image* image, int x0, int x1, int y0, int y1)
{
    const unsigned char* pixels = image->getData();
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            ink += pixels[(y * kWidth + x) * 4 + 3] > 0 ? 1 : 0;
    }
    return ink;
}

class StatsDigitsImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = new engine::Image();
        ASSERT_TRUE(
            image->initWithImageData(engine::statsDigitsImageData(), engine::statsDigitsImageLength()));
    }
    void TearDown() override { image->release(); }

    engine::Image* image = nullptr;
};

TEST_F(StatsDigitsImage, DecodesToTheDigitsLayout)
{
    EXPECT_EQ(engine::statsDigitsImageLength(), 29330);
    EXPECT_EQ(image->getFileType(), engine::Image::Format::PNG);
    EXPECT_EQ(image->getWidth(), 999);
    EXPECT_EQ(image->getHeight(), 54);
    EXPECT_EQ(image->getRenderFormat(), engine::Texture2D::PixelFormat::RGBA8888);

    // The cell of '0' (the third from '.') holds ink; the rows below the cells do not.
    EXPECT_GT(inkIn(image, 24, 36, 0, kCellHeight), 20);
    EXPECT_EQ(inkIn(image, 24, 36, kCellHeight, 54), 0);
}

TEST_F(StatsDigitsImage, EveryCharacterHasInkInItsOwnCell)
{
    for (int cell = 0; cell < kCells; ++cell) {
        EXPECT_GT(inkIn(image, cell * kCellWidth, (cell + 1) * kCellWidth, 0, kCellHeight), 0)
            << "character '" << char('.' + cell) << "'";
    }
    EXPECT_EQ(inkIn(image, kCells * kCellWidth, kWidth, 0, 54), 0);
    EXPECT_EQ(inkIn(image, 0, kWidth, kCellHeight, 54), 0);
}

TEST_F(StatsDigitsImage, DigitsAreCentredInTheirCells)
{
    // '0' is the third cell: as many empty rows above its ink as below, give or take one.
    int top = 0;
    while (top < kCellHeight && inkIn(image, 24, 36, top, top + 1) == 0)
        ++top;
    int bottom = 0;
    while (bottom < kCellHeight && inkIn(image, 24, 36, kCellHeight - 1 - bottom, kCellHeight - bottom) == 0)
        ++bottom;
    ASSERT_LT(top, kCellHeight);
    EXPECT_LE(std::abs(top - bottom), 1) << "top " << top << ", bottom " << bottom;

    // '.' sits on the baseline, '^' high up.
    EXPECT_EQ(inkIn(image, 0, kCellWidth, 0, kCellHeight / 2), 0);
    const int caret = ('^' - '.') * kCellWidth;
    EXPECT_EQ(inkIn(image, caret, caret + kCellWidth, kCellHeight / 2, kCellHeight), 0);
}

} // namespace
