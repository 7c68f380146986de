/*
 * Keeps one Texture2D per key in _textures, each with one reference owned by the cache, built
 * either at once on the main thread or through two queues. addImageAsync pushes an AsyncStruct
 * under _asyncStructQueueMutex and wakes loadImage, which decodes on the loader thread and pushes
 * an ImageInfo under _imageInfoMutex. While _asyncRefCount is above zero a scheduler callback pops
 * one ImageInfo per tick on the main thread, uploads and caches its texture and calls the caller
 * back. loadImage never touches _textures or _asyncRefCount.
 */
#include "engine/rendering/TextureCache.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/Image.h"
#include "engine/rendering/Texture2D.h"

#include <cstdio>

namespace engine {

namespace {

// The scheduler key that, together with `this`, names the per-tick delivery both when it is
// scheduled and when it is unscheduled.
const char* const ASYNC_DELIVERY_KEY = "TextureCache::addImageAsyncCallBack";

} // namespace

TextureCache::TextureCache() = default;

TextureCache::~TextureCache()
{
    // Joining the loader first means no ImageInfo can be pushed after the pending images below are
    // released.
    waitForQuit();
    Director* director = Director::existingInstance();
    // Delivery stays scheduled only while requests are outstanding, so it is unscheduled only
    // then, and only while a director still exists.
    if (_asyncRefCount > 0 && director) {
        director->getScheduler()->unschedule(ASYNC_DELIVERY_KEY, this);
    }
    // Each entry holds the one reference the cache took, so one release per entry.
    for (auto& entry : _textures) {
        entry.second->release();
    }
    // Decoded but undelivered images are released without calling their callbacks.
    for (auto& info : _imageInfoQueue) {
        if (info->image) {
            info->image->release();
        }
    }
}

std::string TextureCache::getDescription() const
{
    char text[64];
    std::snprintf(
        text, sizeof(text), "<TextureCache | Number of textures = %d>", static_cast<int>(_textures.size()));
    return text;
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    // Resolving first lets different spellings of the same file share one entry keyed by its full
    // path.
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        logMessage("TextureCache: image '%s' not found", path.c_str());
        return nullptr;
    }
    auto it = _textures.find(fullPath);
    if (it != _textures.end()) {
        return it->second;
    }

    auto* image = new Image();
    if (!image->initWithImageFile(fullPath)) {
        logMessage("TextureCache: cannot decode '%s'", fullPath.c_str());
        image->release();
        return nullptr;
    }
    auto* texture = new Texture2D();
    const bool made = texture->initWithImage(image);
    // The image is needed only for the upload, so it is released whether or not the texture was
    // made.
    image->release();
    if (!made) {
        logMessage("TextureCache: cannot make a texture of '%s'", fullPath.c_str());
        texture->release();
        return nullptr;
    }
    // The construction reference becomes the cache's.
    _textures.emplace(fullPath, texture);
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key)
{
    // The lookup comes before the null check, so a null image still returns a texture already
    // cached under the key.
    auto it = _textures.find(key);
    if (it != _textures.end()) {
        return it->second;
    }
    if (!image) {
        logMessage("TextureCache: no image for the key '%s'", key.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        logMessage("TextureCache: cannot make a texture for the key '%s'", key.c_str());
        texture->release();
        return nullptr;
    }
    _textures.emplace(key, texture);
    // The cache keeps the construction reference; retain plus autorelease adds one more that the
    // pending autorelease later drops.
    texture->retain();
    texture->autorelease();
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, const AsyncCallback& callback)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    // The cached case and the missing-file case call back synchronously, before addImageAsync
    // returns.
    auto it = _textures.find(fullPath);
    if (it != _textures.end()) {
        if (callback) {
            callback(it->second);
        }
        return;
    }
    if (fullPath.empty()) {
        logMessage("TextureCache: image '%s' not found", path.c_str());
        if (callback) {
            callback(nullptr);
        }
        return;
    }

    // The thread starts lazily; _needQuit is cleared under the queue mutex so a thread restarted
    // after waitForQuit does not exit at once.
    if (!_loadingThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(_asyncStructQueueMutex);
            _needQuit = false;
        }
        _loadingThread = std::thread(&TextureCache::loadImage, this);
    }
    // _asyncRefCount counts undelivered requests; delivery is scheduled when it rises from 0. For
    // three requests it is scheduled once and unscheduled after the third delivery.
    if (_asyncRefCount == 0) {
        Director::getInstance()->getScheduler()->schedule(
            [this](float dt) { addImageAsyncCallBack(dt); }, this, 0.0f, false, ASYNC_DELIVERY_KEY);
    }
    ++_asyncRefCount;

    auto request = std::make_unique<AsyncStruct>();
    request->filename = fullPath;
    request->callback = callback;
    {
        std::lock_guard<std::mutex> lock(_asyncStructQueueMutex);
        _asyncStructQueue.push_back(std::move(request));
    }
    _sleepCondition.notify_one();
}

