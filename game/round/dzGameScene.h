#pragma once

#include "engine/scenegraph/Layer.h"
#include "game/arena/effects/dzScreenEffects.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/grid/dzGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/modes/dzGameModeManagerDelegate.h"
#include "game/modes/dzRoundStateSource.h"
#include "game/traps/dzRailManager.h"
#include "game/ui/dzMenuSceneController.h"
#include "platform/steam/Storefront.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Scene;
class Sprite;
} // namespace engine

class dzBackground;
class dzGmArcadeManager;
class dzGmBaseManager;
class dzPickup;
class gbxPlayer;
struct dzControlInput;

// True while a round's scene is on stage; its fixed steps do nothing while
// it is false.
extern bool gameSceneRunning;

// One round of any mode, from set-up to its result menu. init builds the
// arena from currentGameSetup: music, curtains, edge arrows, water drops,
// background, level, bodies, players, the mode's manager, rails, menus and
// screen effects; nothing runs before onEnter. Every frame the scene runs
// fixed steps of 1/60 s (at most 25 per frame): background, manager (while
// it runs), screen effects, body world, entity world, rails; then the fixed-
// step observer hears of the step. The round moves through kDzSceneState
// (intro, card selection, playing, game over, challenge failed or won); the
// manager reports the end through dzGameModeManagerDelegate and the scene
// records stats and achievements and shows the result board on its own menu
// stack.
//
// The scene owns the grid, body world, rail manager, entity world, screen
// effects and menu stack by value and the manager by pointer (deleted in the
// destructor, after every pickup has forgotten it); players, pickups and
// traps are nodes of the arena root. Main thread only.
class dzGameScene : public engine::Layer, public dzGameModeManagerDelegate, public dzRoundStateSource {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 25;
    // Time still owed after a frame's 25 steps is cut to this, so a stall
    // does not turn into seconds of fast-forward.
    static constexpr float kMaxCarryOver = 0.1f;
    static constexpr float kArenaWidth = 960.0f;
    static constexpr float kGravity = 45.0f;
    static constexpr int32_t kPlayerStartValue = 6;
    static constexpr int32_t kShredderTopValue = 7;
    static constexpr int32_t kShredderBottomValue = 8;

    // A scene named "dzGameScene" holding the round's layer, autoreleased;
    // null (logged) when the round cannot be built, so the caller keeps its
    // screen.
    static engine::Scene* createScene(bool skipIntro);
    // The initialised layer, autoreleased, or null (deleted) when init fails.
    static dzGameScene* create(bool skipIntro);
    // Puts the game's own services behind the arena: sound events and loops
    // through the audio manager, animations through the animation registry,
    // carriers through the carrier factory.
    static void installServices();

    ~dzGameScene() override;

    using engine::Layer::init;
    // False when the layer cannot be set up, when the arena's level file
    // cannot be read, or when the mode has no manager or its set-up fails
    // (each logged with the mode or file).
    virtual bool init(bool skipIntro);

    void onEnter() override;
    void onExitTransitionDidStart() override;

    // Once per frame: the frame's time in fixed steps.
    void fixedUpdate(float dt);
    // Enters the state; nothing when it is the current one.
    void setState(int32_t newState);
    int32_t getState() const override { return state; }
    dzBackground* getBackground() const override { return background; }

    // Only in states 1 to 3 and when not paused: stops the arena, disables
    // every player's input and shows the pause menu.
    void pause();
    // Only when paused, with the overlay closed and at most two menus.
    void resume();
    // A new round in the same set-up (not while paused).
    void restart();

    void gameModeDidFinish(dzGmBaseManager* manager, bool won) override;
    void gameModeDidCollectPickup(dzGmBaseManager* manager, dzPickup* pickup) override;

    // The storefront's overlay opened (active 1) or closed.
    void onOverlayActivated(const steam::GameOverlayActivated& payload);
    void onControl(const dzControlInput& input);

    bool isPaused() const { return paused; }
    int64_t getStepCount() const { return stepCount; }

    int32_t state = 0;
    engine::EventListenerCustom* controlListener = nullptr;
    dzGrid grid;
    gbxWorld world;
    dzRailManager railManager;
    std::vector<gbxPlayer*> players;
    dzGmBaseManager* modeManager = nullptr;
    dzScreenEffects screenEffects;
    dzEntityWorld entityWorld;
    dzMenuSceneController menuController;
    dzBackground* background = nullptr;
    engine::Node* arenaRoot = nullptr;
    engine::Sprite* pushArrowLeft = nullptr;
    engine::Sprite* pushArrowRight = nullptr;
    engine::Sprite* loopArrowTop = nullptr;
    engine::Sprite* loopArrowBottom = nullptr;
    std::vector<int32_t> shredderCellsTop;
    std::vector<int32_t> shredderCellsBottom;
    bool skipIntro = false;
    bool paused = false;
    bool listenersAdded = false;
    bool overlayActive = false;
    std::string musicEvent;
    float stepAccumulator = 0.0f;
    uint64_t overlayCallback = 0;

protected:
    dzGameScene();

private:
    bool buildArena();
    bool loadLevel(engine::Vec2& startPosition);
    bool createModeManager();
    void addEdgeArrows();
    engine::Sprite* addPixelSprite(const char* frameName, int z);

    void addListeners();
    void removeListeners();
    void removeControlListener();
    void onPlayerDied(engine::EventCustom* event);
    void onCartObjectArrived(engine::EventCustom* event);
    void onCartObjectRemoved(engine::EventCustom* event);
    void onCardActivated(engine::EventCustom* event);
    void onCardDeactivated(engine::EventCustom* event);
    void onPauseRequest(engine::EventCustom* event);

    void enterIntro();
    void showConversation(const std::string& textKey);
    void onConversationFinished(engine::Node* director);
    void finishIntro(int32_t nextState);
    void startManager();

    void gameOver();
    void recordRoundStats(bool died);
    // The round's manager when it is the arcade's, else null.
    dzGmArcadeManager* arcadeManager() const;
    // Adds the arcade run's coins to the balance unless they are in it already.
    void bankArcadeCoins();
    void releasePlayers();
    void setPlayersInput(bool enabled);
    void setArenaPaused(bool pause);
    void showGameOverMenu(float dt);
    void showChallengeWon(float dt);
    void showChallengeFailed(float dt);
    // The front end's board of that name for this round; null when it cannot
    // be made.
    engine::Node* makeBoard(
        const char* name, const std::string& textKey = {}, std::function<void(engine::Node*)> done = {});
    // Pushes the board of that name on the menu stack; nothing when it cannot
    // be made.
    void pushBoard(const char* name, std::function<void(engine::Node*)> done = {});
    void setCursorHidden(bool hidden);
    void forgetManagerInPickups();

    int64_t stepCount = 0;
};
