#pragma once

#include <string>

namespace engine {
class Sprite;
}

// A sprite of the cached frame, or an empty sprite (logged) when the frame is
// missing, so a manager's HUD and effects always have their nodes. Autoreleased.
engine::Sprite* dzFrameSprite(const std::string& frameName);
