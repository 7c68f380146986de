// Frames of textured quads through the renderer: CPU time per frame and draw
// calls. Needs a display (run under xvfb-run without one).
#include "engine/rendering/GLProgramState.h"
#include "engine/rendering/QuadCommand.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"
#include "bench/BenchWindow.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

// One 1-quad command per quad, as sprites submit them. range(0): quads per
// frame; range(1): textures, used in turn.
void BM_RendererFrame(benchmark::State& state)
{
    if (!tvbench::benchWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    const int quadCount = static_cast<int>(state.range(0));
    const int textureCount = static_cast<int>(state.range(1));

    Renderer* renderer = tvbench::benchRenderer();
    GLProgramState* programState
        = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP");

    std::vector<Texture2D*> textures;
    for (int i = 0; i < textureCount; ++i) {
        textures.push_back(tvbench::whiteTexture());
    }
    std::vector<V3F_C4B_T2F_Quad> quads(static_cast<size_t>(quadCount));
    std::vector<QuadCommand> commands(static_cast<size_t>(quadCount));
    for (int i = 0; i < quadCount; ++i) {
        const float x = static_cast<float>((i * 7) % 940);
        const float y = static_cast<float>((i * 13) % 620);
        const Color4B colour(static_cast<uint8_t>(i), 128, 255, 255);
        V3F_C4B_T2F_Quad& quad = quads[static_cast<size_t>(i)];
        quad.tl = { Vec3(0, 16, 0), colour, { 0, 0 } };
        quad.bl = { Vec3(0, 0, 0), colour, { 0, 1 } };
        quad.tr = { Vec3(16, 16, 0), colour, { 1, 0 } };
        quad.br = { Vec3(16, 0, 0), colour, { 1, 1 } };
        Mat4 modelView;
        Mat4::createTranslation(x, y, 0.0f, &modelView);
        commands[static_cast<size_t>(i)].init(0.0f,
            textures[static_cast<size_t>(i % textureCount)]->getName(), programState,
            BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, modelView);
    }

    for (auto _ : state) {
        for (QuadCommand& command : commands) {
            renderer->addCommand(&command);
        }
        renderer->render();
        // The GPU's own time is not the renderer's: finish it outside the timing.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }

    state.counters["quads"] = quadCount;
    state.counters["draws"] = renderer->getDrawnBatches();
    state.counters["best_case_draws"] = (quadCount + Renderer::VBO_SIZE - 1) / Renderer::VBO_SIZE;
    for (Texture2D* texture : textures) {
        texture->release();
    }
}

BENCHMARK(BM_RendererFrame)
    ->ArgNames({ "quads", "textures" })
    ->Args({ 1000, 1 })
    ->Args({ 5000, 1 })
    ->Args({ 10000, 1 })
    ->Args({ 1000, 2 })
    ->Args({ 5000, 2 })
    ->Args({ 10000, 2 })
    ->Unit(benchmark::kMicrosecond);

} // namespace