void TextureCache::loadImage()
{
    for (;;) {
        std::unique_ptr<AsyncStruct> request;
        {
            std::unique_lock<std::mutex> lock(_asyncStructQueueMutex);
            // The predicate covers spurious wakeups as well as quitting.
            _sleepCondition.wait(lock, [this] { return _needQuit || !_asyncStructQueue.empty(); });
            // Returning only on an empty queue means a set _needQuit still lets every queued
            // request be decoded first.
            if (_asyncStructQueue.empty()) {
                return;
            }
            request = std::move(_asyncStructQueue.front());
            _asyncStructQueue.pop_front();
        }

        // An earlier request of the same file still waiting for delivery carries
        // the image; the main thread then hands out the cached texture.
        bool pendingEarlier = false;
        {
            std::lock_guard<std::mutex> lock(_imageInfoMutex);
            for (const auto& info : _imageInfoQueue) {
                // Only entries carrying an image count, so an earlier failed decode does not stop
                // this one from trying again.
                if (info->image && info->asyncStruct->filename == request->filename) {
                    pendingEarlier = true;
                    break;
                }
            }
        }
        // An info with no image and failed unset tells delivery to take the texture the earlier
        // request put in the map.
        auto info = std::make_unique<ImageInfo>();
        if (!pendingEarlier) {
            auto* image = new Image();
            if (image->initWithImageFileThreadSafe(request->filename)) {
                info->image = image;
            } else {
                image->release();
                info->failed = true;
            }
        }
        info->asyncStruct = std::move(request);
        std::lock_guard<std::mutex> lock(_imageInfoMutex);
        _imageInfoQueue.push_back(std::move(info));
    }
}

// One ImageInfo per call, so N loaded requests take N ticks to deliver.
void TextureCache::addImageAsyncCallBack(float /*dt*/)
{
    std::unique_ptr<ImageInfo> info;
    {
        std::lock_guard<std::mutex> lock(_imageInfoMutex);
        if (_imageInfoQueue.empty()) {
            return;
        }
        info = std::move(_imageInfoQueue.front());
        _imageInfoQueue.pop_front();
    }

    const std::string& filename = info->asyncStruct->filename;
    Texture2D* texture = nullptr;
    // The map is checked first, so duplicates and files loaded synchronously in the meantime reuse
    // the cached texture and any decoded image is discarded.
    auto it = _textures.find(filename);
    if (it != _textures.end()) {
        texture = it->second;
    } else if (info->image) {
        auto* made = new Texture2D();
        if (made->initWithImage(info->image)) {
            _textures.emplace(filename, made);
            made->retain();
            made->autorelease();
            texture = made;
        } else {
            logMessage("TextureCache: cannot make a texture of '%s'", filename.c_str());
            made->release();
        }
    } else if (info->failed) {
        logMessage("TextureCache: cannot decode '%s'", filename.c_str());
    }
    if (info->image) {
        info->image->release();
        info->image = nullptr;
    }
    // texture is still null here when decoding or uploading failed.
    if (info->asyncStruct->callback) {
        info->asyncStruct->callback(texture);
    }

    // Decrementing after the callback means a callback that calls addImageAsync sees a nonzero
    // count and does not schedule delivery a second time.
    --_asyncRefCount;
    if (_asyncRefCount == 0) {
        Director::getInstance()->getScheduler()->unschedule(ASYNC_DELIVERY_KEY, this);
    }
}

