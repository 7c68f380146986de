#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/ui/dzMenuScene.h"

#include <cstdint>
#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine
class dzBigButton;
class dzFlipCardIcon;
class dzGmBaseManager;
class dzMenu;
class dzMenuItem;

// The board that drops in over the arena when an arcade round ends: barrels
// smashed, personal best, session time, coins of the run and the wallet on
// flip cards, with retry, leaderboards and main menu. The round's scene
// pushes it on its screen stack; the leaderboard screen comes back to a new
// one, reopened, with the leaderboards button selected.
//
// The board drops in from above (0.3 s fall, 14 units up and back in 0.1 s
// each); the menu answers only after that, and the back control does
// nothing here. The leaderboards button is usable only when the
// leaderboards are ready: while they are busy it reads the loading text,
// polled every 0.2 s; idle or failed, the offline text. The manager is read
// while the board is built; the handlers keep it for the leaderboard screen.
// Main thread only.
class dzMenuArcadeGameOver : public dzMenuScene {
public:
    static constexpr const char* kBoardFrame = "TVL_menu_board_arcade_gameover.png";
    static constexpr float kFlipDelay = 0.4f;
    static constexpr float kPollSeconds = 0.2f;
    static constexpr float kHubFadeSeconds = 0.35f;
    static constexpr int32_t kDigits = 6;
    // A new personal best rocks the barrel icon of the first row: after
    // kRockDelay, forever, to +kRockAngle and -kRockAngle degrees twice per
    // round of four kRockStepSeconds turns.
    static constexpr float kRockDelay = 0.7f;
    static constexpr float kRockStepSeconds = 0.08f;
    static constexpr float kRockAngle = 6.0f;
    // Screen-local: above the top edge, then at rest.
    static const engine::Vec2 kStartPosition;
    static const engine::Vec2 kRestPosition;

    // What the rows show.
    struct Run {
        int32_t barrels = 0;
        int32_t personalBest = 0;
        float seconds = 0.0f;
        int32_t coins = 0;
        int32_t wallet = 0;
        // The run's barrels beat the best the arena held before the round.
        bool newBest = false;
    };

    // Autoreleased; null only when the screen cannot be set up. A manager
    // that is not the arcade's (or null) shows a run of nothing.
    static dzMenuArcadeGameOver* create(dzGmBaseManager* arcadeManager, bool reopened);
    ~dzMenuArcadeGameOver() override;

    using dzMenuScene::init;
    bool init(dzGmBaseManager* arcadeManager, bool reopened);
    // The screen's exit, then the loading text's polling stops.
    void onExit() override;

    // The loading text's step, every kPollSeconds while the leaderboards are busy.
    void updateLeaderboardsButton(float dt);

    // A new arcade round in the same arena at once.
    void onRetry(dzMenuItem* item);
    // The leaderboard screen in place of this board.
    void onLeaderboards(dzMenuItem* item);
    // The hub on the round's arena with arcade chosen, through a 0.35 s fade.
    void onMainMenu(dzMenuItem* item);

    // The run as the arcade manager and the stats hold it.
    static Run readRun(dzGmBaseManager* arcadeManager);
    // Runs the rocking turns on the node, forever.
    static void rockNode(engine::Node* node);
    // The loading text without the dots it may end with.
    static std::string loadingBase(const std::string& loading);
    // The shown text with one more dot, or the loading text without dots once three are shown.
    static std::string nextLoadingText(const std::string& current, const std::string& loading);
    // The same into `next`, from the loading text without its dots (`base`);
    // `next` keeps its buffer, so the polled steps allocate nothing.
    static void nextLoadingText(const std::string& current, const std::string& base, std::string& next);

    engine::Sprite* board = nullptr;
    dzBigButton* leaderboardsButton = nullptr;
    // The first row's barrel icon card.
    dzFlipCardIcon* smashedIcon = nullptr;
    dzBigButton* retryButton = nullptr;
    dzMenu* menu = nullptr;
    bool reopened = false;

protected:
    dzMenuArcadeGameOver() = default;

private:
    void addRows(const Run& run);
    void addButtons();
    // The button's look and text by the leaderboards' state: the first look
    // (polling from then on while busy), or a poll's step.
    void showLeaderboardState(bool polling);

    dzGmBaseManager* _manager = nullptr;
    // The button's texts, read once when the board is built; the shown
    // loading text is built in `_buttonText`.
    std::string _loadingBase;
    std::string _readyText;
    std::string _offlineText;
    std::string _buttonText;
};
