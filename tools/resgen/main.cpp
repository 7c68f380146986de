// Makes the game's Resources folder from the readable inputs in resources/:
//
//   resgen <resources folder> <font folder> <output folder> <plain frames list> <blank frames list>
//
// frames.txt     sprite sheets of placeholder frames -> spritesheets/.../*.plist + *.png
// images.txt     plain images, listed like frames with their folder as the "[sheet]" -> <folder>/<name>
// fonts.json     bitmap fonts rasterised from DejaVu -> fonts/*.fnt + *.png
// particles/     particle definitions as JSON -> particles/*.plist + their textures
// shaders/       GLSL sources, copied -> shaders/
// languages/     text tables (plain JSON), copied -> languages/
// misc/          the credits (plain JSON), copied -> misc/
// movies/        movie sources -> cutscenes/<name>.lwfdata/<name>.lwf with the movie's own sheet
// cutscenes/     subtitles (SRT), copied -> cutscenes/
//
// text_frames.txt lists every painted frame that carries text, one "name kind text" a line: only
// the logo shows the game's name, no frame shows its own name.
//
// Every frame (of the sheets, the plain images and the movies) is drawn by a painter, except the
// frames of the plain frames list (tools/resgen/plain_frames.txt: one name a line, "#" comments),
// which show their family's plain look. A frame no painter takes that is not on the list fails
// the run, and so does a name on the list that is no such frame. Likewise a frame that paints next
// to nothing (fewer than three pixels of any strength) fails the run unless it is on the blank
// frames list (tools/resgen/blank_frames.txt), the frames meant to show nothing.
//
// The same inputs and fonts give the same bytes on every run. Exit status 1 when anything failed,
// with every cause on stderr.

#include "tools/resgen/FontBaker.h"
#include "tools/resgen/FrameList.h"
#include "tools/resgen/FramePainter.h"
#include "tools/resgen/GlyphFace.h"
#include "tools/resgen/MovieBuilder.h"
#include "tools/resgen/OutputFolder.h"
#include "tools/resgen/ParticleBuilder.h"
#include "tools/resgen/SheetBuilder.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogoFace = "DejaVuSans.ttf";
constexpr int kLogoSize = 28;

