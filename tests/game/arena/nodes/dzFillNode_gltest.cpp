/*
 * Exercises dzFillNode, which wraps a parentless sprite and shows only its lower part. setFill
 * clamps the fill to 0..1 and cuts the texture rect to that share of the full height in whole
 * points. It then moves the sprite down by half the cut-away height so the bottom edge stays in
 * place. A fill equal to the stored one skips the work, and the stored fill of 1.0 at creation
 * means the full rect is shown.
 */
#include "game/arena/nodes/dzFillNode.h"

#include "engine/scenegraph/Sprite.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Rect;

class FillNodeTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // 10 x 15 texels inside a larger texture, to show the origin moving.
        texture = tvtest::makeTexture(std::vector<unsigned char>(32 * 32 * 4, 255), 32, 32);
    }

    void TearDown() override
    {
        texture->release();
        DrawingTest::TearDown();
    }

    dzFillNode* makeFill()
    {
        // The 10 × 15 rect starts at (4, 6), so a cut shows up as a change in the rect's y.
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture, Rect(4, 6, 10, 15));
        dzFillNode* node = dzFillNode::create(sprite);
        EXPECT_NE(node, nullptr);
        return node;
    }

    engine::Texture2D* texture = nullptr;
};

TEST_F(FillNodeTest, FillsFromTheBottomInWholePoints)
{
    struct Case {
        float fill;
        float stored;
        Rect rect;
        float y;
    };
    // A fill of 0.5 gives 7.5 points, and 7 are kept. The rect's y becomes 6 + 15 − 7 = 14, and
    // the sprite drops by (15 − 7) / 2 = 4. A fill of 0.2 keeps 3 points at y 18 and drops the
    // sprite by 6. A fill of −1 clamps to 0 and 2 clamps to 1.
    const Case cases[] = {
        { 0.5f, 0.5f, Rect(4, 14, 10, 7), -4.0f },
        { 2.0f, 1.0f, Rect(4, 6, 10, 15), 0.0f },
        { -1.0f, 0.0f, Rect(4, 21, 10, 0), -7.5f },
        { 0.2f, 0.2f, Rect(4, 18, 10, 3), -6.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        dzFillNode* node = makeFill();
        node->setFill(c.fill);
        EXPECT_EQ(node->fill, c.stored);
        EXPECT_TRUE(tvtest::same(node->sprite->getTextureRect(), c.rect));
        EXPECT_EQ(node->sprite->getPositionY(), c.y);
        EXPECT_EQ(node->sprite->getPositionX(), 0.0f);
    }
}

TEST_F(FillNodeTest, StartsWholeAndSkipsAnUnchangedFill)
{
    dzFillNode* node = makeFill();
    EXPECT_EQ(node->fill, 1.0f);
    EXPECT_TRUE(tvtest::same(node->fullRect, Rect(4, 6, 10, 15)));
    EXPECT_TRUE(tvtest::same(node->sprite->getTextureRect(), Rect(4, 6, 10, 15)));
    EXPECT_EQ(node->sprite->getParent(), node);

    node->setFill(0.5f);
    // The rect is spoiled on purpose; it survives only if the second, equal setFill does no work.
    node->sprite->setTextureRect(Rect(0, 0, 2, 2));
    node->setFill(0.5f);
    EXPECT_TRUE(tvtest::same(node->sprite->getTextureRect(), Rect(0, 0, 2, 2)));
}

TEST_F(FillNodeTest, MinusOneCutsANewPictureAgain)
{
    dzFillNode* node = makeFill();
    node->setFill(0.5f);
    node->sprite->setTextureRect(Rect(0, 0, 20, 30));
    node->fullRect = node->sprite->getTextureRect();
    // −1 is outside the clamped range, so the next setFill always cuts again, and it uses the new
    // fullRect. Half of 30 keeps 15 at y 15 and drops the sprite by 7.5.
    node->fill = -1.0f;
    node->setFill(0.5f);
    EXPECT_TRUE(tvtest::same(node->sprite->getTextureRect(), Rect(0, 15, 20, 15)));
    EXPECT_EQ(node->sprite->getPositionY(), -7.5f);
}

TEST_F(FillNodeTest, RefusesANullOrParentedSprite)
{
    EXPECT_EQ(dzFillNode::create(nullptr), nullptr);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    _scene->addChild(sprite);
    // A sprite that already has a parent is refused and left where it was.
    EXPECT_EQ(dzFillNode::create(sprite), nullptr);
    EXPECT_EQ(sprite->getParent(), _scene);
}

} // namespace
