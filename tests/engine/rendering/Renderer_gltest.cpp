/*
 * These GL tests check the Renderer's batching, ordering, culling and vertex upload. Each fixture
 * test queues quad, custom or group commands, calls render, then checks three things: pixels read
 * back from the framebuffer, the renderer's batch and vertex counters, and the order in which
 * custom commands logged their names. SetUp sets the projection and viewport to the same 960 by
 * 640 area, so one quad unit is one pixel. The fixture owns every command it builds, so they
 * outlive render. The last test uses no fixture and only compares the planar quad transform with
 * the full matrix product.
 */
#include "engine/rendering/Renderer.h"

#include "engine/director/Director.h"
#include "engine/rendering/CustomCommand.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/rendering/GLStateCache.h"
#include "engine/rendering/GroupCommand.h"
#include "engine/rendering/QuadCommand.h"
#include "engine/rendering/Texture2D.h"
#include "tests/engine/rendering/GLCallSpy.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine;

// Builds an axis-aligned quad with its origin at the bottom-left and y pointing up, each corner
// carrying the same colour; for example makeQuad(10, 10, 20, 20) spans x and y from 10 to 30, so
// pixel (20, 20) lies inside it.
V3F_C4B_T2F_Quad makeQuad(
    float x, float y, float width, float height, Color4B colour = Color4B(255, 255, 255, 255))
{
    // Texture coordinate (0, 0) goes on the top-left corner, so the first row of texture data
    // shows at the top of the quad.
    V3F_C4B_T2F_Quad quad;
    quad.tl = { Vec3(x, y + height, 0.0f), colour, { 0.0f, 0.0f } };
    quad.bl = { Vec3(x, y, 0.0f), colour, { 0.0f, 1.0f } };
    quad.tr = { Vec3(x + width, y + height, 0.0f), colour, { 1.0f, 0.0f } };
    quad.br = { Vec3(x + width, y, 0.0f), colour, { 1.0f, 1.0f } };
    return quad;
}

