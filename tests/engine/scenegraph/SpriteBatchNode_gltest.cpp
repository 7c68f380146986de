/*
 * Tests SpriteBatchNode, which draws the quads of all its sprites from one texture atlas. The
 * fixture adds a batch over a 64 x 64 four-quadrant texture to the scene, and redSprite gives 32 x
 * 32 sprites of its top-left red quadrant. The tests cover the single draw call and atlas growth,
 * and the blend function after a texture change. They also check atlas index order by z after a
 * draw, that the atlas copies each sprite's quad and that moved sprites match unbatched ones.
 * Removal, refusal of non-sprites or overflow, and a sprite that outlives its batch complete the
 * set.
 */
#include "engine/scenegraph/SpriteBatchNode.h"

#include "engine/rendering/TextureAtlas.h"
#include "engine/scenegraph/Sprite.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using namespace engine;
using tvtest::pixelAt;
using tvtest::Rgba;

class SpriteBatchNodeTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        _texture = tvtest::makeQuadrantTexture(64, 64);
        // A capacity of 0 is passed, and the atlas starts at 29 quads, as a later test checks.
        _batch = SpriteBatchNode::createWithTexture(_texture, 0);
        ASSERT_NE(_batch, nullptr);
        _scene->addChild(_batch);
    }
    void TearDown() override
    {
        // The base teardown runs before the texture is released.
        DrawingTest::TearDown();
        _texture->release();
    }

    // A sprite showing the texture's top-left 32 x 32 quadrant (red).
    Sprite* redSprite(float x = 0, float y = 0, int z = 0)
    {
        Sprite* sprite = Sprite::createWithTexture(_texture, Rect(0, 0, 32, 32));
        sprite->setPosition(Vec2(x, y));
        sprite->setLocalZOrder(z);
        return sprite;
    }

    // The atlas index of each sprite, in the order given.
    static std::vector<int> indices(const std::vector<Sprite*>& sprites)
    {
        std::vector<int> result;
        for (const Sprite* sprite : sprites) {
            result.push_back(sprite->getAtlasIndex());
        }
        return result;
    }

    Texture2D* _texture = nullptr;
    SpriteBatchNode* _batch = nullptr;
};

