#pragma once

#include "engine/foundation/math/Vec2.h"

#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

class dzMenu;

// What the boards over a round share: the dark veil, the drop-in and the
// captions. Coordinates are screen-local (see dzMenuScene). Main thread only.
struct dzBoardParts {
    static constexpr const char* kBackdropImage = "misc/TVL_whitePixel.png";
    static constexpr const char* kBoardFrame = "TVL_menu_board_pause.png";
    static constexpr const char* kTitleFont = "fonts/TVL_eccentric_big.fnt";
    static constexpr const char* kButtonFont = "fonts/TVL_eccentric_small.fnt";
    // Where a board waits above the screen before it drops in.
    static constexpr float kStartY = 280.0f;
    static constexpr float kBounce = 14.0f;
    static constexpr float kFallSeconds = 0.3f;
    static constexpr float kBounceSeconds = 0.1f;
    // The fall and the two bounce moves.
    static constexpr float kDropSeconds = kFallSeconds + 2 * kBounceSeconds;

    // The single white pixel scaled (600, 360), black at opacity 178, added to
    // the screen at its origin; null (logged) when the image cannot be loaded.
    static engine::Sprite* addBackdrop(engine::Node* screen);
    // The board sprite at (0, kStartY), added to the screen; an empty sprite
    // when its frame is missing, null only when no sprite can be made.
    static engine::Sprite* addBoard(engine::Node* screen, const std::string& frameName = kBoardFrame);
    // The board falls to `rest`, bounces kBounce higher and settles; the menu
    // is disabled from the start until `delay` after the settling.
    static void dropIn(engine::Node* board, dzMenu* menu, const engine::Vec2& rest, float delay);
    // A nearest-filtered label in the caption colour (241, 235, 181) with a
    // black shadow at (0, 1), blur 1.
    static engine::Label* createCaption(const std::string& fontFile, const std::string& text);
    // The same round again at once, without a transition. When it cannot be
    // built, logs under `board`'s name and the board stays.
    static void retryRound(const char* board);
};
