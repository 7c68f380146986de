#pragma once

#include "engine/foundation/Map.h"
#include "engine/foundation/Ref.h"
#include "engine/scenegraph/Animation.h"

#include <string>

namespace engine {

// The process-wide table of animations by name. Animations enter only through
// addAnimation; each is retained until it is replaced or the cache is
// destroyed. Main thread only.
class AnimationCache : public Ref {
public:
    // Created on first use.
    static AnimationCache* getInstance();
    // Releases the instance; the next getInstance() makes a new, empty cache.
    static void destroyInstance();

    ~AnimationCache() override;

    bool init() { return true; }

    // Stores (retains) the animation under the name; one stored there before
    // is released. A null animation is logged and ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // The animation or null; the caller gets no reference.
    Animation* getAnimation(const std::string& name) const { return _animations.at(name); }

protected:
    AnimationCache() = default;

private:
    Map<std::string, Animation*> _animations;
};

} // namespace engine
