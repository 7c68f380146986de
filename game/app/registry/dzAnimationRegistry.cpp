/*
 * Describes frame animations by name and builds each one on demand. The static add methods fill
 * the singleton's definition map. getAnimation first asks the engine's animation cache, and only
 * on a miss builds from the definition's sprite frames, then caches the result under the same
 * name. Because the cache is looked up on every request, clearing it makes the next request
 * rebuild from the definitions, which stay until destroyInstance.
 */
#include "game/app/registry/dzAnimationRegistry.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/SpriteFrameCache.h"

#include <cstdio>
#include <utility>

namespace {

// Created lazily by getInstance and deleted by destroyInstance; every static add method goes
// through getInstance, so registering creates the registry.
dzAnimationRegistry* s_instance = nullptr;

} // namespace

dzAnimationRegistry* dzAnimationRegistry::getInstance()
{
    if (!s_instance) {
        s_instance = new dzAnimationRegistry();
    }
    return s_instance;
}

void dzAnimationRegistry::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// emplace leaves an existing entry untouched, so a later add of the same name neither changes
// hasAnimation nor what getAnimation builds.
void dzAnimationRegistry::add(const std::string& name, dzAnimationDefinition definition)
{
    // The first registration of a name wins.
    _definitions.emplace(name, std::move(definition));
}

void dzAnimationRegistry::addAnimation(const std::string& name, const char* pattern, int first, int last,
    float delay, int loops, bool appendEmptyFrame)
{
    dzAnimationDefinition definition;
    definition.delayPerFrame = delay;
    definition.loops = loops;
    definition.appendEmptyFrame = appendEmptyFrame;
    // With pattern "TVL_goo_%02d.png", first 1 and last 3, this yields TVL_goo_01.png,
    // TVL_goo_02.png and TVL_goo_03.png.
    for (int number = first; number <= last; ++number) {
        char frameName[256];
        // snprintf cuts a name longer than 255 characters to fit the buffer rather than
        // overflowing it.
        std::snprintf(frameName, sizeof frameName, pattern, number);
        definition.frameNames.emplace_back(frameName);
    }
    getInstance()->add(name, std::move(definition));
}

void dzAnimationRegistry::addAnimationWithFrames(const std::string& name, int loops, float delay,
    const std::vector<std::string>& frameNames, bool appendEmptyFrame)
{
    getInstance()->add(name, { frameNames, delay, loops, appendEmptyFrame });
}

void dzAnimationRegistry::addTwoFrameAnimation(
    const std::string& name, const std::string& firstFrame, float delay, const std::string& secondFrame)
{
    addAnimationWithFrames(name, 1, delay, { firstFrame, secondFrame }, false);
}

engine::Animation* dzAnimationRegistry::getAnimation(const std::string& name)
{
    engine::AnimationCache* animationCache = engine::AnimationCache::getInstance();
    // A hit returns the animation built earlier, even if the definition was changed since; a fresh
    // build happens only after the cache is cleared.
    if (engine::Animation* cached = animationCache->getAnimation(name)) {
        return cached;
    }
    auto found = _definitions.find(name);
    if (found == _definitions.end()) {
        engine::logMessage("dzAnimationRegistry: no animation is registered as '%s'", name.c_str());
        return nullptr;
    }
    const dzAnimationDefinition& definition = found->second;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::Animation* animation = engine::Animation::create();
    auto addFrame = [&](const std::string& frameName) {
        engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName);
        if (!frame) {
            engine::logMessage(
                "dzAnimationRegistry: animation '%s' skips frame '%s', which no loaded sheet has",
                name.c_str(), frameName.c_str());
            return;
        }
        animation->addSpriteFrame(frame);
    };
    for (const std::string& frameName : definition.frameNames) {
        addFrame(frameName);
    }
    // The empty frame is looked up like any other frame, so when no loaded sheet has it, it is
    // just logged and left out.
    if (definition.appendEmptyFrame) {
        addFrame(kEmptyFrameName);
    }
    // The empty frame counts here, so a definition whose only frame found is the empty one is
    // still built; the log's count excludes that frame.
    if (animation->getFrames().empty()) {
        engine::logMessage("dzAnimationRegistry: animation '%s' has none of its %zu frames; nothing is built",
            name.c_str(), definition.frameNames.size());
        return nullptr;
    }
    animation->setDelayPerUnit(definition.delayPerFrame);
    animation->setLoops(static_cast<unsigned int>(definition.loops));
    // Cached under the registered name, which is the key checked at the top of the next call.
    animationCache->addAnimation(animation, name);
    return animation;
}
