/*
 * Checks that Node's node-to-parent and model-view matrices equal, bit for bit, a reference built
 * one full product at a time. stepByStep builds that reference from a Placement, and placed builds
 * a Node from the same Placement. placements supplies 363 cases: a grid over position, in-plane
 * rotation, scale, anchor and ignore-anchor, plus one case each for skew, 3-D rotation and an
 * additional transform. Every element is compared through bit_cast, so results that differ only in
 * the sign of a zero also fail. The nodes are left to the current autorelease pool, which each
 * test clears at its end.
 */
#include "engine/scenegraph/Node.h"

#include "engine/foundation/AutoreleasePool.h"

#include "tests/support/MatrixReference.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using engine::Mat4;
using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::Vec3;

namespace {

// Converts degrees to the radians that trig and Mat4::createRotationX/Y take, using a single float
// multiply.
constexpr float kDegrees = 0.017453292f;

// Returns a pure translation, the form that brackets the 3-D rotations in stepByStep.
Mat4 translation(float x, float y, float z)
{
    Mat4 t;
    Mat4::createTranslation(x, y, z, &t);
    return t;
}

// Evaluates f in double and rounds the result once to float, so every sine, cosine and tangent in
// the reference goes through the same widening and single narrowing.
float trig(double (*f)(double), float radians)
{
    return static_cast<float>(f(static_cast<double>(radians)));
}

// One node placement: placed hands each field to the matching Node setter, and stepByStep reads
// the same fields. Only x and y of rotation3D enter the reference, y applied before x. anchor is a
// fraction of content, turned into points by multiplying the two.
struct Placement {
    Vec2 position;
    float positionZ = 0;
    float scaleX = 1;
    float scaleY = 1;
    float rotationSkewX = 0;
    float rotationSkewY = 0;
    Vec3 rotation3D;
    float skewX = 0;
    float skewY = 0;
    Vec2 anchor;
    Size content;
    bool ignoreAnchor = false;
    bool additional = false;
};

// A fixed matrix with an off-diagonal entry and a non-zero last column, built afresh for both
// stepByStep and placed so both sides use the same sixteen values.
Mat4 additionalTransform()
{
    return Mat4(1, 0.25f, 0, 3, 0, 1, 0, -2, 0, 0, 1, 0, 0, 0, 0, 1);
}

// The node-to-parent matrix step by step: the matrix M, then the products with
// the anchor translations, the 3-D rotations, the skew and the additional
// transform, each formed in full.
Mat4 stepByStep(const Placement& p)
{
    // Example: anchor (0.5, 0.5) on content 100.7 x 16 gives (50.35, 8) in points.
    const Vec2 anchorInPoints(p.content.width * p.anchor.x, p.content.height * p.anchor.y);
    float x = p.position.x;
    float y = p.position.y;
    // With scale 1, content 100 x 50 and anchor (0.5, 0.5), position (10, 20) becomes (60, 45)
    // here. The fold below takes it back to (10, 20), so the lower-left corner lands on the
    // position.
    if (p.ignoreAnchor) {
        x += anchorInPoints.x;
        y += anchorInPoints.y;
    }
    // When both in-plane angles are zero, the cosines stay exactly 1 and the sines +0, rather than
    // what cos and sin return for a negated zero, which a bitwise comparison would tell apart. The
    // negated angles make positive angles turn clockwise.
    float cx = 1, sx = 0, cy = 1, sy = 0;
    if (p.rotationSkewX != 0 || p.rotationSkewY != 0) {
        cx = trig(std::cos, -p.rotationSkewX * kDegrees);
        sx = trig(std::sin, -p.rotationSkewX * kDegrees);
        cy = trig(std::cos, -p.rotationSkewY * kDegrees);
        sy = trig(std::sin, -p.rotationSkewY * kDegrees);
    }
    const bool needsSkew = p.skewX != 0 || p.skewY != 0;
    const float sax = anchorInPoints.x * p.scaleX;
    const float say = anchorInPoints.y * p.scaleY;
    const bool hasAnchor = !anchorInPoints.equals(Vec2::ZERO);
    // Without skew, the move by the negative scaled anchor is folded into the translation through
    // scale and rotation. Example: anchor (50, 25), scale 2, no rotation, position (10, 20) gives
    // x = 10 - 100 = -90 and y = 20 - 50 = -30.
    if (!needsSkew && hasAnchor) {
        x += sx * say - cy * sax;
        y -= sy * sax + cx * say;
    }
    // Scale and rotation fill the upper 2 x 2 block; x, y and positionZ fill the last column of
    // the rows handed to the constructor.
    Mat4 m(p.scaleX * cy, -(p.scaleY * sx), 0, x, p.scaleX * sy, p.scaleY * cx, 0, y, 0, 0, 1, p.positionZ, 0,
        0, 0, 1);
    // Plus and minus the scaled anchor bracket the 3-D rotations so that they turn about the
    // anchor. With no 3-D rotation the pair cancels but is still multiplied in full.
    if (!p.ignoreAnchor) {
        m = tvtest::referenceProduct(m, translation(sax, say, 0));
    }
    // Y first, then X: these rotations do not commute, so the order is part of the result.
    if (p.rotation3D.y != 0) {
        Mat4 rotation;
        Mat4::createRotationY(p.rotation3D.y * kDegrees, &rotation);
        m = tvtest::referenceProduct(m, rotation);
    }
    if (p.rotation3D.x != 0) {
        Mat4 rotation;
        Mat4::createRotationX(p.rotation3D.x * kDegrees, &rotation);
        m = tvtest::referenceProduct(m, rotation);
    }
    if (!p.ignoreAnchor) {
        m = tvtest::referenceProduct(m, translation(-sax, -say, 0));
    }
    // Skew skipped the fold above, so below the unscaled anchor is taken through the first two
    // columns and subtracted from the translation.
    if (needsSkew) {
        m = tvtest::referenceProduct(m,
            Mat4(1, trig(std::tan, p.skewY * kDegrees), 0, 0, trig(std::tan, p.skewX * kDegrees), 1, 0, 0, 0,
                0, 1, 0, 0, 0, 0, 1));
        // Example: anchor (50, 25), skewX 45, no scale or rotation gives m[0] = 1, m[4] = 0, m[1]
        // = tan 45 = 1 and m[5] = 1, so m[12] becomes -50 and m[13] becomes -75.
        if (hasAnchor) {
            m.m[12] -= m.m[0] * anchorInPoints.x + m.m[4] * anchorInPoints.y;
            m.m[13] -= m.m[1] * anchorInPoints.x + m.m[5] * anchorInPoints.y;
        }
    }
    // The right-hand factor, so its translation goes through the node's scale and rotation.
    if (p.additional) {
        m = tvtest::referenceProduct(m, additionalTransform());
    }
    return m;
}

// Builds a node from p through its public setters only; it is not retained here.
Node* placed(const Placement& p)
{
    Node* node = Node::create();
    node->setPosition(p.position);
    node->setPositionZ(p.positionZ);
    node->setScale(p.scaleX, p.scaleY);
    node->setRotationSkewX(p.rotationSkewX);
    node->setRotationSkewY(p.rotationSkewY);
    // The z component carries rotationSkewX and rotationSkewY is set again after it, so the
    // in-plane angles are the placement's, whichever of them setRotation3D writes.
    if (p.rotation3D.x != 0 || p.rotation3D.y != 0) {
        node->setRotation3D(Vec3(p.rotation3D.x, p.rotation3D.y, p.rotationSkewX));
        node->setRotationSkewY(p.rotationSkewY);
    }
    node->setSkewX(p.skewX);
    node->setSkewY(p.skewY);
    node->setContentSize(p.content);
    node->setAnchorPoint(p.anchor);
    node->setIgnoreAnchorPointForPosition(p.ignoreAnchor);
    if (p.additional) {
        const Mat4 extra = additionalTransform();
        node->setAdditionalTransform(&extra);
    }
    return node;
}

// Yields 3 x 5 x 4 x 3 x 2 = 360 grid placements plus three more, 363 in all.
std::vector<Placement> placements()
{
    std::vector<Placement> result;
    const Vec2 positions[] = { Vec2(0, 0), Vec2(10.3f, -20.7f), Vec2(123456.7f, 0.1f) };
    const float rotations[] = { 0, 33, 90, -45.5f, 180 };
    // Scale 0 and a negative scale are included. scaleY = scale x 1.5 + 0.25 keeps the axes apart:
    // 0 gives 0.25, -0.75 gives -0.875.
    const float scales[] = { 1, 2.5f, -0.75f, 0 };
    const Vec2 anchors[] = { Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(0.3f, 1) };
    for (const Vec2& position : positions) {
        for (float rotation : rotations) {
            for (float scale : scales) {
                for (const Vec2& anchor : anchors) {
                    for (bool ignoreAnchor : { false, true }) {
                        Placement p;
                        p.position = position;
                        // Ignoring the anchor also moves the node to z -3.5, so both z values
                        // appear in the last column.
                        p.positionZ = ignoreAnchor ? -3.5f : 0;
                        p.scaleX = scale;
                        p.scaleY = scale * 1.5f + 0.25f;
                        p.rotationSkewX = rotation;
                        // Rotation 90 pairs with a Y angle of 30, giving unequal skew angles;
                        // every other grid entry is a plain rotation.
                        p.rotationSkewY = rotation == 90 ? 30 : rotation;
                        p.anchor = anchor;
                        p.content = Size(100.7f, 16);
                        p.ignoreAnchor = ignoreAnchor;
                        result.push_back(p);
                    }
                }
            }
        }
    }
    // Through the general path: skew, 3-D rotation, an additional transform.
    Placement skewed;
    skewed.position = Vec2(7, 9);
    skewed.skewX = 20;
    skewed.skewY = -10;
    skewed.anchor = Vec2(0.5f, 0.5f);
    skewed.content = Size(40, 30);
    result.push_back(skewed);
    // turned drops the skew and combines 3-D rotation with 15-degree in-plane angles; extra drops
    // the 3-D rotation and adds the additional transform to those angles.
    Placement turned = skewed;
    turned.skewX = turned.skewY = 0;
    turned.rotation3D = Vec3(25, -60, 0);
    turned.rotationSkewX = turned.rotationSkewY = 15;
    result.push_back(turned);
    Placement extra = turned;
    extra.rotation3D = Vec3();
    extra.additional = true;
    result.push_back(extra);
    return result;
}

// Failure text; skewX, rotation3D.y and additional mark the three extra placements.
std::string describe(const Placement& p)
{
    return "position (" + std::to_string(p.position.x) + ", " + std::to_string(p.position.y) + ") rotation "
        + std::to_string(p.rotationSkewX) + "/" + std::to_string(p.rotationSkewY) + " scale "
        + std::to_string(p.scaleX) + " anchor (" + std::to_string(p.anchor.x) + ", "
        + std::to_string(p.anchor.y) + ")" + (p.ignoreAnchor ? " ignoring the anchor" : "")
        + (p.skewX != 0 ? " skewed" : "") + (p.rotation3D.y != 0 ? " turned in 3-D" : "")
        + (p.additional ? " with an additional transform" : "");
}

} // namespace

