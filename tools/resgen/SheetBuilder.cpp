#include "tools/resgen/SheetBuilder.h"

#include "tools/resgen/PlistWriter.h"
#include "tools/resgen/ShelfPacker.h"

#include <algorithm>
#include <numeric>

namespace resgen {

namespace {

constexpr int kBorder = 1;

std::string sizeText(int width, int height)
{
    return "{" + std::to_string(width) + "," + std::to_string(height) + "}";
}

std::string rectText(int x, int y, int width, int height)
{
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "}," + sizeText(width, height) + "}";
}

} // namespace

bool SheetBuilder::build(const SheetSpec& sheet) const
{
    std::vector<PackItem> items;
    items.reserve(sheet.frames.size());
    for (const FrameSpec& frame : sheet.frames) {
        items.push_back({ frame.width + 2 * kBorder, frame.height + 2 * kBorder, 0, 0 });
    }
    int atlasWidth = 0;
    int atlasHeight = 0;
    if (sheet.frames.empty() || !ShelfPacker(kMaxAtlasSide).pack(items, atlasWidth, atlasHeight)) {
        reportError("sheet '" + sheet.path + "': its " + std::to_string(sheet.frames.size()) + " frames do not fit a "
            + std::to_string(kMaxAtlasSide) + " x " + std::to_string(kMaxAtlasSide) + " atlas");
        return false;
    }

    Canvas atlas(atlasWidth, atlasHeight);
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        const FrameSpec& frame = sheet.frames[i];
        atlas.copyFrom(_painter.paint(frame), items[i].x + kBorder, items[i].y + kBorder);
        atlas.extrude(items[i].x + kBorder, items[i].y + kBorder, frame.width, frame.height, kBorder);
    }

    const std::string textureName = sheet.path.substr(sheet.path.find_last_of('/') + 1) + ".png";
    std::vector<std::size_t> byName(sheet.frames.size());
    std::iota(byName.begin(), byName.end(), std::size_t { 0 });
    std::sort(byName.begin(), byName.end(), [&](std::size_t a, std::size_t b) { return sheet.frames[a].name < sheet.frames[b].name; });

    PlistWriter plist;
    plist.beginDict();
    plist.key("frames");
    plist.beginDict();
    for (std::size_t i : byName) {
        const FrameSpec& frame = sheet.frames[i];
        plist.key(frame.name);
        plist.beginDict();
        plist.key("frame");
        plist.string(rectText(items[i].x + kBorder, items[i].y + kBorder, frame.width, frame.height));
        plist.key("offset");
        plist.string("{0,0}");
        plist.key("rotated");
        plist.boolean(false);
        plist.key("sourceColorRect");
        plist.string(rectText(0, 0, frame.width, frame.height));
        plist.key("sourceSize");
        plist.string(sizeText(frame.width, frame.height));
        plist.endDict();
    }
    plist.endDict();
    plist.key("metadata");
    plist.beginDict();
    plist.key("format");
    plist.integer(2);
    plist.key("realTextureFileName");
    plist.string(textureName);
    plist.key("size");
    plist.string(sizeText(atlasWidth, atlasHeight));
    plist.key("textureFileName");
    plist.string(textureName);
    plist.endDict();
    plist.endDict();

    return _output.writePng(sheet.path + ".png", atlas) && _output.writeText(sheet.path + ".plist", plist.finish());
}

} // namespace resgen
