#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Animation;
}

// How to build one named animation from sprite frames.
struct dzAnimationDefinition {
    // Sprite-frame names in play order.
    std::vector<std::string> frameNames;
    // Seconds per frame.
    float delayPerFrame = 0.1f;
    int32_t loops = 1;
    // Ends the animation on kEmptyFrameName.
    bool appendEmptyFrame = false;
};

// The game's frame animations by name. Start-up registers a definition for
// every name; an animation is built from the sprite-frame cache the first time
// it is asked for and kept in the engine's animation cache, which answers later
// requests. When that cache is destroyed, the next request builds afresh: the
// registry looks the cache up on every call and keeps no pointer to it.
//
// Main thread only.
class dzAnimationRegistry {
public:
    static constexpr const char* kEmptyFrameName = "TVL_emptyPixel.png";

    // Created on first use.
    static dzAnimationRegistry* getInstance();
    // Forgets every definition; the next getInstance() starts empty. Built
    // animations stay in the animation cache.
    static void destroyInstance();

    // Registers `name` with the frames `pattern` (printf style, one integer
    // conversion) formatted with every number from first to last inclusive
    // (none when last < first). A name registered before keeps its first
    // definition.
    static void addAnimation(const std::string& name, const char* pattern, int first, int last, float delay,
        int loops, bool appendEmptyFrame);
    // The same with an explicit frame list.
    static void addAnimationWithFrames(const std::string& name, int loops, float delay,
        const std::vector<std::string>& frameNames, bool appendEmptyFrame);
    // Two frames, one loop, no empty frame.
    static void addTwoFrameAnimation(
        const std::string& name, const std::string& firstFrame, float delay, const std::string& secondFrame);

    // The animation under `name`, owned by the animation cache (callers do not
    // release it). Frames missing from the sprite-frame cache are logged and
    // left out. Null, logged, for a name never registered or when not one of
    // its frames exists; such a result is not cached, so a later request (once
    // the sheets are loaded) tries again.
    engine::Animation* getAnimation(const std::string& name);

    bool hasAnimation(const std::string& name) const { return _definitions.count(name) != 0; }
    const std::map<std::string, dzAnimationDefinition>& getDefinitions() const { return _definitions; }

private:
    dzAnimationRegistry() = default;

    void add(const std::string& name, dzAnimationDefinition definition);

    std::map<std::string, dzAnimationDefinition> _definitions;
};
