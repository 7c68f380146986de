// Bitmap-font text: laying out a long wrapped label every frame, and building
// a font's atlas. Needs a display (run under xvfb-run without one).
#include "bench/BenchWindow.h"
#include "engine/director/Director.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/FontFNT.h"
#include "engine/rendering/text/Label.h"
#include "tests/support/NewCalls.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A font of the printable ASCII characters in 8 x 16 cells, 16 to a row of a
// 128 x 96 page, with one kerning pair or, like the game's fonts, none,
// written once into the temp folder; its .fnt path.
std::string writeBenchFont(bool kerning)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / (kerning ? "tovsholt-text-bench" : "tovsholt-text-bench-plain");
    std::filesystem::create_directories(folder);
    std::ofstream fnt(folder / "bench.fnt");
    fnt << "info face=\"Bench\" size=16 padding=0,0,0,0\n"
        << "common lineHeight=18 base=14 scaleW=128 scaleH=96 pages=1\n"
        << "page id=0 file=\"bench_0.png\"\n"
        << "chars count=95\n";
    for (int c = 32; c < 127; ++c) {
        const int cell = c - 32;
        fnt << "char id=" << c << " x=" << (cell % 16) * 8 << " y=" << (cell / 16) * 16
            << " width=8 height=16 xoffset=0 yoffset=1 xadvance=" << (c == ' ' ? 5 : 9)
            << " page=0 chnl=15\n";
    }
    if (kerning) {
        fnt << "kernings count=1\nkerning first=65 second=86 amount=-1\n";
    }
    std::vector<unsigned char> page(128 * 96 * 4, 255);
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = 128;
    image.height = 96;
    image.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&image, (folder / "bench_0.png").c_str(), 0, page.data(), 0, nullptr);
    return (folder / "bench.fnt").string();
}

const std::string& benchFont()
{
    static const std::string path = writeBenchFont(true);
    return path;
}

const std::string& plainBenchFont()
{
    static const std::string path = writeBenchFont(false);
    return path;
}

// Words of 3 to 9 letters separated by spaces, length characters in all.
std::string wrappedText(size_t length, char first)
{
    std::string text;
    int word = 0;
    while (text.size() < length) {
        const int letters = 3 + word % 7;
        for (int i = 0; i < letters && text.size() < length; ++i) {
            text.push_back(static_cast<char>(first + (word + i) % 26));
        }
        if (text.size() < length) {
            text.push_back(' ');
        }
        ++word;
    }
    return text;
}

bool prepare(benchmark::State& state)
{
    if (!tvbench::benchWindow()) {
        state.SkipWithError("no GL window");
        return false;
    }
    Director::getInstance()->getRenderer()->initGLView();
    return true;
}

// setString with a new 500-character text each frame on a label wrapped to
// 300 points, laid out at once as the next visit would.
void BM_LabelSetStringWrapped(benchmark::State& state)
{
    if (!prepare(state)) {
        return;
    }
    Label* label = Label::createWithBMFont(benchFont(), "", TextHAlignment::CENTER, 300);
    if (!label) {
        state.SkipWithError("bench font cannot be loaded");
        return;
    }
    label->retain();
    const std::string texts[2] = { wrappedText(500, 'a'), wrappedText(500, 'A') };
    size_t frame = 0;
    for (auto _ : state) {
        label->setString(texts[frame++ % 2]);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    state.counters["lines"] = label->getStringNumLines();
    label->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_LabelSetStringWrapped);

// A button's label counting its loading dots: a new short text each frame,
// laid out at once as the button's fit does, in a font without kerning
// pairs as the game's are (a kerning table is made per layout); its counter
// "allocations_per_frame" must stay 0 once every text has been shown.
void BM_LabelLoadingDotsEveryFrame(benchmark::State& state)
{
    if (!prepare(state)) {
        return;
    }
    Label* label = Label::createWithBMFont(plainBenchFont(), "Loading scores", TextHAlignment::CENTER);
    if (!label) {
        state.SkipWithError("bench font cannot be loaded");
        return;
    }
    label->retain();
    const std::string texts[4]
        = { "Loading scores", "Loading scores.", "Loading scores..", "Loading scores..." };
    size_t frame = 0;
    for (; frame < 4; ++frame) {
        label->setString(texts[frame]);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    const long long before = tvtest::newCalls.load();
    for (auto _ : state) {
        label->setString(texts[frame++ % 4]);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(tvtest::newCalls.load() - before) / static_cast<double>(state.iterations()));
    label->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_LabelLoadingDotsEveryFrame);

// A font's atlas from its parsed description and loaded page.
void BM_BuildBitmapFontAtlas(benchmark::State& state)
{
    if (!prepare(state)) {
        return;
    }
    FontFNT* font = FontFNT::create(benchFont());
    if (!font) {
        state.SkipWithError("bench font cannot be loaded");
        return;
    }
    font->retain();
    for (auto _ : state) {
        FontAtlas* atlas = font->createFontAtlas();
        benchmark::DoNotOptimize(atlas);
        atlas->release();
    }
    font->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_BuildBitmapFontAtlas);

} // namespace
