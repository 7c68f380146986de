// Parsing 1 MiB of damaged subtitle text: a run of digits (each a possible
// start of a time) and lines of bare arrows (each a malformed cue). Both must
// take about as long as a good file of the same size. No display needed.
#include "engine/foundation/Log.h"
#include "game/frontend/dzSubtitles.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t kBytes = std::size_t(1) << 20;

std::string repeated(const std::string& piece)
{
    std::string text;
    text.reserve(kBytes + piece.size());
    while (text.size() < kBytes) {
        text += piece;
    }
    return text;
}

void parse(benchmark::State& state, const std::string& text)
{
    // The malformed cues' log lines are not what is measured.
    engine::setLogSink([](void*, const char*) {}, &state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseSubtitles(text));
    }
    engine::clearLogSink(&state);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_SubtitlesGoodCues(benchmark::State& state)
{
    parse(state, repeated("12\n0:01:02,500 --> 0:01:04,000\nsubtitle_key\n\n"));
}

void BM_SubtitlesDigits(benchmark::State& state)
{
    parse(state, repeated("0123456789"));
}

void BM_SubtitlesArrowLines(benchmark::State& state)
{
    parse(state, repeated("-->\n"));
}

BENCHMARK(BM_SubtitlesGoodCues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubtitlesDigits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubtitlesArrowLines)->Unit(benchmark::kMillisecond);

} // namespace