// Reads one RGBA pixel from the framebuffer; GL puts the origin at the bottom-left, which matches
// the y-up quad coordinates under SetUp's projection.
std::array<unsigned char, 4> pixelAt(int x, int y)
{
    // Zero-filled, so a read that writes nothing returns all zeros instead of garbage.
    std::array<unsigned char, 4> pixel {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

using Rgba = std::array<unsigned char, 4>;

class RendererTest : public ::testing::Test {
protected:
    // Each test starts from an empty queue and a black frame, with one projection unit equal to
    // one pixel.
    void SetUp() override
    {
        _director = Director::getInstance();
        _renderer = _director->getRenderer();
        _renderer->initGLView();
        _renderer->clean();
        Mat4 projection;
        // The orthographic area matches the viewport on the next step, so a vertex at (x, y) lands
        // on pixel (x, y).
        Mat4::createOrthographicOffCenter(0.0f, 960.0f, 0.0f, 640.0f, -1024.0f, 1024.0f, &projection);
        _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
        glViewport(0, 0, 960, 640);
        // Undrawn pixels read back as opaque black, the (0, 0, 0, 255) that tests compare against.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);

        _state = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP");
        ASSERT_NE(_state, nullptr);
        // Both textures hold the same white texel but are separate GL textures, so they differ
        // only in texture name; tests use this to force batch splits.
        _white = makeTexture({ 255, 255, 255, 255 }, 1, 1);
        _other = makeTexture({ 255, 255, 255, 255 }, 1, 1);
    }

    void TearDown() override
    {
        // Resets the Director's projection so its singleton state does not carry into the next
        // test.
        _white->release();
        _other->release();
        _director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    }

    // The caller owns the returned texture and must release it, as TearDown and the checker test
    // do.
    static Texture2D* makeTexture(const std::vector<unsigned char>& rgba, int width, int height)
    {
        auto* texture = new Texture2D();
        // Alias parameters are set so sampled colours are exact texel values that can be compared
        // byte for byte.
        texture->setAliasTexParameters();
        EXPECT_TRUE(texture->initWithData(rgba.data(), static_cast<int64_t>(rgba.size()),
            Texture2D::PixelFormat::RGBA8888, width, height,
            Size(static_cast<float>(width), static_cast<float>(height))));
        return texture;
    }

    // Keeps each command in _quadCommands so it stays alive through render, because the renderer
    // receives only a raw pointer. The quads are passed by pointer and not copied here, so the
    // caller's quad array must still exist when render runs. Blending is disabled, so a drawn
    // colour replaces the black background exactly.
    QuadCommand* quadCommand(Texture2D* texture, V3F_C4B_T2F_Quad* quads, int count, float order = 0.0f,
        const Mat4& mv = Mat4::IDENTITY, GLProgramState* state = nullptr)
    {
        _quadCommands.push_back(std::make_unique<QuadCommand>());
        QuadCommand* command = _quadCommands.back().get();
        command->init(
            order, texture->getName(), state ? state : _state, BlendFunc::DISABLE, quads, count, mv);
        return command;
    }

    // The command's func appends its name to the log when the renderer runs it, so tests can see
    // the run order; the log is captured by pointer and must outlive render.
    CustomCommand* customCommand(float order, std::vector<std::string>* log, const std::string& name)
    {
        _customCommands.push_back(std::make_unique<CustomCommand>());
        CustomCommand* command = _customCommands.back().get();
        command->init(order);
        command->func = [log, name] { log->push_back(name); };
        return command;
    }

    Director* _director = nullptr;
    Renderer* _renderer = nullptr;
    GLProgramState* _state = nullptr;
    Texture2D* _white = nullptr;
    Texture2D* _other = nullptr;
    std::vector<std::unique_ptr<QuadCommand>> _quadCommands;
    std::vector<std::unique_ptr<CustomCommand>> _customCommands;
};

// The red quad covers 10 to 30, and the checker quad covers 100 to 120 after the 100-unit
// translation. Each checker texel fills a 10 by 10 block: (105, 115) is the top-left texel (red)
// and (115, 105) is the bottom-right (white). The two textures mean two batches, and render leaves
// queue 0 empty.
TEST_F(RendererTest, DrawsColouredAndTexturedQuads)
{
    V3F_C4B_T2F_Quad red = makeQuad(10, 10, 20, 20, Color4B(255, 0, 0, 255));
    _renderer->addCommand(quadCommand(_white, &red, 1));

    // Rows top first: red, green / blue, white; drawn in node space and moved
    // by the model-view transform.
    Texture2D* checker
        = makeTexture({ 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 }, 2, 2);
    V3F_C4B_T2F_Quad textured = makeQuad(0, 0, 20, 20);
    Mat4 moved;
    Mat4::createTranslation(100.0f, 100.0f, 0.0f, &moved);
    _renderer->addCommand(quadCommand(checker, &textured, 1, 0.0f, moved));
    _renderer->render();

    EXPECT_EQ(pixelAt(20, 20), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(5, 5), (Rgba { 0, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(105, 115), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(115, 115), (Rgba { 0, 255, 0, 255 }));
    EXPECT_EQ(pixelAt(105, 105), (Rgba { 0, 0, 255, 255 }));
    EXPECT_EQ(pixelAt(115, 105), (Rgba { 255, 255, 255, 255 }));
    // Just right of the translated quad, which ends at x = 120, so the background shows.
    EXPECT_EQ(pixelAt(125, 105), (Rgba { 0, 0, 0, 255 }));
    EXPECT_EQ(_renderer->getDrawnBatches(), 2);
    EXPECT_EQ(_renderer->getQueuedCommandCount(0), 0u);
    checker->release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two adjacent quads with the same texture and program form one batch; 12 vertices means six
// indices per quad.
TEST_F(RendererTest, ConsecutiveQuadsOfOneMaterialShareADrawCall)
{
    V3F_C4B_T2F_Quad a = makeQuad(0, 0, 4, 4);
    V3F_C4B_T2F_Quad b = makeQuad(8, 0, 4, 4);
    _renderer->addCommand(quadCommand(_white, &a, 1));
    _renderer->addCommand(quadCommand(_white, &b, 1));
    _renderer->render();
    EXPECT_EQ(_renderer->getDrawnBatches(), 1);
    EXPECT_EQ(_renderer->getDrawnVertices(), 12);

    std::vector<std::string> log;
    _renderer->addCommand(quadCommand(_white, &a, 1));
    // A custom command between them ends the open batch, giving two draws, and the custom command
    // runs exactly once.
    _renderer->addCommand(customCommand(0.0f, &log, "layer"));
    _renderer->addCommand(quadCommand(_white, &b, 1));
    _renderer->render();
    EXPECT_EQ(_renderer->getDrawnBatches(), 2);
    EXPECT_EQ(log.size(), 1u);

    // Alternating textures: one draw per command.
    for (int i = 0; i < 4; ++i) {
        _renderer->addCommand(quadCommand(i % 2 ? _other : _white, &a, 1));
    }
    _renderer->render();
    EXPECT_EQ(_renderer->getDrawnBatches(), 4);
}

// A command whose material ID is 0, as with the ShaderLabelNormal state here, is drawn on its own
// even when an identical command follows.
TEST_F(RendererTest, ProgramsWithUserUniformsAreNeverMerged)
{
    GLProgramState* label = GLProgramState::getOrCreateWithGLProgramName("ShaderLabelNormal");
    ASSERT_NE(label, nullptr);
    V3F_C4B_T2F_Quad a = makeQuad(0, 0, 4, 4);
    QuadCommand* first = quadCommand(_white, &a, 1, 0.0f, Mat4::IDENTITY, label);
    QuadCommand* second = quadCommand(_white, &a, 1, 0.0f, Mat4::IDENTITY, label);
    EXPECT_EQ(first->getMaterialID(), 0u);
    _renderer->addCommand(first);
    _renderer->addCommand(second);
    _renderer->render();
    EXPECT_EQ(_renderer->getDrawnBatches(), 2);

    // With the default state, the material ID is nonzero, equal for equal textures, and different
    // when only the texture differs.
    EXPECT_NE(quadCommand(_white, &a, 1)->getMaterialID(), 0u);
    EXPECT_EQ(quadCommand(_white, &a, 1)->getMaterialID(), quadCommand(_white, &a, 1)->getMaterialID());
    EXPECT_NE(quadCommand(_white, &a, 1)->getMaterialID(), quadCommand(_other, &a, 1)->getMaterialID());
}

// Orders fall into three groups, run as negative, then zero, then positive. Inside each group the
// commands keep submission order and are not sorted by value, so -1 runs before -5 and 3 before 1.
TEST_F(RendererTest, NegativeThenZeroThenPositiveOrdersEachInSubmissionOrder)
{
    std::vector<std::string> log;
    _renderer->addCommand(customCommand(0.0f, &log, "zero-a"));
    _renderer->addCommand(customCommand(3.0f, &log, "three"));
    _renderer->addCommand(customCommand(-1.0f, &log, "minus-one"));
    _renderer->addCommand(customCommand(1.0f, &log, "one"));
    _renderer->addCommand(customCommand(-5.0f, &log, "minus-five"));
    _renderer->addCommand(customCommand(0.0f, &log, "zero-b"));
    _renderer->render();
    EXPECT_EQ(
        log, (std::vector<std::string> { "minus-one", "minus-five", "zero-a", "zero-b", "three", "one" }));
}

// Commands added between pushGroup and popGroup go into the group's own queue, and the group
// command runs that queue where it stands in queue 0.
TEST_F(RendererTest, GroupDrawsItsQueueInPlaceAndSplitsTheBatch)
{
    std::vector<std::string> log;
    V3F_C4B_T2F_Quad a = makeQuad(0, 0, 4, 4);
    GroupCommand group;
    group.init(0.0f);
    _renderer->addCommand(quadCommand(_white, &a, 1));
    _renderer->addCommand(customCommand(0.0f, &log, "before"));
    _renderer->addCommand(&group);
    _renderer->pushGroup(group.getRenderQueueID());
    _renderer->addCommand(quadCommand(_white, &a, 1));
    _renderer->addCommand(customCommand(0.0f, &log, "inside"));
    _renderer->popGroup();
    _renderer->addCommand(customCommand(0.0f, &log, "after"));
    _renderer->render();
    EXPECT_EQ(log, (std::vector<std::string> { "before", "inside", "after" }));

    // Expects quad, group holding a quad, quad to give three batches: the group boundary stops the
    // outer quads from merging with the inner one.
    _renderer->addCommand(quadCommand(_white, &a, 1));
    _renderer->addCommand(&group);
    _renderer->pushGroup(group.getRenderQueueID());
    _renderer->addCommand(quadCommand(_white, &a, 1));
    _renderer->popGroup();
    _renderer->addCommand(quadCommand(_white, &a, 1));
    _renderer->render();
    EXPECT_EQ(_renderer->getDrawnBatches(), 3);
    EXPECT_EQ(_renderer->getQueuedCommandCount(group.getRenderQueueID()), 0u);

    // A group inside its own queue is skipped, not followed forever.
    _renderer->pushGroup(group.getRenderQueueID());
    _renderer->addCommand(&group);
    _renderer->popGroup();
    _renderer->addCommand(&group);
    ::testing::internal::CaptureStdout();
    _renderer->render();
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("contains itself"), std::string::npos);
}

// Quads queued in world space are moved and copied when queued: what they
// become later in the frame is not drawn. Neighbours of one material still
// share a draw call, with plain quad commands between them kept in order.
TEST_F(RendererTest, QuadsQueuedInWorldSpaceAreTakenAsTheyWereWhenQueued)
{
    // The quad is moved by the model-view matrix and copied when queued. Overwriting it with green
    // before render must not change the frame, so red is expected at (105, 105).
    V3F_C4B_T2F_Quad moving = makeQuad(0, 0, 10, 10, Color4B(255, 0, 0, 255));
    Mat4 moved;
    Mat4::createTranslation(100.0f, 100.0f, 0.0f, &moved);
    _renderer->addQuadCommandInWorldSpace(quadCommand(_white, &moving, 1, 0.0f, moved));
    moving = makeQuad(0, 0, 10, 10, Color4B(0, 255, 0, 255));
    V3F_C4B_T2F_Quad next = makeQuad(200, 100, 10, 10, Color4B(0, 0, 255, 255));
    _renderer->addQuadCommandInWorldSpace(quadCommand(_white, &next, 1), true);
    // Both world-space commands count as queued entries in queue 0, and they merge into one batch
    // of 12 vertices.
    EXPECT_EQ(_renderer->getQueuedCommandCount(0), 2u);
    _renderer->render();
    EXPECT_EQ(pixelAt(105, 105), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(205, 105), (Rgba { 0, 0, 255, 255 }));
    EXPECT_EQ(_renderer->getDrawnBatches(), 1);
    EXPECT_EQ(_renderer->getDrawnVertices(), 12);

    // A plain command between world quads of the same material, and one of
    // another texture: all in submission order, the first three merged.
    glClear(GL_COLOR_BUFFER_BIT);
    V3F_C4B_T2F_Quad under = makeQuad(300, 300, 20, 20, Color4B(255, 0, 0, 255));
    V3F_C4B_T2F_Quad plain = makeQuad(305, 305, 20, 20, Color4B(0, 255, 0, 255));
    V3F_C4B_T2F_Quad over = makeQuad(310, 310, 20, 20, Color4B(0, 0, 255, 255));
    V3F_C4B_T2F_Quad other = makeQuad(400, 300, 10, 10, Color4B(255, 255, 0, 255));
    _renderer->addQuadCommandInWorldSpace(quadCommand(_white, &under, 1));
    _renderer->addCommand(quadCommand(_white, &plain, 1));
    _renderer->addQuadCommandInWorldSpace(quadCommand(_white, &over, 1));
    _renderer->addQuadCommandInWorldSpace(quadCommand(_other, &other, 1));
    _renderer->render();
    EXPECT_EQ(pixelAt(302, 302), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(307, 307), (Rgba { 0, 255, 0, 255 }));
    EXPECT_EQ(pixelAt(315, 315), (Rgba { 0, 0, 255, 255 }));
    EXPECT_EQ(pixelAt(405, 305), (Rgba { 255, 255, 0, 255 }));
    EXPECT_EQ(_renderer->getDrawnBatches(), 2);

    // A full batch of world quads is drawn before the next one.
    V3F_C4B_T2F_Quad tiny = makeQuad(0, 0, 1, 1);
    // The loop runs VBO_SIZE + 1 times because of <=, one quad more than a batch holds, so a
    // second batch is expected.
    for (int i = 0; i <= Renderer::VBO_SIZE; ++i) {
        _renderer->addQuadCommandInWorldSpace(quadCommand(_white, &tiny, 1));
    }
    _renderer->render();
    EXPECT_EQ(_renderer->getDrawnBatches(), 2);
    EXPECT_EQ(_renderer->getDrawnVertices(), (Renderer::VBO_SIZE + 1) * 6);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RendererTest, AFullBatchIsDrawnBeforeTheNextCommand)
{
    // VBO_SIZE quads fill one batch exactly, so the single extra quad must start a second batch.
    std::vector<V3F_C4B_T2F_Quad> quads(Renderer::VBO_SIZE, makeQuad(0, 0, 1, 1));
    V3F_C4B_T2F_Quad one = makeQuad(2, 2, 1, 1);
    _renderer->addCommand(quadCommand(_white, quads.data(), Renderer::VBO_SIZE));
    _renderer->addCommand(quadCommand(_white, &one, 1));
    _renderer->render();
    EXPECT_EQ(_renderer->getDrawnBatches(), 2);
    EXPECT_EQ(_renderer->getDrawnVertices(), (Renderer::VBO_SIZE + 1) * 6);
}

TEST_F(RendererTest, ACommandLargerThanTheBatchIsDrawnInChunks)
{
    // With V = VBO_SIZE, the expected four batches are the pending 1-quad batch, then V, V and 5
    // quads from the large command, which totals count + 1 quads.
    const int count = Renderer::VBO_SIZE * 2 + 5;
    std::vector<V3F_C4B_T2F_Quad> quads(
        static_cast<size_t>(count), makeQuad(0, 0, 1, 1, Color4B(0, 0, 255, 255)));
    // The last quad lands in the third chunk; it must reach the screen.
    quads.back() = makeQuad(300, 300, 10, 10, Color4B(0, 255, 0, 255));
    V3F_C4B_T2F_Quad before = makeQuad(2, 2, 1, 1);
    _renderer->addCommand(quadCommand(_white, &before, 1));
    _renderer->addCommand(quadCommand(_white, quads.data(), count));
    _renderer->render();
    EXPECT_EQ(_renderer->getDrawnBatches(), 4);
    EXPECT_EQ(_renderer->getDrawnVertices(), (count + 1) * 6);
    EXPECT_EQ(pixelAt(305, 305), (Rgba { 0, 255, 0, 255 }));
}

// The vertex buffer is made once at full size; each flush writes into it, so a
// smaller batch after a larger one draws only its own quads.
TEST_F(RendererTest, BatchesAreWrittenIntoTheOneVertexBuffer)
{
    std::vector<V3F_C4B_T2F_Quad> first = { makeQuad(10, 10, 10, 10, Color4B(255, 0, 0, 255)),
        makeQuad(40, 10, 10, 10, Color4B(255, 0, 0, 255)),
        makeQuad(70, 10, 10, 10, Color4B(255, 0, 0, 255)) };
    V3F_C4B_T2F_Quad second = makeQuad(100, 10, 10, 10, Color4B(0, 255, 0, 255));

    // The spy is expected to count no glBufferData and two glBufferSubData calls, one upload per
    // render.
    tvtest::GLCallSpy spy;
    _renderer->addCommand(quadCommand(_white, first.data(), static_cast<int>(first.size())));
    _renderer->render();
    EXPECT_EQ(pixelAt(75, 15), (Rgba { 255, 0, 0, 255 }));

    glClear(GL_COLOR_BUFFER_BIT);
    _renderer->addCommand(quadCommand(_white, &second, 1));
    _renderer->render();
    EXPECT_EQ(pixelAt(105, 15), (Rgba { 0, 255, 0, 255 }));
    EXPECT_EQ(pixelAt(45, 15), (Rgba { 0, 0, 0, 255 }))
        << "a quad of the earlier, larger batch was drawn again";
    EXPECT_EQ(pixelAt(75, 15), (Rgba { 0, 0, 0, 255 }));

    EXPECT_EQ(spy.bufferData, 0);
    EXPECT_EQ(spy.bufferSubData, 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RendererTest, NothingIsDrawnBeforeTheGLViewExists)
{
    // A renderer without initGLView: addCommand ignores nullptr (the count stays 1), and render
    // empties the queue without drawing.
    Renderer detached;
    V3F_C4B_T2F_Quad a = makeQuad(0, 0, 50, 50, Color4B(255, 0, 0, 255));
    detached.addCommand(quadCommand(_white, &a, 1));
    detached.addCommand(nullptr);
    EXPECT_EQ(detached.getQueuedCommandCount(0), 1u);
    detached.render();
    EXPECT_EQ(detached.getQueuedCommandCount(0), 0u);
    EXPECT_EQ(detached.getDrawnBatches(), 0);
    EXPECT_EQ(pixelAt(10, 10), (Rgba { 0, 0, 0, 255 }));
}

TEST_F(RendererTest, VisibilityOfABoxAgainstTheWindow)
{
    // A 10 by 10 box counts as visible only if it overlaps the 960 by 640 window. At x = -9 it
    // spans -9 to 1 and overlaps; at -10 it only touches x = 0 and is culled, as is a box starting
    // at x = 960. At y = 700 it lies above 640.
    const Size oldSize = _director->getWinSize();
    _director->setWinSizeInPoints(Size(960.0f, 640.0f));
    const struct {
        float x;
        float y;
        bool visible;
    } cases[] = {
        { 0.0f, 0.0f, true },
        { 955.0f, 635.0f, true },
        { -9.0f, 0.0f, true },
        { -10.0f, 0.0f, false },
        { 960.0f, 0.0f, false },
        { 100.0f, 700.0f, false },
    };
    for (const auto& c : cases) {
        Mat4 transform;
        Mat4::createTranslation(c.x, c.y, 0.0f, &transform);
        EXPECT_EQ(_renderer->checkVisibility(transform, Size(10.0f, 10.0f)), c.visible) << c.x << ", " << c.y;
        EXPECT_EQ(_renderer->checkVisibility(PlanarAffine::of(transform), Size(10.0f, 10.0f)), c.visible)
            << "planar " << c.x << ", " << c.y;
    }

    // The planar form agrees with the general one on turned, scaled and
    // mirrored boxes all along the window's edges.
    for (float turn : { 0.0f, 0.3f, 1.5707964f, 2.5f }) {
        for (float scale : { 1.0f, -2.0f, 0.25f }) {
            for (float x = -40.0f; x <= 1000.0f; x += 12.5f) {
                for (float y : { -40.0f, -9.5f, 0.0f, 320.0f, 639.0f, 645.0f, 700.0f }) {
                    const float c = std::cos(turn) * scale;
                    const float s = std::sin(turn) * scale;
                    // The constructor arguments are given row by row, so x and y fill the
                    // translation column.
                    const Mat4 transform(c, -s, 0, x, s, c, 0, y, 0, 0, 1, 0, 0, 0, 0, 1);
                    const Size box(16.0f, 24.0f);
                    EXPECT_EQ(_renderer->checkVisibility(PlanarAffine::of(transform), box),
                        _renderer->checkVisibility(transform, box))
                        << "turn " << turn << " scale " << scale << " at " << x << ", " << y;
                }
            }
        }
    }
    // Restores the window size, because the Director is shared between tests.
    _director->setWinSizeInPoints(oldSize);
}

// A planar model-view matrix moves a quad's corners as the full 4 x 4
// product does, and the colours and texture coordinates come along.
TEST(RendererQuads, PlanarTransformMatchesTheFullProduct)
{
    // The z of 2 on the top-right corner checks that z goes through the transform too.
    V3F_C4B_T2F_Quad quad = makeQuad(-3.5f, 7.25f, 16.0f, 9.0f, Color4B(10, 20, 30, 40));
    quad.tr.vertices.z = 2.0f;
    // The matrices are a pure translation, a rotation with z scaled by 2 and offset by 1.5, and an
    // xy matrix with a negative x scale and a shear term.
    const Mat4 matrices[] = {
        Mat4(1, 0, 0, 480.5f, 0, 1, 0, 320.25f, 0, 0, 1, 0, 0, 0, 0, 1),
        Mat4(0.8f, -0.6f, 0, 12.0f, 0.6f, 0.8f, 0, -7.0f, 0, 0, 2.0f, 1.5f, 0, 0, 0, 1),
        Mat4(-1.5f, 0.25f, 0, 0, 0, 3.0f, 0, 100.0f, 0, 0, 1, 0, 0, 0, 0, 1),
    };
    for (const Mat4& matrix : matrices) {
        V3F_C4B_T2F_Quad moved;
        Renderer::transformPlanarQuad(PlanarAffine::of(matrix), quad, moved);
        const std::pair<const V3F_C4B_T2F*, const V3F_C4B_T2F*> corners[] = { { &quad.tl, &moved.tl },
            { &quad.bl, &moved.bl }, { &quad.tr, &moved.tr }, { &quad.br, &moved.br } };
        for (const auto& [from, to] : corners) {
            Vec3 expected;
            // The full 4 by 4 product gives the reference; EXPECT_EQ on floats requires the planar
            // path to produce the very same values.
            matrix.transformPoint(from->vertices, &expected);
            EXPECT_EQ(to->vertices.x, expected.x);
            EXPECT_EQ(to->vertices.y, expected.y);
            EXPECT_EQ(to->vertices.z, expected.z);
            EXPECT_EQ(to->colors.r, from->colors.r);
            EXPECT_EQ(to->colors.a, from->colors.a);
            EXPECT_EQ(to->texCoords.u, from->texCoords.u);
            EXPECT_EQ(to->texCoords.v, from->texCoords.v);
        }
    }
}

} // namespace
