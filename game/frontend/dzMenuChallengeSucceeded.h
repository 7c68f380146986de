#pragma once

#include "game/frontend/dzMenuChallengeBoard.h"

// The board of a won campaign challenge, for the challenge "challengeNum" of
// currentGameSetup: retry, main menu and next challenge (current). After the
// tenth challenge of an arena it shows the tenth-challenge frame and message
// and has no next button; main menu is current. Input counts once the board
// has dropped in and waited (0.9 s). Main thread only.
class dzMenuChallengeSucceeded : public dzMenuChallengeBoard {
public:
    static constexpr float kMainMenuX = 235.0f;
    static constexpr float kDelay = 0.4f;
    static constexpr const char* kTenthFrame = "TVL_menu_board_challenge_succes_ten.png";

    // Autoreleased; null when the board cannot be set up.
    static dzMenuChallengeSucceeded* create();

    bool init() override;

    // Challenge `next` of the arena of currentGameSetup from the challenge
    // table into currentGameSetup, then its round at once, with its
    // introduction. A challenge missing from the table is logged and the
    // board stays.
    void onNextChallenge(int next);

    // Null after the tenth challenge.
    dzBigButton* nextButton = nullptr;

protected:
    dzMenuChallengeSucceeded() = default;
};
