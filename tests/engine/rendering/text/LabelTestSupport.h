#pragma once

#include "engine/foundation/AutoreleasePool.h"
#include "engine/rendering/text/FontAtlasCache.h"
#include "engine/rendering/text/FontFNT.h"
#include "engine/rendering/text/Label.h"
#include "tests/engine/rendering/text/TextTestSupport.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tvtest {

inline const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using XY = std::pair<float, float>;
inline XY xy(const engine::Vec2& v)
{
    return { v.x, v.y };
}
inline XY wh(const engine::Size& s)
{
    return { s.width, s.height };
}

// Counts pixels of the window rectangle whose colour is near the given one.
inline int countPixels(int x, int y, int width, int height, const Rgba& colour, int tolerance = 60)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4));
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int count = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (near(Rgba { pixels[i], pixels[i + 1], pixels[i + 2], 255 }, colour, tolerance)) {
            ++count;
        }
    }
    return count;
}

// A drawing test with the test bitmap font on disk. Every atlas must be
// given back by the end of the test.
class LabelTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        _fnt = writeTestFont(_dir);
    }
    void TearDown() override
    {
        DrawingTest::TearDown();
        EXPECT_EQ(engine::FontAtlasCache::getAtlasCount(), 0u);
    }

    // A bitmap-font label of the test font, anchored at its bottom left.
    engine::Label* bm(const std::string& text,
        engine::TextHAlignment alignment = engine::TextHAlignment::LEFT, int maxLineWidth = 0)
    {
        engine::Label* label = engine::Label::createWithBMFont(_fnt, text, alignment, maxLineWidth);
        EXPECT_NE(label, nullptr);
        if (label) {
            label->setAnchorPoint(engine::Vec2::ZERO);
        }
        return label;
    }

    // Positions of the letter records after layout.
    static std::vector<XY> positions(engine::Label* label)
    {
        label->getContentSize();
        std::vector<XY> result;
        for (int i = 0; i < label->getLimitShowCount(); ++i) {
            result.push_back(xy(label->getLettersInfo()[static_cast<size_t>(i)].position));
        }
        return result;
    }

    TempDir _dir;
    std::string _fnt;
};

} // namespace tvtest
