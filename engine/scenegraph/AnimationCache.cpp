/*
 * Keeps one lazily created animation cache for the process and files animations into its name map,
 * which retains them.
 */
#include "engine/scenegraph/AnimationCache.h"

#include "engine/foundation/Log.h"

#include <new>

namespace engine {

namespace {

AnimationCache* s_sharedAnimationCache = nullptr;

} // namespace

AnimationCache* AnimationCache::getInstance()
{
    if (!s_sharedAnimationCache) {
        s_sharedAnimationCache = new (std::nothrow) AnimationCache();
        if (s_sharedAnimationCache) {
            // Init always returns true here; its result is not checked.
            s_sharedAnimationCache->init();
        }
    }
    return s_sharedAnimationCache;
}

void AnimationCache::destroyInstance()
{
    if (s_sharedAnimationCache) {
        AnimationCache* cache = s_sharedAnimationCache;
        // The global is cleared before the release, so it never points at a freed cache.
        s_sharedAnimationCache = nullptr;
        cache->release();
    }
}

AnimationCache::~AnimationCache() = default;

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    if (!animation) {
        logMessage("AnimationCache::addAnimation: null animation for '%s' ignored", name.c_str());
        return;
    }
    _animations.insert(name, animation);
}

} // namespace engine