// The short paths (a node turned only in its plane, products of such
// matrices) must give the same bits as forming every product in full.
TEST(NodeTransform, MatricesAreThoseOfTheFullStepsBitForBit)
{
    // Retained so it survives the whole loop; its matrix is the left factor for both the reference
    // and Node::transform.
    Node* parent = Node::create();
    parent->retain();
    parent->setPosition(Vec2(-31.25f, 400.5f));
    parent->setRotation(12.5f);
    parent->setScale(0.8f);
    const Mat4 parentTransform = parent->getNodeToParentTransform();

    for (const Placement& p : placements()) {
        Node* node = placed(p);
        const Mat4 expected = stepByStep(p);
        const Mat4& actual = node->getNodeToParentTransform();
        // Reference in the parent: the parent's matrix times the node's reference, formed in full.
        const Mat4 expectedInParent = tvtest::referenceProduct(parentTransform, expected);
        const Mat4 actualInParent = node->transform(parentTransform);
        // bit_cast compares stored bits, so +0 and -0 differ here even though they compare equal
        // as floats.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(std::bit_cast<uint32_t>(expected.m[i]), std::bit_cast<uint32_t>(actual.m[i]))
                << describe(p) << ": m[" << i << "] " << expected.m[i] << " != " << actual.m[i];
            EXPECT_EQ(
                std::bit_cast<uint32_t>(expectedInParent.m[i]), std::bit_cast<uint32_t>(actualInParent.m[i]))
                << describe(p) << ", in the parent: m[" << i << "]";
        }
    }
    // Drops the retain above; clearing the pool then frees the parent and every node from placed.
    parent->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

