#pragma once

#include "engine/foundation/math/Vec2.h"
#include "engine/rendering/TextAlignment.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

class dzFlipCardStripScore;
class dzMenu;
class dzMenuItem;

// What the co-op and versus game-over boards share beyond dzBoardParts.
// Coordinates are board-local. Main thread only.
struct dzMultiplayerBoardParts {
    // Where the boards wait above the screen (screen-local y) before they drop in.
    static constexpr float kStartY = 348.0f;

    // The veil and the board (its frame) waiting at kStartY on the screen,
    // captioned with `title`; null when the board cannot be made.
    static engine::Sprite* addBoard(
        engine::Node* screen, const char* frame, const std::string& title, const engine::Vec2& titlePosition);
    // Retry and main menu side by side in the menu, retry selected; the menu
    // joins the board, which drops in to `rest` with the board sound.
    static void dropInWithButtons(engine::Node* board, dzMenu* menu, dzMenuItem* retry,
        const engine::Vec2& retryPosition, dzMenuItem* mainMenu, const engine::Vec2& mainMenuPosition,
        const engine::Vec2& rest);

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
