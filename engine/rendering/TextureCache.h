#pragma once

#include "engine/foundation/Ref.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace engine {

class Image;
class Texture2D;

// One Texture2D per image, shared by everyone who names it. File images are
// keyed by their full path; images made in memory by a key of the caller's
// choosing. Each cached texture is retained once by the cache. Owned by the
// director. Everything runs on the main thread except the loader thread, which
// starts on the first addImageAsync, only decodes images and never touches the
// texture map.
class TextureCache : public Ref {
public:
    using AsyncCallback = std::function<void(Texture2D*)>;

    TextureCache();
    // Stops the loader thread if it still runs and releases every texture.
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    virtual std::string getDescription() const;

    // The texture of the file, loaded and cached on first request. Null (and
    // nothing cached) when the file is missing, cannot be decoded or cannot be
    // uploaded; a later call tries again.
    Texture2D* addImage(const std::string& path);
    // The texture under the key (used as given); otherwise a new texture made
    // from the image and cached under the key. Null, and nothing cached, for a
    // null image or an image that cannot be uploaded.
    Texture2D* addImage(Image* image, const std::string& key);

    // Loads the file on the loader thread and calls back on the main thread, one
    // delivery per frame, with the texture or with null when it cannot be made.
    virtual void addImageAsync(const std::string& path, const AsyncCallback& callback);
    // Drops the callback of the loaded-but-undelivered requests for the file (or
    // of all of them); the textures are still made and cached.
    virtual void unbindImageAsync(const std::string& filename);
    virtual void unbindAllImageAsync();

    // The texture under the key as given, else under its full path; null when
    // neither exists.
    Texture2D* getTextureForKey(const std::string& key) const;

    // Releases and forgets the first entry holding the texture.
    void removeTexture(Texture2D* texture);
    // Releases and forgets the entry under the key, else under its full path.
    void removeTextureForKey(const std::string& key);
    // Releases and forgets every texture that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    // One line per texture with its memory use, then a total.
    std::string getCachedTextureInfo() const;

    // Ends the loader thread (when it runs) and waits for it.
    void waitForQuit();

    size_t getTextureCount() const { return _textures.size(); }

private:
    struct AsyncStruct {
        std::string filename;
        AsyncCallback callback;
    };
    struct ImageInfo {
        std::unique_ptr<AsyncStruct> asyncStruct;
        // Null when the file could not be decoded or an earlier request of the
        // same file carries the image.
        Image* image = nullptr;
        bool failed = false;
    };

    using TextureMap = std::unordered_map<std::string, Texture2D*>;

    void loadImage();
    void addImageAsyncCallBack(float dt);
    // The entry under `key` as given, else under its full path; end() when neither.
    TextureMap::const_iterator findTexture(const std::string& key) const;

    std::thread _loadingThread;
    std::deque<std::unique_ptr<AsyncStruct>> _asyncStructQueue;
    std::deque<std::unique_ptr<ImageInfo>> _imageInfoQueue;
    std::mutex _asyncStructQueueMutex;
    std::mutex _imageInfoMutex;
    std::condition_variable _sleepCondition;
    bool _needQuit = false;
    int _asyncRefCount = 0;
    TextureMap _textures;
};

} // namespace engine
