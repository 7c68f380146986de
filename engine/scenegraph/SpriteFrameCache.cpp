/*
 * Keeps a process-wide table of sprite frames by name, filled from property-list sprite sheets.
 * readSheet checks the sheet's layout and format. createFrame turns one entry into a frame
 * according to that format, and for format 3 also records aliases. addSpriteFramesWithFile
 * resolves the texture and remembers the sheet's name. The removal methods erase frames by name,
 * and may clear that record so sheets can be loaded again.
 */
#include "engine/scenegraph/SpriteFrameCache.h"

#include "engine/director/Director.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/math/GeometryStrings.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/TextureCache.h"

#include <cmath>
#include <new>
#include <vector>

namespace engine {

namespace {

// Null until getInstance() first runs, and again after destroyInstance().
SpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

const Value& member(const ValueMap& map, const char* key)
{
    // A missing key yields this shared empty value, so callers can call asInt(), asString() or
    // asValueMap() without checking for the key first.
    static const Value none;
    auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

// A texture name taken from a sheet stays inside the sheet's folder.
bool isContainedName(const std::string& name)
{
    // Rejects an empty name, an absolute name and any backslash.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) {
        return false;
    }
    // Splits the name at '/' and rejects any segment that is exactly "..". For example,
    // "gfx/../x.png" is refused, while "a..b.png" is accepted because its segment is not "..". The
    // bound start <= size also checks a trailing empty segment, which never matches.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    // When the allocation fails, null is returned and the next call tries again.
    if (!s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache = new (std::nothrow) SpriteFrameCache();
        if (s_sharedSpriteFrameCache) {
            s_sharedSpriteFrameCache->init();
        }
    }
    return s_sharedSpriteFrameCache;
}

void SpriteFrameCache::destroyInstance()
{
    if (s_sharedSpriteFrameCache) {
        SpriteFrameCache* cache = s_sharedSpriteFrameCache;
        // The pointer is cleared before release, so a getInstance() made during the teardown
        // creates a new cache instead of returning the dying one.
        s_sharedSpriteFrameCache = nullptr;
        cache->release();
    }
}

SpriteFrameCache::~SpriteFrameCache() = default;

bool SpriteFrameCache::init()
{
    _spriteFramesAliases.reserve(20);
    _loadedFileNames.clear();
    return true;
}

// frames ends up pointing into dictionary, so it is only valid while that map lives. A missing
// "metadata" means format 0. Metadata that exists but is not a map fails the sheet.
bool SpriteFrameCache::readSheet(
    const ValueMap& dictionary, const std::string& source, const ValueMap** frames, int* format)
{
    const Value& framesValue = member(dictionary, "frames");
    if (framesValue.getType() != Value::Type::MAP) {
        logMessage("SpriteFrameCache: sheet '%s' has no \"frames\" dictionary", source.c_str());
        return false;
    }
    *format = 0;
    const Value& metadata = member(dictionary, "metadata");
    if (metadata.getType() == Value::Type::MAP) {
        *format = member(metadata.asValueMap(), "format").asInt();
    } else if (metadata.getType() != Value::Type::NONE) {
        logMessage("SpriteFrameCache: sheet '%s' has a \"metadata\" that is not a dictionary", source.c_str());
        return false;
    }
    if (*format < 0 || *format > 3) {
        logMessage("SpriteFrameCache: sheet '%s' has the unknown format %d", source.c_str(), *format);
        return false;
    }
    *frames = &framesValue.asValueMap();
    return true;
}

SpriteFrame* SpriteFrameCache::createFrame(
    const std::string& name, const ValueMap& frame, int format, Texture2D* texture)
{
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    // Format 0 reads plain numbers; the original size is read as an integer and made non-negative.
    // Formats 1 and 2 parse geometry strings, and only format 2 reads "rotated". readSheet admits
    // only formats 0 to 3, so the default case handles format 3.
    switch (format) {
    case 0:
        rect = Rect(member(frame, "x").asFloat(), member(frame, "y").asFloat(), member(frame, "width").asFloat(),
            member(frame, "height").asFloat());
        offset = Vec2(member(frame, "offsetX").asFloat(), member(frame, "offsetY").asFloat());
        originalSize = Size(std::fabs(static_cast<float>(member(frame, "originalWidth").asInt())),
            std::fabs(static_cast<float>(member(frame, "originalHeight").asInt())));
        break;
    case 1:
    case 2:
        rect = RectFromString(member(frame, "frame").asString());
        rotated = format == 2 && member(frame, "rotated").asBool();
        offset = PointFromString(member(frame, "offset").asString());
        originalSize = SizeFromString(member(frame, "sourceSize").asString());
        break;
    default: {
        const Size spriteSize = SizeFromString(member(frame, "spriteSize").asString());
        const Rect textureRect = RectFromString(member(frame, "textureRect").asString());
        // In format 3 the position comes from "textureRect" and the size from "spriteSize".
        rect = Rect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
        offset = PointFromString(member(frame, "spriteOffset").asString());
        originalSize = SizeFromString(member(frame, "spriteSourceSize").asString());
        rotated = member(frame, "textureRotated").asBool();
        const Value& aliases = member(frame, "aliases");
        if (aliases.getType() == Value::Type::VECTOR) {
            for (const Value& alias : aliases.asValueVector()) {
                const std::string aliasName = alias.asString();
                if (!aliasName.empty()) {
                    // Each alias points to this frame's name, and a later frame with the same
                    // alias overwrites it. Aliases are recorded only for frames that reach
                    // createFrame.
                    _spriteFramesAliases[aliasName] = Value(name);
                }
            }
        }
        break;
    }
    }
    return SpriteFrame::createWithTexture(texture, rect, rotated, offset, originalSize);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture, bool keepResident)
{
    const ValueMap* frames = nullptr;
    int format = 0;
    if (!readSheet(dictionary, "(dictionary)", &frames, &format)) {
        return;
    }
    for (const auto& [name, frameValue] : *frames) {
        // A name already cached keeps its existing frame, so the first sheet to load a name wins.
        if (_spriteFrames.contains(name)) {
            continue;
        }
        if (frameValue.getType() != Value::Type::MAP) {
            logMessage("SpriteFrameCache: frame '%s' is not a dictionary; skipped", name.c_str());
            continue;
        }
        SpriteFrame* frame = createFrame(name, frameValue.asValueMap(), format, texture);
        if (!frame) {
            continue;
        }
        // The resident list retains the frame a second time, which keeps its reference count above
        // 1 for removeUnusedSpriteFrames.
        if (keepResident) {
            _residentFrames.pushBack(frame);
        }
        _spriteFrames.insert(name, frame);
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, bool keepResident)
{
    // Sheets are remembered by the string as passed, so a relative name and its full path count as
    // different sheets.
    if (_loadedFileNames.count(plist) != 0) {
        return;
    }
    FileUtils* fileUtils = FileUtils::getInstance();
    const std::string fullPath = fileUtils->fullPathForFilename(plist);
    ValueMap dictionary = fileUtils->getValueMapFromFile(fullPath);
    const ValueMap* frames = nullptr;
    int format = 0;
    if (!readSheet(dictionary, plist, &frames, &format)) {
        return;
    }

    std::string texturePath;
    const Value& metadata = member(dictionary, "metadata");
    const std::string textureFileName
        = metadata.getType() == Value::Type::MAP ? member(metadata.asValueMap(), "textureFileName").asString() : "";
    if (!textureFileName.empty()) {
        if (!isContainedName(textureFileName)) {
            logMessage("SpriteFrameCache: sheet '%s' names the texture '%s' outside its folder; not loaded",
                plist.c_str(), textureFileName.c_str());
            return;
        }
        texturePath = fileUtils->fullPathFromRelativeFile(textureFileName, plist);
    } else {
        // A dot counts as an extension only after the last slash. So "ui/icons.plist" gives
        // "ui/icons.png", while "ui.v2/icons" gives "ui.v2/icons.png".
        const std::size_t dot = plist.find_last_of('.');
        const std::size_t slash = plist.find_last_of('/');
        const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        texturePath = (hasExtension ? plist.substr(0, dot) : plist) + ".png";
    }

    TextureCache* textureCache = Director::getInstance()->getTextureCache();
    Texture2D* texture = textureCache ? textureCache->addImage(texturePath) : nullptr;
    if (!texture) {
        logMessage("SpriteFrameCache: cannot load sheet '%s': texture '%s' is missing or unreadable",
            plist.c_str(), texturePath.c_str());
        return;
    }
    addSpriteFramesWithDictionary(dictionary, texture, keepResident);
    // The name is recorded only after a successful load, so a sheet that failed can be tried
    // again.
    _loadedFileNames.insert(plist);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    if (SpriteFrame* frame = _spriteFrames.at(name)) {
        return frame;
    }
    // An alias is resolved once: its target is looked up only among frame names, not through
    // aliases again.
    auto alias = _spriteFramesAliases.find(name);
    if (alias != _spriteFramesAliases.end()) {
        const std::string target = alias->second.asString();
        if (!target.empty()) {
            return _spriteFrames.at(target);
        }
    }
    return nullptr;
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    std::vector<std::string> unused;
    for (const auto& [name, frame] : _spriteFrames) {
        // A count of 1 means only this map holds the frame.
        if (frame->getReferenceCount() == 1) {
            unused.push_back(name);
        }
    }
    // Names are collected first and erased afterwards, so the map is not changed while it is being
    // iterated.
    for (const std::string& name : unused) {
        _spriteFrames.erase(name);
    }
    if (!unused.empty()) {
        // Frames are not tracked by sheet, so every sheet name is forgotten once any frame goes.
        _loadedFileNames.clear();
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    FileUtils* fileUtils = FileUtils::getInstance();
    // The sheet is read again only to learn its frame names. A file that cannot be read or holds
    // nothing gives an empty map, which is logged.
    ValueMap dictionary = fileUtils->getValueMapFromFile(fileUtils->fullPathForFilename(plist));
    if (dictionary.empty()) {
        logMessage("SpriteFrameCache: cannot read sheet '%s' to remove its frames", plist.c_str());
        return;
    }
    removeSpriteFramesFromDictionary(dictionary);
    _loadedFileNames.erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(ValueMap& dictionary)
{
    const Value& frames = member(dictionary, "frames");
    if (frames.getType() != Value::Type::MAP) {
        logMessage("SpriteFrameCache: a sheet without a \"frames\" dictionary removes nothing");
        return;
    }
    for (const auto& entry : frames.asValueMap()) {
        // Erases by name alone, so a frame with that name is removed even if it was loaded from a
        // different sheet.
        _spriteFrames.erase(entry.first);
    }
}

} // namespace engine