void TextureCache::unbindImageAsync(const std::string& filename)
{
    // Only requests already decoded into _imageInfoQueue are reached, and only the first match;
    // requests still waiting in _asyncStructQueue keep their callbacks.
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
    std::lock_guard<std::mutex> lock(_imageInfoMutex);
    for (auto& info : _imageInfoQueue) {
        if (info->asyncStruct->filename == fullPath) {
            info->asyncStruct->callback = nullptr;
            break;
        }
    }
}

void TextureCache::unbindAllImageAsync()
{
    std::lock_guard<std::mutex> lock(_imageInfoMutex);
    for (auto& info : _imageInfoQueue) {
        info->asyncStruct->callback = nullptr;
    }
}

TextureCache::TextureMap::const_iterator TextureCache::findTexture(const std::string& key) const
{
    auto it = _textures.find(key);
    if (it == _textures.end()) {
        // The full-path fallback lets a caller use the same relative name it gave addImage.
        it = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    }
    return it;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto it = findTexture(key);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    if (!texture) {
        return;
    }
    // A linear scan that stops at the first entry holding the texture.
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            _textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    auto it = findTexture(key);
    if (it != _textures.end()) {
        Texture2D* texture = it->second;
        _textures.erase(it);
        texture->release();
    }
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = _textures.begin(); it != _textures.end();) {
        Texture2D* texture = it->second;
        // A count of 1 is the cache's own reference; a texture also retained by, say, one sprite
        // has 2 and stays.
        if (texture->getReferenceCount() == 1) {
            it = _textures.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    for (auto& entry : _textures) {
        entry.second->release();
    }
    _textures.clear();
}

std::string TextureCache::getCachedTextureInfo() const
{
    std::string result;
    unsigned long totalBytes = 0;
    char line[4096];
    for (const auto& entry : _textures) {
        const Texture2D* texture = entry.second;
        const long bpp = texture->getBitsPerPixelForFormat();
        // Width times height times bits per pixel over 8: a 256 x 256 texture at 32 bpp gives
        // 262144 bytes, printed as 256 KB.
        const unsigned long bytes = static_cast<unsigned long>(texture->getPixelsWide())
            * static_cast<unsigned long>(texture->getPixelsHigh()) * static_cast<unsigned long>(bpp) / 8;
        totalBytes += bytes;
        std::snprintf(line, sizeof(line), "\"%s\" rc=%lu id=%lu %lu x %lu @ %ld bpp => %lu KB\n",
            entry.first.c_str(), static_cast<unsigned long>(texture->getReferenceCount()),
            static_cast<unsigned long>(texture->getName()),
            static_cast<unsigned long>(texture->getPixelsWide()),
            static_cast<unsigned long>(texture->getPixelsHigh()), bpp, bytes / 1024);
        result += line;
    }
    std::snprintf(line, sizeof(line), "TextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)\n",
        static_cast<long>(_textures.size()), totalBytes / 1024,
        static_cast<double>(totalBytes) / (1024.0 * 1024.0));
    result += line;
    return result;
}

// One notify is enough since at most one loader thread waits; when none runs this only sets the
// flag.
void TextureCache::waitForQuit()
{
    {
        std::lock_guard<std::mutex> lock(_asyncStructQueueMutex);
        _needQuit = true;
    }
    _sleepCondition.notify_one();
    if (_loadingThread.joinable()) {
        _loadingThread.join();
    }
}

} // namespace engine
