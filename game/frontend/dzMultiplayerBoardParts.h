#pragma once

#include "engine/foundation/math/Vec2.h"
#include "engine/rendering/TextAlignment.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine

class dzFlipCardStripScore;
class dzMenuItem;

// What the co-op and versus game-over boards share beyond dzBoardParts.
// Coordinates are board-local. Main thread only.
struct dzMultiplayerBoardParts {
    // Where the boards wait above the screen (screen-local y) before they drop in.
    static constexpr float kStartY = 348.0f;

    // A count row: a big three-digit score strip without zero padding (1000
    // or more shows 999) captioned above, led by a button card drawn behind
    // its digits, added to the board at `position`. Null (logged) when the
    // strip cannot be made.
    static dzFlipCardStripScore* addCountStrip(
        engine::Node* board, int32_t count, const std::string& caption, const engine::Vec2& position);
    // A board caption (dzBoardParts::createCaption in the title font) added at `position`.
    static engine::Label* addText(engine::Node* board, const std::string& text, const engine::Vec2& position,
        engine::TextHAlignment alignment);
    // The same round again at once, without a transition; logged and
    // nothing else when it cannot be built.
    static void retry(dzMenuItem* item);
};