// The regular files of a folder with one of the extensions, in name order.
std::vector<fs::path> filesIn(const fs::path& folder, std::initializer_list<const char*> extensions)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
            files.push_back(entry.path());
        }
    }
    if (error) {
        resgen::reportError("cannot list '" + folder.string() + "': " + error.message());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool knownFamilies(const std::vector<resgen::SheetSpec>& sheets, const fs::path& listFile)
{
    bool ok = true;
    for (const resgen::SheetSpec& sheet : sheets) {
        for (const resgen::FrameSpec& frame : sheet.frames) {
            if (!resgen::FramePainter::isKnownFamily(frame.family)) {
                resgen::reportError(listFile.string() + ": frame '" + frame.name + "' has the unknown family '" + frame.family + "'");
                ok = false;
            }
        }
    }
    return ok;
}

bool buildSheets(const fs::path& inputs, const resgen::FramePainter& painter, const resgen::OutputFolder& output)
{
    std::vector<resgen::SheetSpec> sheets;
    const fs::path listFile = inputs / "frames.txt";
    if (!resgen::readFrameList(listFile, resgen::SheetBuilder::kMaxAtlasSide, sheets) || !knownFamilies(sheets, listFile)) {
        return false;
    }
    const resgen::SheetBuilder builder(painter, output);
    bool ok = true;
    for (const resgen::SheetSpec& sheet : sheets) {
        ok = builder.build(sheet) && ok;
    }
    return ok;
}

bool buildImages(const fs::path& inputs, const resgen::FramePainter& painter, const resgen::OutputFolder& output)
{
    std::vector<resgen::SheetSpec> folders;
    const fs::path listFile = inputs / "images.txt";
    if (!resgen::readFrameList(listFile, resgen::SheetBuilder::kMaxAtlasSide, folders) || !knownFamilies(folders, listFile)) {
        return false;
    }
    bool ok = true;
    for (const resgen::SheetSpec& folder : folders) {
        for (const resgen::FrameSpec& image : folder.frames) {
            const std::string path = folder.path == "." ? image.name : folder.path + "/" + image.name;
            ok = output.writePng(path, painter.paint(image)) && ok;
        }
    }
    return ok;
}

bool buildFonts(const fs::path& inputs, const fs::path& fontFolder, const resgen::OutputFolder& output)
{
    std::vector<resgen::FontSpec> fonts;
    std::vector<std::pair<char32_t, char32_t>> ranges;
    if (!resgen::readFontList(inputs / "fonts.json", fonts, ranges)) {
        return false;
    }
    const resgen::FontBaker baker(fontFolder, output);
    bool ok = true;
    for (const resgen::FontSpec& font : fonts) {
        ok = baker.bake(font, ranges) && ok;
    }
    return ok;
}

// Hands every JSON source of the folder to the builder.
template <typename Builder> bool buildEach(const Builder& builder, const fs::path& folder)
{
    bool ok = true;
    for (const fs::path& source : filesIn(folder, { ".json" })) {
        ok = builder.build(source) && ok;
    }
    return ok;
}

// Copies the files of one input folder with the extensions to the same folder of the output.
bool copyFolder(const fs::path& inputs, const std::string& folder, std::initializer_list<const char*> extensions,
    const resgen::OutputFolder& output)
{
    bool ok = true;
    for (const fs::path& source : filesIn(inputs / folder, extensions)) {
        ok = output.copyFile(source, folder + "/" + source.filename().string()) && ok;
    }
    return ok;
}

// Every frame of `drawn` is on the list, and every name on the list is such a frame. `problem` says
// what is wrong with an unlisted frame and how to mend it; `kind` names the frames the list holds.
bool matchesList(const std::set<std::string>& drawn, const std::set<std::string>& listed, const fs::path& listFile,
    const std::string& problem, const std::string& kind)
{
    bool ok = true;
    for (const std::string& name : drawn) {
        if (listed.count(name) == 0) {
            resgen::reportError("frame '" + name + "' " + problem + " list it in '" + listFile.string() + "'");
            ok = false;
        }
    }
    for (const std::string& name : listed) {
        if (drawn.count(name) == 0) {
            resgen::reportError(listFile.string() + ": '" + name + "' is no " + kind);
            ok = false;
        }
    }
    return ok;
}

// Every frame painted in its family's plain look is on the plain list, and every name on it is such a frame.
bool onlyListedPlain(const resgen::FramePainter& painter, const std::set<std::string>& listed, const fs::path& listFile)
{
    return matchesList(painter.plainFrames(), listed, listFile,
        "is drawn by no painter: give it a painter in tools/resgen/FramePainter.cpp or, if its plain look is right,",
        "frame drawn plain (a painter takes it, or no such frame)");
}

// Every frame that paints next to nothing is on the blank list, and every name on it is such a frame.
bool onlyListedBlank(const resgen::FramePainter& painter, const std::set<std::string>& listed, const fs::path& listFile)
{
    return matchesList(painter.blankFrames(), listed, listFile,
        "paints next to nothing: give its painter a case for it in tools/resgen/painters/ or, if it is meant to show "
        "nothing,",
        "blank frame (it paints something, or no such frame)");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        resgen::reportError("usage: resgen <resources folder> <font folder> <output folder> <plain frames list> "
                            "<blank frames list>");
        return 1;
    }
    const fs::path inputs = argv[1];
    const fs::path fontFolder = argv[2];
    const resgen::OutputFolder output(argv[3]);
    const fs::path plainList = argv[4];
    std::set<std::string> listedPlain;
    const fs::path blankList = argv[5];
    std::set<std::string> listedBlank;
    if (!resgen::readNameList(plainList, listedPlain) || !resgen::readNameList(blankList, listedBlank)) {
        return 1;
    }

    resgen::GlyphFace logoFace;
    if (!logoFace.open(fontFolder / kLogoFace, kLogoSize)) {
        return 1;
    }
    const resgen::FramePainter painter(logoFace);
    bool ok = buildSheets(inputs, painter, output);
    ok = buildImages(inputs, painter, output) && ok;
    ok = buildFonts(inputs, fontFolder, output) && ok;
    ok = buildEach(resgen::ParticleBuilder(output), inputs / "particles") && ok;
    ok = copyFolder(inputs, "shaders", { ".vsh", ".fsh" }, output) && ok;
    ok = copyFolder(inputs, "languages", { ".json" }, output) && ok;
    ok = copyFolder(inputs, "misc", { ".json" }, output) && ok;
    ok = buildEach(resgen::MovieBuilder(painter, output), inputs / "movies") && ok;
    ok = copyFolder(inputs, "cutscenes", { ".srt" }, output) && ok;
    std::string texts;
    for (const auto& [name, text] : painter.textFrames()) {
        texts += name + " " + text + "\n";
    }
    ok = output.writeText("text_frames.txt", texts) && ok;
    ok = onlyListedPlain(painter, listedPlain, plainList) && ok;
    ok = onlyListedBlank(painter, listedBlank, blankList) && ok;
    return ok ? 0 : 1;
}
