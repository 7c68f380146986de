// Frames of four particle emitters: simulation, quad building and drawing
// through the renderer. Needs a display (run under xvfb-run without one).
#include "bench/BenchWindow.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/particles/ParticleSystemQuad.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace engine;

// An emitter made straight from a definition.
class BenchEmitter : public ParticleSystemQuad {
public:
    BenchEmitter() = default;
};

// A smoke-like gravity emitter whose pool stays about full.
ValueMap smokeDefinition(int particles)
{
    ValueMap d;
    d["maxParticles"] = particles;
    d["emitterType"] = 0;
    d["duration"] = -1.0;
    d["particleLifespan"] = 1.0;
    d["particleLifespanVariance"] = 0.25;
    d["angle"] = 90.0;
    d["angleVariance"] = 30.0;
    d["speed"] = 120.0;
    d["speedVariance"] = 40.0;
    d["gravityy"] = -200.0;
    d["radialAcceleration"] = 10.0;
    d["tangentialAcceleration"] = 20.0;
    d["startParticleSize"] = 24.0;
    d["startParticleSizeVariance"] = 8.0;
    d["finishParticleSize"] = 4.0;
    d["rotationEnd"] = 180.0;
    d["rotationEndVariance"] = 90.0;
    d["sourcePositionVariancex"] = 20.0;
    d["startColorRed"] = d["startColorGreen"] = d["startColorBlue"] = d["startColorAlpha"] = 1.0;
    d["finishColorRed"] = d["finishColorGreen"] = d["finishColorBlue"] = 0.5;
    d["finishColorAlpha"] = 0.0;
    d["blendFuncSource"] = 1;
    d["blendFuncDestination"] = 771;
    return d;
}

// range(0): particles per emitter; four emitters across the arena.
void BM_FourEmittersFrame(benchmark::State& state)
{
    if (!tvbench::benchWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    const int particles = static_cast<int>(state.range(0));
    Renderer* renderer = tvbench::benchRenderer();
    Texture2D* texture = tvbench::whiteTexture();
    const ValueMap definition = smokeDefinition(particles);

    std::array<BenchEmitter*, 4> emitters {};
    for (std::size_t i = 0; i < emitters.size(); ++i) {
        emitters[i] = new BenchEmitter();
        emitters[i]->initWithDictionary(definition);
        emitters[i]->setTexture(texture);
        emitters[i]->setPosition(Vec2(120.0f + 240.0f * static_cast<float>(i), 200.0f));
    }
    constexpr float dt = 1.0f / 60.0f;
    // Fill the pools before measuring.
    for (int frame = 0; frame < 90; ++frame) {
        for (BenchEmitter* emitter : emitters) {
            emitter->update(dt);
        }
    }

    int live = 0;
    for (auto _ : state) {
        live = 0;
        for (BenchEmitter* emitter : emitters) {
            emitter->update(dt);
            emitter->visit(renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
            live += emitter->getParticleIndex();
        }
        renderer->render();
        // The GPU's own time is not the emitters': finish it outside the timing.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }

    state.counters["particles"] = live;
    state.counters["draws"] = renderer->getDrawnBatches();
    for (BenchEmitter* emitter : emitters) {
        emitter->release();
    }
    texture->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

BENCHMARK(BM_FourEmittersFrame)->ArgName("particles")->Arg(150)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
