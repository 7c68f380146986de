// What the widgets rely on of the engine's text and textures, with the game's
// own fonts and sheets: wrapped bitmap-font labels, the texture cache letting
// go of what nothing uses, and RGBA images read from files.

#include "engine/foundation/String.h"
#include "engine/rendering/Image.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureCache.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/SameValue.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class WidgetServicesTest : public tvtest::WidgetTest { };

TEST_F(WidgetServicesTest, TheGameFontsLoadAndAMaximumLineWidthInsertsLineFeeds)
{
    const char* const fonts[] = { "fonts/TVL_gobly.fnt", "fonts/TVL_gobly_small.fnt", "fonts/TVL_dorv.fnt",
        "fonts/TVL_eccentric_big.fnt", "fonts/TVL_eccentric_medium.fnt", "fonts/TVL_eccentric_small.fnt" };
    for (const char* font : fonts) {
        SCOPED_TRACE(font);
        engine::Label* label
            = engine::Label::createWithBMFont(font, "Buy this card", engine::TextHAlignment::CENTER);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(tvtest::same(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f)));
        const float oneLine = label->getContentSize().width;
        EXPECT_EQ(label->getStringNumLines(), 1);

        label->setMaxLineWidth(static_cast<unsigned int>(oneLine * 0.7f));
        label->getContentSize();
        const std::u16string& wrapped = label->getUTF16String();
        EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), u'\n'), 1) << label->getString();
        EXPECT_EQ(label->getStringNumLines(), 2);
        EXPECT_LT(label->getContentSize().width, oneLine);

        label->setMaxLineWidth(0);
        label->setString("Buy\nthis card");
        EXPECT_EQ(label->getStringNumLines(), 2);
    }
}

TEST_F(WidgetServicesTest, UnusedTexturesGoWhileASpriteKeepsItsOwn)
{
    engine::TextureCache* cache = _director->getTextureCache();
    engine::Sprite* shown = engine::Sprite::createWithSpriteFrameName("TVL_menu_board_dialog.png");
    ASSERT_NE(shown, nullptr);
    _scene->addChild(shown);
    engine::Texture2D* sheet = shown->getTexture();
    const std::string white = "misc/TVL_whitePixel.png";
    ASSERT_NE(cache->addImage(white), nullptr);
    ASSERT_EQ(cache->getTextureForKey("spritesheets/menu/TVL_menu.png"), sheet);
    ASSERT_NE(cache->getTextureForKey("spritesheets/ingame/TVL_ingame.png"), nullptr);

    // The frames of the loaded sheets hold their textures too; drop those holds.
    engine::SpriteFrameCache::destroyInstance();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey(white), nullptr);
    EXPECT_EQ(cache->getTextureForKey("spritesheets/ingame/TVL_ingame.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("spritesheets/menu/TVL_menu.png"), sheet);
}

TEST_F(WidgetServicesTest, ImagesReadFromFilesGiveFourBytesAPixelTopRowFirst)
{
    // 3 x 2 pixels written by libpng: opaque red, transparent, opaque blue / green, white, a dark grey.
    const std::vector<unsigned char> rgba
        = { 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 255, 0, 255, 255, 255, 255, 255, 16, 32, 48, 255 };
    tvtest::TempDir dir;
    const std::string path = dir.str() + "hit_mask.png";
    png_image written {};
    written.version = PNG_IMAGE_VERSION;
    written.width = 3;
    written.height = 2;
    written.format = PNG_FORMAT_RGBA;
    ASSERT_NE(png_image_write_to_file(&written, path.c_str(), 0, rgba.data(), 0, nullptr), 0);

    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getRenderFormat(), engine::Texture2D::PixelFormat::RGBA8888);
    ASSERT_EQ(image.getDataLen(), 24);
    // Opaque pixels keep their colour; the transparent one has alpha 0.
    EXPECT_EQ(std::vector<unsigned char>(image.getData(), image.getData() + 24), rgba);

    engine::Image missing;
    EXPECT_FALSE(missing.initWithImageFile(dir.str() + "no_such_image.png"));
}

} // namespace
