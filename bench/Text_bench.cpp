// Bitmap-font text: laying out a long wrapped label every frame, and building
// a font's atlas. Needs a display (run under xvfb-run without one).
#include "bench/BenchWindow.h"
#include "engine/director/Director.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/FontFNT.h"
#include "engine/rendering/text/Label.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A font of the printable ASCII characters in 8 x 16 cells, 16 to a row of a
// 128 x 96 page, written once into the temp folder; its .fnt path.
const std::string& benchFont()
{
    static const std::string path = [] {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tovsholt-text-bench";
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
        fnt << "kernings count=1\nkerning first=65 second=86 amount=-1\n";
        std::vector<unsigned char> page(128 * 96 * 4, 255);
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        image.width = 128;
        image.height = 96;
        image.format = PNG_FORMAT_RGBA;
        png_image_write_to_file(&image, (folder / "bench_0.png").c_str(), 0, page.data(), 0, nullptr);
        return (folder / "bench.fnt").string();
    }();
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