// A node whose matrix was computed elsewhere and which then only moves (z
// included, which setPosition3D stores without marking) rewrites just the
// translation; the result must be that of a node placed there from the start.
TEST(NodeTransform, MovedNodeHasTheMatrixOfOnePlacedThere)
{
    for (const Placement& p : placements()) {
        Placement before = p;
        // Starts shifted by (123.375, -7.5) and 2 higher in z, so the last move changes x, y and
        // z.
        before.position = Vec2(p.position.x + 123.375f, p.position.y - 7.5f);
        before.positionZ = p.positionZ + 2.0f;
        Node* node = placed(before);
        // Forms the full matrix, then a plain move and a second read exercise a translation-only
        // update before setPosition3D sets the final place.
        node->getNodeToParentTransform();
        node->setPosition(Vec2(-5.0f, 6.0f));
        node->getNodeToParentTransform();
        node->setPosition3D(Vec3(p.position.x, p.position.y, p.positionZ));
        const Mat4 expected = stepByStep(p);
        const Mat4& actual = node->getNodeToParentTransform();
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(std::bit_cast<uint32_t>(expected.m[i]), std::bit_cast<uint32_t>(actual.m[i]))
                << describe(p) << ", moved: m[" << i << "] " << expected.m[i] << " != " << actual.m[i];
        }
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

// A move after another change of placement takes the full path.
TEST(NodeTransform, MoveAfterAnotherChangeKeepsThatChange)
{
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Forms the matrix first, so the scale below changes an already computed one.
    node->getNodeToParentTransform();
    node->setScale(2.0f);
    node->setPosition(Vec2(100, 50));
    EXPECT_FLOAT_EQ(node->getNodeToParentTransform().m[0], 2.0f);
    // Anchor (5, 5) in points at scale 2: m[12] = 100 - 2 x 5 = 90, so the move kept the scale.
    EXPECT_FLOAT_EQ(node->getNodeToParentTransform().m[12], 90.0f);
    node->setRotation(90.0f);
    node->setPosition(Vec2(0, 0));
    // Rotation 90 gives sy = sin(-90 deg) = -1, so m[1] = 2 x -1 = -2.
    EXPECT_NEAR(node->getNodeToParentTransform().m[1], -2.0f, 1e-6f);
    node->setNodeToParentTransform(Mat4());
    node->setPosition(Vec2(7, 8));
    // After a matrix set directly, a move must still yield the rotated, scaled matrix.
    EXPECT_NEAR(node->getNodeToParentTransform().m[1], -2.0f, 1e-6f);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

// A node that only moves under a planar parent gets its model-view matrix in
// the visit without forming its node-to-parent matrix; frame after frame both
// must be those of a node placed there from the start.
TEST(NodeTransform, VisitedMovesGiveTheMatricesOfANodePlacedThere)
{
    Node* root = Node::create();
    // Retained for the whole test; parent and each node are held through addChild.
    root->retain();
    Node* parent = Node::create();
    parent->setPosition(Vec2(-31.25f, 400.5f));
    parent->setRotation(12.5f);
    parent->setScale(0.8f);
    root->addChild(parent);

    for (const Placement& p : placements()) {
        // Only planar placements; skew, 3-D rotation and an additional transform are skipped.
        if (p.skewX != 0 || p.skewY != 0 || p.rotation3D.x != 0 || p.rotation3D.y != 0 || p.additional) {
            continue;
        }
        Placement start = p;
        start.position = Vec2(p.position.x + 40.5f, p.position.y - 3.25f);
        Node* node = placed(start);
        parent->addChild(node);
        root->visit(nullptr, Mat4::IDENTITY, 0);
        // A real move, then the final position twice, so the last setPosition repeats its value.
        for (const Vec2& offset : { Vec2(7.75f, -1.5f), Vec2(0, 0), Vec2(0, 0) }) {
            Placement now = p;
            now.position = Vec2(p.position.x + offset.x, p.position.y + offset.y);
            node->setPosition(now.position);
            root->visit(nullptr, Mat4::IDENTITY, 0);
            const Mat4 local = stepByStep(now);
            // The expected model-view is the parent's model-view times the node's reference; the
            // node-to-parent matrix read after the visit must equal that reference.
            const Mat4 expected = tvtest::referenceProduct(parent->getModelViewTransform(), local);
            const Mat4& modelView = node->getModelViewTransform();
            const Mat4& actual = node->getNodeToParentTransform();
            for (int i = 0; i < 16; ++i) {
                EXPECT_EQ(std::bit_cast<uint32_t>(expected.m[i]), std::bit_cast<uint32_t>(modelView.m[i]))
                    << describe(now) << ": model-view m[" << i << "]";
                EXPECT_EQ(std::bit_cast<uint32_t>(local.m[i]), std::bit_cast<uint32_t>(actual.m[i]))
                    << describe(now) << ": node-to-parent m[" << i << "]";
            }
        }
        // Detaching leaves the parent with at most one such child at a time.
        parent->removeChild(node);
    }
    root->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
