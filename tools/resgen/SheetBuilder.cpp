#include "tools/resgen/SheetBuilder.h"

#include "tools/resgen/PlistWriter.h"
#include "tools/resgen/ShelfPacker.h"

#include <algorithm>
#include <numeric>
#include <utility>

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

// Window-sized layers (scenery drawn over the whole window) are often see-through
// but for a band: the sheet keeps only the box of their visible pixels, so a
// frame does not fill the window with transparent pixels. Smaller frames stay
// whole.
constexpr int kTrimMinWidth = 300;
constexpr int kTrimMinHeight = 200;

// The part of a painted frame that goes into the atlas, in the frame's pixels
// from the top-left.
struct Trim {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Grows [low, high) by one pixel on each side within [0, size), then by one
// more where needed so that size - (high - low) is even: the trimmed box then
// sits on whole pixels of the frame around its centre.
void growSpan(int& low, int& high, int size)
{
    low = std::max(0, low - 1);
    high = std::min(size, high + 1);
    if ((size - (high - low)) % 2 != 0) {
        if (low > 0) {
            --low;
        } else {
            ++high;
        }
    }
}

Trim trimOf(const Canvas& picture)
{
    const int w = picture.width();
    const int h = picture.height();
    Trim whole { 0, 0, w, h };
    if (w < kTrimMinWidth || h < kTrimMinHeight) {
        return whole;
    }
    int left = w;
    int right = 0;
    int top = h;
    int bottom = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (picture.pixel(x, y).a != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    if (left >= right) {
        return whole;
    }
    growSpan(left, right, w);
    growSpan(top, bottom, h);
    return { left, top, right - left, bottom - top };
}

Canvas cropped(const Canvas& picture, const Trim& trim)
{
    Canvas part(trim.width, trim.height);
    for (int y = 0; y < trim.height; ++y) {
        for (int x = 0; x < trim.width; ++x) {
            part.setPixel(x, y, picture.pixel(trim.x + x, trim.y + y));
        }
    }
    return part;
}

std::string pointText(int x, int y)
{
    return "{" + std::to_string(x) + "," + std::to_string(y) + "}";
}

} // namespace

bool SheetBuilder::build(const SheetSpec& sheet) const
{
    std::vector<Canvas> pictures;
    std::vector<Trim> trims;
    std::vector<PackItem> items;
    pictures.reserve(sheet.frames.size());
    trims.reserve(sheet.frames.size());
    items.reserve(sheet.frames.size());
    for (const FrameSpec& frame : sheet.frames) {
        Canvas picture = _painter.paint(frame);
        const Trim trim = trimOf(picture);
        if (trim.width != picture.width() || trim.height != picture.height()) {
            picture = cropped(picture, trim);
        }
        pictures.push_back(std::move(picture));
        trims.push_back(trim);
        items.push_back({ trim.width + 2 * kBorder, trim.height + 2 * kBorder, 0, 0 });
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
        atlas.copyFrom(pictures[i], items[i].x + kBorder, items[i].y + kBorder);
        atlas.extrude(items[i].x + kBorder, items[i].y + kBorder, trims[i].width, trims[i].height, kBorder);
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
        const Trim& trim = trims[i];
        plist.key(frame.name);
        plist.beginDict();
        plist.key("frame");
        plist.string(rectText(items[i].x + kBorder, items[i].y + kBorder, trim.width, trim.height));
        // From the frame's centre to the box's centre, y up.
        plist.key("offset");
        plist.string(pointText((2 * trim.x + trim.width - frame.width) / 2,
            (frame.height - 2 * trim.y - trim.height) / 2));
        plist.key("rotated");
        plist.boolean(false);
        plist.key("sourceColorRect");
        plist.string(rectText(trim.x, trim.y, trim.width, trim.height));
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
