#pragma once

// Helpers the soak programs share: sample quantiles, node counts, moving a
// player by hand, and the program's run in a GL window.

#include "engine/director/Director.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/Scene.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/player/gbxPlayer.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace tvtest {
bool openGLWindow();
void closeGLWindow();
} // namespace tvtest

namespace soak {

// Runs a soak (a type with `int run()`, made from `args`) in the tests' GL
// window; the exit code of the program, 1 without a window.
template <typename Soak, typename... Args> int runInWindow(Args&&... args)
{
    if (!tvtest::openGLWindow()) {
        return 1;
    }
    int result = 0;
    {
        Soak soak(std::forward<Args>(args)...);
        result = soak.run();
    }
    tvtest::closeGLWindow();
    return result;
}

// The value at the quantile of the samples (nearest rank); 0 when empty.
inline float quantile(std::vector<float> samples, double q)
{
    if (samples.empty()) {
        return 0.0f;
    }
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank), samples.end());
    return samples[rank];
}

inline float largest(const std::vector<float>& samples)
{
    return samples.empty() ? 0.0f : *std::max_element(samples.begin(), samples.end());
}

// The node and all its descendants.
inline int countNodes(const engine::Node* node)
{
    int count = 1;
    for (const engine::Node* child : node->getChildren()) {
        count += countNodes(child);
    }
    return count;
}

inline int nodesOnStage()
{
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? countNodes(scene) : 0;
}

// Puts the player (sprite and body) at the point, at rest.
inline void place(gbxPlayer* player, const engine::Vec2& position)
{
    player->setPosition(position);
    if (player->body) {
        player->body->velocity = engine::Vec2::ZERO;
        player->body->force = engine::Vec2::ZERO;
    }
}

} // namespace soak
