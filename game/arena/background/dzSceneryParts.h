#pragma once

#include <string>

namespace engine {
class FiniteTimeAction;
class Sprite;
} // namespace engine

// Checked building blocks of the scenery. A frame or animation that no loaded
// sheet or the animation registry has is logged with its name and the owner
// and gives null, so the caller leaves that piece out and builds the rest.

// A sprite of the named frame, autoreleased, with nearest-neighbour filtering
// on its texture when pixelFiltering is set; null when the frame is missing.
engine::Sprite* dzScenerySprite(const char* owner, const std::string& frameName, bool pixelFiltering = false);

// One pass of the registered animation, autoreleased; null when it is missing.
engine::FiniteTimeAction* dzSceneryAnimation(const char* owner, const std::string& name);

// Makes the sprite run the registered animation forever; logs and does nothing
// when it is missing. False when nothing runs.
bool dzSceneryLoop(const char* owner, engine::Sprite* sprite, const std::string& name);