TEST_F(SpriteBatchNodeTest, ManySpritesInOneDrawCall)
{
    for (int i = 0; i < 100; ++i) {
        // Twenty sprites to a row, 40 points apart; i / 20 is integer division and gives the row.
        // For example, i = 99 sits at (780, 180). Each sprite covers 16 points on either side of
        // its centre, so (40, 40) falls in a gap.
        _batch->addChild(redSprite(20.0f + 40.0f * static_cast<float>(i % 20), 20.0f + 40.0f * (i / 20)));
    }
    Sprite* moved = static_cast<Sprite*>(_batch->getChildren().at(0));
    // The first sprite leaves (20, 20), so that pixel is black and (500, 500) is red.
    moved->setPosition(Vec2(500, 500));
    frame();
    // All 100 sprites share one atlas and are drawn in one batch.
    EXPECT_EQ(_renderer->getDrawnBatches(), 1);
    EXPECT_EQ(pixelAt(60, 20), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(780, 180), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(500, 500), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(20, 20), (Rgba { 0, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(40, 40), (Rgba { 0, 0, 0, 255 }));

    // An invisible sprite leaves an empty quad behind.
    moved->setVisible(false);
    frame();
    EXPECT_EQ(pixelAt(500, 500), (Rgba { 0, 0, 0, 255 }));
    EXPECT_EQ(_renderer->getDrawnBatches(), 1);
}

TEST_F(SpriteBatchNodeTest, AnEmptyBatchSubmitsNothing)
{
    // An empty batch submits nothing, and rendering afterwards still works.
    EXPECT_EQ(submit(), 0u);
    render();
    EXPECT_EQ(_batch->getDescription(), "<SpriteBatchNode | tag = -1>");
}

TEST_F(SpriteBatchNodeTest, TheAtlasGrowsByAThird)
{
    EXPECT_EQ(_batch->getTextureAtlas()->getCapacity(), 29);
    for (int i = 0; i < 29; ++i) {
        _batch->addChild(redSprite());
    }
    EXPECT_EQ(_batch->getTextureAtlas()->getCapacity(), 29);
    _batch->addChild(redSprite());
    // The 30th quad exceeds 29, and the capacity becomes the 30 needed plus a third of that: 30 +
    // 10 = 40.
    EXPECT_EQ(_batch->getTextureAtlas()->getCapacity(), 40);
    EXPECT_EQ(_batch->getTextureAtlas()->getTotalQuads(), 30);
}

TEST_F(SpriteBatchNodeTest, BlendFollowsPremultipliedTexturesOnly)
{
    // After a custom blend function is set, switching to a texture without premultiplied alpha
    // resets the blend to ALPHA_NON_PREMULTIPLIED.
    EXPECT_EQ(_batch->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    _batch->setBlendFunc(BlendFunc { GL_ONE, GL_ONE });
    Texture2D* other = tvtest::makeQuadrantTexture(4, 4);
    ASSERT_FALSE(other->hasPremultipliedAlpha());
    _batch->setTexture(other);
    EXPECT_EQ(_batch->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(_batch->getTexture(), other);
    other->release();
}

TEST_F(SpriteBatchNodeTest, AParentSitsBetweenItsNegativeAndPositiveChildren)
{
    Sprite* parent = redSprite();
    Sprite* below = redSprite(0, 0, -1);
    Sprite* above = redSprite(0, 0, 1);
    Sprite* sibling = redSprite();
    _batch->addChild(parent);
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    _batch->addChild(sibling);
    // Before any draw, atlas indices follow the order of insertion, not z order.
    EXPECT_EQ(indices({ parent, above, below, sibling }), (std::vector<int> { 0, 1, 2, 3 }));

    submit();
    render();
    // After a draw, the indices are ordered by z within each parent: the negative child, the
    // parent, the positive child, then the sibling.
    EXPECT_EQ(indices({ below, parent, above, sibling }), (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(_batch->getDescendants(), (std::vector<Sprite*> { below, parent, above, sibling }));
}

// A batched sprite keeps its matrix to the batch only while it has children;
// one that gets its first child later still places that child under itself.
TEST_F(SpriteBatchNodeTest, AChildAddedLaterIsPlacedUnderItsParent)
{
    Sprite* early = redSprite(300, 200);
    Sprite* earlyChild = redSprite(10, 5);
    _batch->addChild(early);
    // early gets its child before the first draw, and late gets its child only after one.
    early->addChild(earlyChild);
    Sprite* late = redSprite(300, 200);
    _batch->addChild(late);
    submit();
    render();

    Sprite* lateChild = redSprite(10, 5);
    late->addChild(lateChild);
    earlyChild->setPosition(Vec2(12, 7));
    lateChild->setPosition(Vec2(12, 7));
    submit();
    render();
    // After both children move to the same local position, their quads must agree. An x beyond 250
    // shows lateChild was placed relative to its parent at (300, 200), not the batch origin.
    const V3F_C4B_T2F_Quad& expected = earlyChild->getQuad();
    const V3F_C4B_T2F_Quad& actual = lateChild->getQuad();
    for (const auto& [got, want] : { std::pair(actual.bl.vertices, expected.bl.vertices),
             std::pair(actual.tr.vertices, expected.tr.vertices) }) {
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
    }
    EXPECT_GT(actual.bl.vertices.x, 250.0f);
}

// The atlas holds each sprite's quad as the sprite has it: new positions
// together with colours and texture coordinates changed before the move.
TEST_F(SpriteBatchNodeTest, TheAtlasCopiesTheWholeQuadOfAMovedSprite)
{
    Sprite* first = redSprite(100, 100);
    Sprite* second = redSprite(200, 150);
    _batch->addChild(first);
    _batch->addChild(second);
    submit();
    render();

    // Colour, opacity and texture rect change before the move, and the other sprite is rotated, so
    // every field of the quad changes.
    second->setColor(Color3B(10, 200, 30));
    second->setOpacity(128);
    second->setTextureRect(Rect(32, 0, 16, 32));
    second->setPosition(Vec2(250, 170));
    first->setRotation(30.0f);
    submit();
    render();
    for (const Sprite* sprite : { first, second }) {
        // The quad stored at each sprite's atlas index must equal the sprite's own quad in every
        // corner: position, colour and texture coordinates.
        const V3F_C4B_T2F_Quad& inAtlas = _batch->getTextureAtlas()->getQuads()[sprite->getAtlasIndex()];
        const V3F_C4B_T2F_Quad& own = sprite->getQuad();
        const std::pair<const V3F_C4B_T2F&, const V3F_C4B_T2F&> corners[] = { { inAtlas.tl, own.tl },
            { inAtlas.bl, own.bl }, { inAtlas.tr, own.tr }, { inAtlas.br, own.br } };
        for (const auto& [got, want] : corners) {
            EXPECT_EQ(got.vertices.x, want.vertices.x);
            EXPECT_EQ(got.vertices.y, want.vertices.y);
            EXPECT_EQ(got.vertices.z, want.vertices.z);
            EXPECT_EQ((std::array { got.colors.r, got.colors.g, got.colors.b, got.colors.a }),
                (std::array { want.colors.r, want.colors.g, want.colors.b, want.colors.a }));
            EXPECT_EQ(got.texCoords.u, want.texCoords.u);
            EXPECT_EQ(got.texCoords.v, want.texCoords.v);
        }
    }
    EXPECT_EQ(second->getQuad().bl.colors.a, 128);
    // The new 16-point-wide texture rect gives a quad 16 points wide.
    EXPECT_FLOAT_EQ(second->getQuad().br.vertices.x - second->getQuad().bl.vertices.x, 16.0f);
}

// A move of a batched sprite places its quad from the translation alone and
// leaves the node-to-parent matrix for later readers; that matrix and the
// quad match a sprite placed outside any batch, also after a turn is undone.
TEST_F(SpriteBatchNodeTest, AMovedSpriteMatchesOneOutsideTheBatch)
{
    Sprite* batched = redSprite(100, 100);
    _batch->addChild(batched);
    Sprite* alone = redSprite(100, 100);
    _scene->addChild(alone);
    frame();

    // Compares the two node-to-parent matrices entry by entry. It then checks that the bottom-left
    // and top-right corners equal that matrix applied to local (0, 0) and (32, 32), using m[0],
    // m[4], m[12] for x and m[1], m[5], m[13] for y.
    const auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        const Mat4& got = batched->getNodeToParentTransform();
        const Mat4& want = alone->getNodeToParentTransform();
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(got.m[i], want.m[i]) << "entry " << i;
        }
        const V3F_C4B_T2F_Quad& quad = batched->getQuad();
        const std::pair<const Vec3&, Vec2> corners[]
            = { { quad.bl.vertices, Vec2(0, 0) }, { quad.tr.vertices, Vec2(32, 32) } };
        for (const auto& [vertex, local] : corners) {
            EXPECT_FLOAT_EQ(vertex.x, want.m[0] * local.x + want.m[4] * local.y + want.m[12]);
            EXPECT_FLOAT_EQ(vertex.y, want.m[1] * local.x + want.m[5] * local.y + want.m[13]);
        }
    };
    // Each step changes both sprites alike and draws a frame; a step with a
    // name then compares them.
    const struct {
        const char* when;
        void (*change)(Sprite*);
    } steps[] = {
        { "after a move", [](Sprite* sprite) { sprite->setPosition(Vec2(130.5f, 170.25f)); } },
        { "turned",
            [](Sprite* sprite) {
                sprite->setRotation(90.0f);
                sprite->setPosition(Vec2(140, 180));
            } },
        { "moved while turned", [](Sprite* sprite) { sprite->setPosition(Vec2(145, 185)); } },
        { nullptr, [](Sprite* sprite) { sprite->setRotation(0.0f); } },
        { "moved after the turn was undone", [](Sprite* sprite) { sprite->setPosition(Vec2(150, 190)); } },
    };
    for (const auto& step : steps) {
        // Both sprites receive the same change before one shared frame.
        step.change(batched);
        step.change(alone);
        frame();
        if (step.when) {
            expectSame(step.when);
        }
    }
}

TEST_F(SpriteBatchNodeTest, RemovingShiftsTheLaterSprites)
{
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 5; ++i) {
        sprites.push_back(redSprite(static_cast<float>(i), 0));
        _batch->addChild(sprites.back());
    }
    for (Sprite* sprite : sprites) {
        // Retained so removal with cleanup does not destroy them before the later checks. Each one
        // is released at the end.
        sprite->retain();
    }
    _batch->removeChild(sprites[2], true);
    // Removing index 2 shifts the two later sprites down by one.
    EXPECT_EQ(indices({ sprites[0], sprites[1], sprites[3], sprites[4] }), (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(sprites[2]->getAtlasIndex(), -1);
    EXPECT_EQ(sprites[2]->getBatchNode(), nullptr);
    EXPECT_EQ(_batch->getTextureAtlas()->getTotalQuads(), 4);

    // Removing what is not in the batch changes nothing.
    _batch->removeChild(sprites[2], true);
    _batch->removeSpriteFromAtlas(sprites[2]);
    _batch->removeChild(nullptr, true);
    EXPECT_EQ(_batch->getTextureAtlas()->getTotalQuads(), 4);
    EXPECT_EQ(indices({ sprites[0], sprites[1], sprites[3], sprites[4] }), (std::vector<int> { 0, 1, 2, 3 }));

    _batch->removeAllChildrenWithCleanup(true);
    // Removing all children empties the atlas and the descendant list and detaches every sprite
    // from the batch.
    EXPECT_EQ(_batch->getTextureAtlas()->getTotalQuads(), 0);
    EXPECT_TRUE(_batch->getDescendants().empty());
    EXPECT_EQ(sprites[4]->getBatchNode(), nullptr);
    for (Sprite* sprite : sprites) {
        sprite->release();
    }
}

TEST_F(SpriteBatchNodeTest, RefusesWhatCannotJoin)
{
    Node* plain = Node::create();
    _batch->addChild(plain);
    // Only sprites join a batch; a plain node is refused and gets no parent.
    EXPECT_EQ(plain->getParent(), nullptr);

    Sprite* withPlainChild = redSprite();
    withPlainChild->addChild(Node::create());
    // A sprite with a non-sprite child is refused too.
    _batch->addChild(withPlainChild);
    EXPECT_EQ(withPlainChild->getParent(), nullptr);

    Sprite* batched = redSprite();
    _batch->addChild(batched);
    batched->addChild(Node::create());
    // A sprite already in the batch refuses a non-sprite child, and the quad count stays at 1.
    EXPECT_EQ(batched->getChildrenCount(), 0);
    EXPECT_EQ(_batch->getTextureAtlas()->getTotalQuads(), 1);

    // The atlas stops at what 16-bit indices can address.
    _batch->insertQuadFromSprite(redSprite(), 5);
    // The insert at index 5, beyond the single quad held, left the count at 1.
    EXPECT_EQ(_batch->getTextureAtlas()->getTotalQuads(), 1);
    // Starts at 1 because one sprite is already batched, which fills the atlas to exactly
    // MAX_CAPACITY.
    for (int i = 1; i < TextureAtlas::MAX_CAPACITY; ++i) {
        _batch->addChild(redSprite());
    }
    EXPECT_EQ(_batch->getTextureAtlas()->getTotalQuads(), TextureAtlas::MAX_CAPACITY);
    Sprite* oneTooMany = redSprite();
    _batch->addChild(oneTooMany);
    // A full atlas refuses both another child and a direct insert at index 0.
    EXPECT_EQ(oneTooMany->getParent(), nullptr);
    _batch->insertQuadFromSprite(redSprite(), 0);
    EXPECT_EQ(_batch->getTextureAtlas()->getTotalQuads(), TextureAtlas::MAX_CAPACITY);
}

TEST_F(SpriteBatchNodeTest, ASpriteOutlivingItsBatchForgetsIt)
{
    Sprite* sprite = redSprite();
    // Retained so the sprite survives the batch leaving the scene and the pool being drained.
    sprite->retain();
    _batch->addChild(sprite);
    _batch->removeFromParent();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Once the batch leaves the scene and the pool is drained, the sprite reports no batch and no
    // parent. Adding a child afterwards runs with no batch to update.
    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    EXPECT_EQ(sprite->getParent(), nullptr);
    sprite->addChild(redSprite());
    sprite->release();
}

} // namespace
