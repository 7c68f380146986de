#pragma once

#include "engine/foundation/Map.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vector.h"
#include "engine/scenegraph/SpriteFrame.h"

#include <set>
#include <string>

namespace engine {

class Texture2D;

// The process-wide table of sprite frames by name, filled from sprite-sheet
// property lists (formats 0 to 3).
//
// The cache retains every frame it holds. Frames loaded with keepResident are
// retained a second time by the resident list, which lets go of them only when
// the cache is destroyed, so removeUnusedSpriteFrames never drops them. A sheet
// is loaded once: its name (as passed) is remembered until a removal forgets it.
// Main thread only.
class SpriteFrameCache : public Ref {
public:
    // Created on first use.
    static SpriteFrameCache* getInstance();
    // Releases the instance; the next getInstance() makes a new, empty cache.
    static void destroyInstance();

    ~SpriteFrameCache() override;

    bool init();

    // Loads the sheet's frames with its texture: metadata "textureFileName"
    // beside the plist, else the plist's name with ".png". Nothing happens when
    // the sheet was loaded already; a sheet that cannot be read, breaks the
    // format or whose texture cannot be loaded is logged, adds nothing and is
    // not remembered.
    void addSpriteFramesWithFile(const std::string& plist, bool keepResident = false);
    // Adds every frame of the sheet dictionary not cached yet, over the texture.
    void addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture, bool keepResident = false);

    // The frame under the name, else under the name's alias; null otherwise.
    // The caller gets no reference.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    // Forgets the frames named in the sheet, and the sheet itself.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Forgets the cached frames named in the dictionary's "frames". The resident
    // list and the aliases are left as they are.
    void removeSpriteFramesFromDictionary(ValueMap& dictionary);
    // Forgets every frame held by the cache alone; when any went, every sheet
    // may be loaded again.
    void removeUnusedSpriteFrames();

protected:
    SpriteFrameCache() = default;

private:
    // The sheet's frame map and format; false (logged) for a sheet that breaks
    // the format.
    static bool readSheet(const ValueMap& dictionary, const std::string& source, const ValueMap** frames,
        int* format);
    SpriteFrame* createFrame(const std::string& name, const ValueMap& frame, int format, Texture2D* texture);

    Map<std::string, SpriteFrame*> _spriteFrames;
    Vector<SpriteFrame*> _residentFrames;
    ValueMap _spriteFramesAliases;
    std::set<std::string> _loadedFileNames;
};

} // namespace engine
