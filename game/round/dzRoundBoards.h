#pragma once

#include "engine/foundation/math/Rect.h"
#include "engine/foundation/math/Vec2.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}

class dzGameScene;

// What a round asks of one of the boards it shows but the front end builds.
struct dzRoundBoardRequest {
    dzGameScene* scene = nullptr;
    // The conversation's text key.
    std::string textKey;
    // Where the conversation's director stands, and the area its bubble and
    // continue button must stay inside (moved the least from `position` to
    // fit); both in the space of the node the conversation joins.
    engine::Vec2 position;
    engine::Rect visibleArea;
    // Called with the board when it is done: the pause menu asks to resume,
    // a conversation has shown its last page. Empty for other boards.
    std::function<void(engine::Node* board)> done;
};

// The boards and overlays of a round, by name: the result boards and the
// pause menu (menu screens for the round's stack), the arcade card selector,
// the director's conversation and the campaign's last act. The front end
// installs a factory under each name at start-up; the round asks for them by
// name, so neither room includes the other both ways. A factory returns an
// autoreleased node or null when it cannot build one (it logs why). Main
// thread only.
class dzRoundBoards {
public:
    static constexpr const char* kPause = "pause";
    static constexpr const char* kArcadeGameOver = "arcade_game_over";
    static constexpr const char* kVersusButtonsGameOver = "versus_buttons_game_over";
    static constexpr const char* kCoopButtonsGameOver = "coop_buttons_game_over";
    static constexpr const char* kChallengeSucceeded = "challenge_succeeded";
    static constexpr const char* kChallengeFailed = "challenge_failed";
    static constexpr const char* kCardSelector = "card_selector";
    static constexpr const char* kConversation = "conversation";
    static constexpr const char* kLastAct = "last_act";

    using Factory = std::function<engine::Node*(const dzRoundBoardRequest& request)>;

    // Replaces the factory of that name; an empty one removes it.
    static void install(const std::string& name, Factory factory);
    // The board the factory of that name builds; null (logged once per call)
    // when none is installed or it builds nothing.
    static engine::Node* create(const std::string& name, const dzRoundBoardRequest& request);
    // Forgets every factory (tests start from none).
    static void clear();
};
