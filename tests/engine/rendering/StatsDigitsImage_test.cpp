#include "engine/rendering/StatsDigitsImage.h"

#include "engine/rendering/Image.h"

#include <gtest/gtest.h>

namespace {

TEST(StatsDigitsImage, DecodesToTheDigitsLayout)
{
    EXPECT_EQ(engine::statsDigitsImageLength(), 29330);
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithImageData(engine::statsDigitsImageData(), engine::statsDigitsImageLength()));
    EXPECT_EQ(image->getFileType(), engine::Image::Format::PNG);
    EXPECT_EQ(image->getWidth(), 999);
    EXPECT_EQ(image->getHeight(), 54);
    EXPECT_EQ(image->getRenderFormat(), engine::Texture2D::PixelFormat::RGBA8888);

    // The cell of '0' (the third from '.') holds ink; the rows below the cells do not.
    const unsigned char* pixels = image->getData();
    int inkInZero = 0;
    int inkBelowCells = 0;
    for (int y = 0; y < 54; ++y) {
        for (int x = 24; x < 36; ++x) {
            const int alpha = pixels[(y * 999 + x) * 4 + 3];
            (y < 32 ? inkInZero : inkBelowCells) += alpha > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(inkInZero, 20);
    EXPECT_EQ(inkBelowCells, 0);
    image->release();
}

} // namespace
