/*
 * Runs one round: builds the arena (curtains, edge arrows, water drops, background, level grid,
 * players), makes and sets up the game-mode manager from dzGameModeTable, then drives everything
 * from a fixed-step loop. The state moves from intro to card selection or playing, and then to
 * game over or a challenge result. setState acts once per change and starts the manager on card
 * selection and on playing. Events from players, carriers and cards update the arrows or end the
 * round, and the manager reports back through gameModeDidFinish and gameModeDidCollectPickup.
 * Pause, resume, restart and the exit transition switch listeners, scheduling and gameSceneRunning
 * together, so no step runs while the round is not live.
 */
#include "game/round/dzGameScene.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/ActionManager.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Animate.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "engine/window/DesignResolution.h"
#include "engine/window/GLView.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/cards/dzCardActivation.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/data/dzCardDefinition.h"
#include "game/app/data/dzLevelMap.h"
#include "game/app/data/dzScrambledDataFile.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzRandom.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/app/stats/dzLeaderBoards.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/audience/dzAudience.h"
#include "game/arena/background/dzBackground.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/dzFixedStepObserver.h"
#include "game/arena/effects/dzArenaParticles.h"
#include "game/arena/nodes/dzCage.h"
#include "game/arena/nodes/dzWaterDrupNode.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/modes/dzGmBaseManager.h"
#include "game/modes/dzGmChallengeManager.h"
#include "game/round/dzGameModeTable.h"
#include "game/round/dzRoundBoards.h"
#include "game/traps/dzTrapCarrierFactory.h"
#include "game/ui/dzMenuScene.h"

#include <algorithm>

// Shared by every scene instance, and fixedUpdate works only while it is true. onEnter sets it;
// init and onExitTransitionDidStart clear it. Building a new scene, as restart does, therefore
// halts the steps of the scene still on stage.
bool gameSceneRunning = false;

namespace {

// Grid cells are 32 by 32 points in a 640-point-high arena.
constexpr int32_t kCellSize = 32;
constexpr int32_t kArenaHeight = 640;
constexpr int kMenuZ = 999;
constexpr int kCardSelectorZ = 888;
constexpr int kArrowZ = 100;
constexpr int kCurtainZ = 999;
constexpr int kPlayerZ = 10;
constexpr int kWaterDropZ = 44;
// Puts the conversation's director node above everything else in arenaRoot.
constexpr int kDirectorZ = 999999999;
// The director stands this far from the start position.
const engine::Vec2 kDirectorOffset(1.0f, 47.5f);
constexpr float kCurtainOffset = 42.0f;
constexpr float kPushArrowY = 420.0f;
constexpr float kSecondPlayerOffset = 30.0f;
constexpr float kWaterDropX = 436.0f;
// Card type whose activation shows the top and bottom loop arrows.
constexpr int32_t kCardVerticalLoop = 13;
// Carrier tags of the two sweepers; only these show the push arrows, mirrored for the reverse one.
constexpr int32_t kTrapSweeper = 7;
constexpr int32_t kTrapSweeperReverse = 8;
// Challenge 10 in arena 2 is the last challenge: its intro mutes the music, and winning it plays
// the last cut-scene.
constexpr int32_t kLastChallenge = 10;
constexpr int32_t kLastArena = 2;

constexpr const char* kSaveFile = "save.sav";
constexpr const char* kExplainedKey = "director_explained_card_selector";
constexpr const char* kMusicParameter = "isPlaying";
// Loop music indexed by currentGameSetup.arena; an arena outside 0..2 plays the first entry.
constexpr const char* kArenaMusic[] = {
    "event:/Music/backgroundArenaOne",
    "event:/Music/backgroundArenaTwo",
    "event:/Music/backgroundArenaThree",
};

engine::Director* director()
{
    return engine::Director::getInstance();
}

void dispatch(const char* eventName, void* userData = nullptr)
{
    director()->getEventDispatcher()->dispatchCustomEvent(eventName, userData);
}

int32_t roundMode()
{
    return currentGameSetup.gameMode;
}

// A missing key reads as 0, so an absent parameter and a zero one cannot be told apart.
int32_t setupParam(const char* key)
{
    const auto found = currentGameSetup.params.find(key);
    return found == currentGameSetup.params.end() ? 0 : found->second.asInt();
}

bool isLastChallenge()
{
    return setupParam("challengeNum") == kLastChallenge && currentGameSetup.arena == kLastArena;
}

// Pauses or resumes the callbacks and actions of the node and everything below it.
void setTreePaused(engine::Node* node, bool pause)
{
    engine::Scheduler* scheduler = director()->getScheduler();
    engine::ActionManager* actions = director()->getActionManager();
    if (pause) {
        scheduler->pauseTarget(node);
        actions->pauseTarget(node);
    } else {
        scheduler->resumeTarget(node);
        actions->resumeTarget(node);
    }
    // The pause is applied node by node over the whole tree below the given node.
    for (engine::Node* child : node->getChildren()) {
        setTreePaused(child, pause);
    }
}

} // namespace

// Wraps the layer in a scene named "dzGameScene". It returns null, after logging, when the round
// cannot be built, and restart relies on that null to refuse.
engine::Scene* dzGameScene::createScene(bool skipIntro)
{
    dzGameScene* layer = create(skipIntro);
    if (!layer) {
        engine::logMessage("dzGameScene: the round of mode %d, sub-mode %d in arena %d cannot be built",
            static_cast<int>(currentGameSetup.gameMode), static_cast<int>(currentGameSetup.gameSubMode),
            static_cast<int>(currentGameSetup.arena));
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->setName("dzGameScene");
    scene->addChild(layer);
    return scene;
}

// Two-phase creation: a failed init deletes the layer at once, and a good one is autoreleased so
// the scene that adds it holds the reference.
dzGameScene* dzGameScene::create(bool skipIntro)
{
    auto* layer = new dzGameScene();
    if (!layer->init(skipIntro)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Installs the arena services and the trap carrier factory; buildArena installs the factory again
// on its own.
void dzGameScene::installServices()
{
    dzArenaServices::installGameServices();
    dzTrapCarrierFactory::install();
}

// Registers for overlay notices only when a storefront exists, and keeps the id so the destructor
// can unregister it.
dzGameScene::dzGameScene()
{
    if (steam::Storefront* storefront = steam::Storefront::get()) {
        overlayCallback = storefront->registerOverlayCallback(
            [this](const steam::GameOverlayActivated& payload) { onOverlayActivated(payload); });
    }
}

dzGameScene::~dzGameScene()
{
    // Pickups still waiting or on stage report to the manager until they go:
    // they forget it before it is deleted.
    forgetManagerInPickups();
    // The scene owns the manager that the table's make created.
    delete modeManager;
    modeManager = nullptr;
    steam::Storefront* storefront = steam::Storefront::get();
    // An id of 0 means no registration was made.
    if (overlayCallback != 0 && storefront != nullptr) {
        storefront->unregisterOverlayCallback(overlayCallback);
        overlayCallback = 0;
    }
    menuController.clear();
}

void dzGameScene::forgetManagerInPickups()
{
    // Passing null clears the pickups' delegate, so pickups that outlive the manager report
    // nowhere.
    entityWorld.pickupsController.forgetDelegate(nullptr);
}

// Sets up the music and seeds randomness before building; returning buildArena's result means any
// missing piece makes create fail.
bool dzGameScene::init(bool skipIntroFlag)
{
    if (!Layer::init()) {
        return false;
    }
    dzLeaderBoards::getInstance()->createArenaBoards();

    dzAudioManager* audio = dzAudioManager::getInstance();
    audio->stopAllEvents();
    const int32_t arena = currentGameSetup.arena;
    // Arena 1 picks the second track, and an arena of, for example, 5 falls back to index 0.
    musicEvent = kArenaMusic[(arena >= 0 && arena <= kLastArena) ? arena : 0];
    // Every other loop stops, but this arena's loop keeps playing when it is already on (as after
    // a restart) rather than starting over.
    audio->stopAllLoopsExcept(musicEvent);
    if (!audio->isLoopPlaying(musicEvent)) {
        audio->playLoop(musicEvent, 0.0f);
    }
    // The parameter stays 0 through the intro. Entering the playing state raises it to 1, and
    // gameModeDidFinish drops it back to 0.
    audio->setLoopParameter(musicEvent, { kMusicParameter, 0.0f });

    // Cleared here so that a scene still being built, including one made by restart, stops all
    // stepping until its onEnter.
    gameSceneRunning = false;
    skipIntro = skipIntroFlag;
    dzRandom::seedForRound();
    return buildArena();
}

// A missing frame still yields an empty sprite, so callers always get a non-null sprite they can
// place. Aliased texture parameters keep the pixel art sharp at scale 2.
engine::Sprite* dzGameScene::addPixelSprite(const char* frameName, int z)
{
    engine::Sprite* sprite = nullptr;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
        sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    } else {
        engine::logMessage("dzGameScene: no sprite frame '%s'; it shows nothing", frameName);
        sprite = engine::Sprite::create();
    }
    if (sprite->getTexture()) {
        sprite->getTexture()->setAliasTexParameters();
    }
    addChild(sprite, z);
    return sprite;
}

// The four arrows get the same sprite set-up and are stored through pointers into the scene's
// fields. The push arrows sit at the arena's left and right edges at y 420; the loop arrows sit at
// the window's top and bottom centre, turned 90 degrees. All start hidden, and events show them.
void dzGameScene::addEdgeArrows()
{
    const engine::Size window = director()->getWinSize();
    const float arenaX = arenaRoot->getPositionX();
    const struct {
        engine::Sprite** arrow;
        engine::Vec2 position;
        float rotation;
    } arrows[] = {
        { &pushArrowLeft, { arenaX, kPushArrowY }, 0.0f },
        { &pushArrowRight, { arenaX + kArenaWidth, kPushArrowY }, 0.0f },
        { &loopArrowTop, { window.width * 0.5f, static_cast<float>(kArenaHeight) }, 90.0f },
        { &loopArrowBottom, { window.width * 0.5f, 0.0f }, 90.0f },
    };
    engine::Animation* animation = dzAnimationRegistry::getInstance()->getAnimation("TVL_arrow");
    for (const auto& entry : arrows) {
        engine::Sprite* arrow = addPixelSprite("TVL_arrow_01.png", kArrowZ);
        // Without the registered animation the arrow keeps its first frame.
        if (animation) {
            arrow->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        }
        arrow->setScale(2.0f);
        arrow->setVisible(false);
        arrow->setPosition(entry.position);
        arrow->setRotation(entry.rotation);
        *entry.arrow = arrow;
    }
}

// Order matters here: arenaRoot must exist before addEdgeArrows reads its x, loadLevel needs
// arenaRoot and entityWorld, players need the start position, and the manager is made after the
// players so its set-up receives them. Any false return fails create.
bool dzGameScene::buildArena()
{
    const engine::Size window = director()->getWinSize();
    // The arena is centred in the window (x 89 in the 1138-point-wide one).
    arenaRoot = engine::Node::create();
    arenaRoot->setPosition((window.width - kArenaWidth) * 0.5f, 0.0f);
    // At z 1, above the background at 0. Curtains and arrows are added to the scene itself rather
    // than to arenaRoot.
    addChild(arenaRoot, 1);

    engine::Sprite* leftCurtain = addPixelSprite("TVL_curtain.png", kCurtainZ);
    leftCurtain->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    leftCurtain->setScale(2.0f);
    leftCurtain->setPosition(-kCurtainOffset, 0.0f);
    engine::Sprite* rightCurtain = addPixelSprite("TVL_curtain.png", kCurtainZ);
    rightCurtain->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // The right curtain is the left one flipped by a negative x scale, placed the same 42 points
    // beyond the window's right edge.
    rightCurtain->setScaleX(-2.0f);
    rightCurtain->setScaleY(2.0f);
    rightCurtain->setPosition(window.width + kCurtainOffset, 0.0f);

    addEdgeArrows();

    dzWaterDrupNode* waterDrops = dzWaterDrupNode::create();
    if (waterDrops) {
        waterDrops->setPosition(kWaterDropX, getContentSize().height * 0.5f);
        waterDrops->setAutoDraw(true);
        // The drop layer starts hidden; at the end of the build it is handed to the traps
        // controller.
        waterDrops->dropLayer->setVisible(false);
        arenaRoot->addChild(waterDrops, kWaterDropZ);
    } else {
        // Missing water drops do not stop the round, but a missing background or level does.
        engine::logMessage("dzGameScene: the water-drop target cannot be made; water drops show nowhere");
    }

    background = dzBackground::createForArena(currentGameSetup.arena);
    if (!background) {
        engine::logMessage("dzGameScene: the background cannot be made");
        return false;
    }
    background->setPosition(window.width * 0.5f, window.height * 0.5f);
    addChild(background, 0);

    engine::Vec2 startPosition;
    // loadLevel also fills startPosition, which the players use next.
    if (!loadLevel(startPosition)) {
        return false;
    }
    preloadArenaParticles();

    // One player per configured count. The second stands 30 points right of the first, so a start
    // of (500, 500) puts him at (530, 500); any further player keeps the shared start.
    for (int32_t index = 0; index < dzGameSetup::getNumberOfPlayers(); ++index) {
        gbxPlayer* player = gbxPlayer::create(&world, index, startPosition);
        if (!player) {
            engine::logMessage("dzGameScene: player %d cannot be made", static_cast<int>(index));
            return false;
        }
        player->setEntityWorld(&entityWorld);
        if (index == 1) {
            player->setPosition(startPosition.x + kSecondPlayerOffset, startPosition.y);
        }
        players.push_back(player);
        arenaRoot->addChild(player, kPlayerZ);
    }

    if (!createModeManager()) {
        return false;
    }
    // The rails, menus and screen effects are initialised only after the manager exists, so a
    // failed manager leaves them untouched.
    railManager.init(&entityWorld, dzGameSetup::getProgressionBalancingFilePath());
    menuController.init(this);
    screenEffects.init(this);
    if (waterDrops) {
        entityWorld.trapsController.waterDropLayer = waterDrops->dropLayer;
    }
    dzTrapCarrierFactory::install();
    return true;
}

// Reads the scrambled arena file, parses it and feeds the grid. Empty or unparsable text is logged
// and returns false, which fails the whole build.
bool dzGameScene::loadLevel(engine::Vec2& startPosition)
{
    const std::string levelFile = dzGameSetup::getArenaBalancingFilePath();
    const std::string text = readScrambledDataFile(levelFile);
    dzLevelMap level;
    if (text.empty() || !parseLevelMapData(text.c_str(), level, levelFile.c_str())) {
        engine::logMessage("dzGameScene: the arena map '%s' cannot be read; no round without platforms",
            levelFile.c_str());
        return false;
    }
    grid.layer = arenaRoot;
    grid.entityWorld = &entityWorld;
    // A grid of 32-point cells covering the arena's width and 640-point height, with its origin at
    // 0, 0.
    grid.gbxGrid::init(kCellSize, kCellSize, static_cast<int32_t>(kArenaWidth), kArenaHeight, 0, 0);
    grid.setCellsFromLevel(level.cellsByValue);

    // Returns the cells listed under one map value, or an empty list when the map has none.
    auto cellsOf = [&level](int32_t value) {
        const auto found = level.cellsByValue.find(value);
        return found == level.cellsByValue.end() ? std::vector<int32_t>() : found->second;
    };
    shredderCellsTop = cellsOf(kShredderTopValue);
    shredderCellsBottom = cellsOf(kShredderBottomValue);
    const std::vector<int32_t> startCells = cellsOf(kPlayerStartValue);
    // The centre of the first start cell; with no start cell the players begin at (500, 500).
    startPosition = startCells.empty() ? engine::Vec2(500.0f, 500.0f) : grid.getCellCenter(startCells.front());

    world.grid = &grid;
    world.gravity = kGravity;
    entityWorld.init(arenaRoot, &world, this);
    // entityWorld keeps pointers to these scene-owned vectors, so they stay valid for as long as
    // the scene lives.
    entityWorld.shredderCellsTop = &shredderCellsTop;
    entityWorld.shredderCellsBottom = &shredderCellsBottom;
    // A shake request only stores a duration and amplitude and resets the elapsed time;
    // screenEffects.update plays it out each step, so a new request restarts the shake on that
    // axis.
    entityWorld.startVerticalShake = [this](float duration, int32_t amplitude) {
        screenEffects.shakeDurationY = duration;
        screenEffects.shakeElapsedY = 0.0f;
        screenEffects.shakeAmplitudeY = amplitude;
    };
    entityWorld.startHorizontalShake = [this](float duration, int32_t amplitude) {
        screenEffects.shakeDurationX = duration;
        screenEffects.shakeElapsedX = 0.0f;
        screenEffects.shakeAmplitudeX = amplitude;
    };
    // Shakes both axes by calling the two hooks above.
    entityWorld.startShake = [this](float duration, int32_t amplitude) {
        entityWorld.startHorizontalShake(duration, amplitude);
        entityWorld.startVerticalShake(duration, amplitude);
    };
    entityWorld.flashScreen = [this](float duration, const engine::Color3B& colour) {
        screenEffects.flash(duration, colour);
    };
    return true;
}

// Looks up the current mode and sub-mode. A missing entry, a missing make, a null manager or a
// failed set-up is logged and fails the build. scene is set before the set-up runs, while delegate
// and rail manager are set only after it succeeds.
bool dzGameScene::createModeManager()
{
    const int32_t mode = currentGameSetup.gameMode;
    const int32_t subMode = currentGameSetup.gameSubMode;
    const dzGameModeTable::Entry* entry = dzGameModeTable::find(mode, subMode);
    if (!entry || !entry->make) {
        engine::logMessage("dzGameScene: no game-mode manager for mode %d, sub-mode %d", static_cast<int>(mode),
            static_cast<int>(subMode));
        return false;
    }
    modeManager = entry->make();
    if (!modeManager) {
        engine::logMessage("dzGameScene: the manager of mode %d, sub-mode %d cannot be made", static_cast<int>(mode),
            static_cast<int>(subMode));
        return false;
    }
    modeManager->scene = this;
    const std::string configFile = dzGameSetup::getConfigFilePath();
    // An entry without a set-up is accepted as it stands.
    if (entry->setup && !entry->setup(*modeManager, &world, &entityWorld, &players, configFile)) {
        engine::logMessage("dzGameScene: the manager of mode %d, sub-mode %d cannot be set up from '%s'",
            static_cast<int>(mode), static_cast<int>(subMode), configFile.c_str());
        return false;
    }
    modeManager->delegate = this;
    modeManager->railManager = &railManager;
    return true;
}

// Hides the cursor, marks the round live, adds listeners, schedules fixedUpdate every frame and
// enters the intro.
void dzGameScene::onEnter()
{
    Layer::onEnter();
    setCursorHidden(true);
    gameSceneRunning = true;
    addListeners();
    schedule(schedule_selector(dzGameScene::fixedUpdate));
    setState(kDzSceneStateIntro);
}

// Guarded by listenersAdded because pause removes these listeners and both resume and the playing
// state add them again. The control listener has fixed priority and its own removal, so it stays
// through a pause.
void dzGameScene::addListeners()
{
    if (listenersAdded) {
        return;
    }
    listenersAdded = true;
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    using Handler = void (dzGameScene::*)(engine::EventCustom*);
    const std::pair<const char*, Handler> handlers[] = {
        { "event_player_died", &dzGameScene::onPlayerDied },
        { "event_cart_object_arrived", &dzGameScene::onCartObjectArrived },
        { "event_cart_object_removed", &dzGameScene::onCartObjectRemoved },
        { "cardmanager_card_activated", &dzGameScene::onCardActivated },
        { "cardmanager_card_deactivated", &dzGameScene::onCardDeactivated },
        { "event_app_did_enter_background", nullptr },
        { "event_if_game_running_do_paus", &dzGameScene::onPauseRequest },
    };
    for (const auto& entry : handlers) {
        const Handler handler = entry.second;
        // Each listener captures its handler. Scene-graph priority ties it to this node, so
        // removeEventListenersForTarget drops all of them together.
        auto* listener = engine::EventListenerCustom::create(entry.first, [this, handler](engine::EventCustom* event) {
            if (handler) {
                (this->*handler)(event);
            } else {
                pause();
            }
        });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    }
    if (!controlListener) {
        controlListener = engine::EventListenerCustom::create(kDzControlEventName, [this](engine::EventCustom* event) {
            // The input arrives as user data, and an event without it is ignored.
            if (const auto* input = static_cast<const dzControlInput*>(event->getUserData())) {
                onControl(*input);
            }
        });
        // Registered once at fixed priority -99 and not bound to the node; only
        // removeControlListener takes it away.
        dispatcher->addEventListenerWithFixedPriority(controlListener, -99);
    }
}

void dzGameScene::removeListeners()
{
    if (!listenersAdded) {
        return;
    }
    listenersAdded = false;
    getEventDispatcher()->removeEventListenersForTarget(this);
}

void dzGameScene::removeControlListener()
{
    if (controlListener) {
        getEventDispatcher()->removeEventListener(controlListener);
        controlListener = nullptr;
    }
}

// Adds the frame time to the accumulator and runs whole kStep steps, at most kMaxStepsPerFrame per
// frame. When the cap is hit, the leftover is clamped to kMaxCarryOver so a long stall does not
// turn into a burst of catch-up steps.
void dzGameScene::fixedUpdate(float dt)
{
    stepAccumulator += dt;
    int steps = 0;
    while (stepAccumulator >= kStep && steps < kMaxStepsPerFrame) {
        stepAccumulator -= kStep;
        ++steps;
        // Paused steps (and those after the scene left) use up their time without work.
        if (!gameSceneRunning || paused) {
            continue;
        }
        // Each step updates the background, manager, screen effects, physics world, entities and
        // rails in that order, then counts the step.
        if (background) {
            background->update(kStep);
        }
        if (modeManager && modeManager->running) {
            modeManager->update(kStep);
        }
        screenEffects.update(kStep);
        world.step(kStep);
        entityWorld.update(players, kStep);
        railManager.update(kStep);
        // stepCount counts only steps that did work; paused steps are not counted.
        ++stepCount;
        dzFixedStepObserver::notify(entityWorld, stepCount);
    }
    if (steps == kMaxStepsPerFrame) {
        stepAccumulator = std::min(stepAccumulator, kMaxCarryOver);
    }
}

void dzGameScene::setState(int32_t newState)
{
    // A repeated state does nothing, so each stage's actions run once per change.
    if (newState == state) {
        return;
    }
    state = newState;
    switch (newState) {
    case kDzSceneStateNone:
    // None and Intro both run the intro.
    case kDzSceneStateIntro:
        enterIntro();
        break;
    case kDzSceneStateCardSelection:
        // The card selector board goes on top, and the manager starts at once, before play.
        if (engine::Node* selector = makeBoard(dzRoundBoards::kCardSelector)) {
            addChild(selector, kCardSelectorZ);
        }
        startManager();
        break;
    case kDzSceneStatePlaying:
        // Listeners are added again in case a pause removed them; the music goes to full volume
        // and its parameter to 1.
        addListeners();
        dzAudioManager::getInstance()->setLoopVolume(musicEvent, 1.0f);
        dzAudioManager::getInstance()->setLoopParameter(musicEvent, { kMusicParameter, 1.0f });
        startManager();
        break;
    case kDzSceneStateGameOver:
        scheduleOnce(schedule_selector(dzGameScene::showGameOverMenu),
            (roundMode() == kDzGameModeVersus || roundMode() == kDzGameModeCoop) ? 0.25f : 0.3f);
        break;
    case kDzSceneStateChallengeFailed:
        scheduleOnce(schedule_selector(dzGameScene::showChallengeFailed), 1.0f);
        break;
    case kDzSceneStateChallengeWon:
        scheduleOnce(schedule_selector(dzGameScene::showChallengeWon), 1.0f);
        break;
    default:
        break;
    }
}

void dzGameScene::startManager()
{
    if (modeManager) {
        modeManager->start();
    }
}

void dzGameScene::enterIntro()
{
    // Arcade shows the explanation conversation only when it has not been seen and at least 5
    // cards are bought; otherwise it goes straight to card selection. Other modes without a case
    // of their own start playing at once.
    switch (roundMode()) {
    case kDzGameModeArcade: {
        dzSettingsFile* save = dzSettingsManager::getInstance()->getFile(kSaveFile);
        const bool explained = save && save->getBool(kExplainedKey, false);
        const std::size_t bought = dzCardCatalogue::getInstance()->getBoughtEntries("cards").size();
        if (!explained && bought >= 5) {
            showConversation("convo_arcade_card_explenation");
        } else {
            setState(kDzSceneStateCardSelection);
        }
        break;
    }
    case kDzGameModeCampaign:
        // The last challenge silences the music until the playing state restores its volume.
        if (isLastChallenge()) {
            dzAudioManager::getInstance()->setLoopVolume(musicEvent, 0.0f);
        }
        // skipIntro, as set by restart, goes straight to play. Otherwise the conversation key
        // comes from the challenge manager, or is built from challengeId, so id 4 gives
        // "convo_campaign_4".
        if (skipIntro) {
            setState(kDzSceneStatePlaying);
        } else {
            auto* challenge = dynamic_cast<dzGmChallengeManager*>(modeManager);
            showConversation(challenge ? challenge->getConversationKey()
                                       : "convo_campaign_" + std::to_string(setupParam("challengeId")));
        }
        break;
    default:
        setState(kDzSceneStatePlaying);
        break;
    }
}

// Places the director board at the manager's start position plus the offset. If the board cannot
// be made, the intro is skipped straight to the next state. During the talk the first player is
// caged.
void dzGameScene::showConversation(const std::string& textKey)
{
    dzRoundBoardRequest request;
    request.scene = this;
    request.textKey = textKey;
    request.done = [this](engine::Node* node) { onConversationFinished(node); };
    const engine::Vec2 start = modeManager ? modeManager->getStartPosition() : engine::Vec2();
    request.position = start + kDirectorOffset;
    // The part of the stage every window shows, in the arena's space.
    request.visibleArea = engine::RectApplyAffineTransform(
        engine::DesignResolutionLayout::alwaysVisibleRect(director()->getWinSize()),
        arenaRoot->getParentToNodeAffineTransform());
    engine::Node* directorNode = dzRoundBoards::create(dzRoundBoards::kConversation, request);
    if (!directorNode) {
        engine::logMessage("dzGameScene: the director of '%s' cannot be made; the round starts", textKey.c_str());
        finishIntro(roundMode() == kDzGameModeArcade ? kDzSceneStateCardSelection : kDzSceneStatePlaying);
        return;
    }
    arenaRoot->addChild(directorNode, kDirectorZ);

    // With no players there is nobody to cage.
    if (players.empty()) {
        return;
    }
    gbxPlayer* caged = players.front();
    if (dzCage* cage = dzCage::create(&world, caged)) {
        cage->setPosition(caged->getPosition());
        entityWorld.addEntity(cage, kPlayerZ);
    }
}

// Arcade marks the explanation as seen in the save and goes on to card selection, while other
// modes go on to play. Smoke appears 30 points below the director, the state changes 0.2 s later
// through an action on the scene, and the director node is removed right away.
void dzGameScene::onConversationFinished(engine::Node* directorNode)
{
    int32_t nextState = kDzSceneStatePlaying;
    if (roundMode() == kDzGameModeArcade) {
        if (dzSettingsFile* save = dzSettingsManager::getInstance()->getFile(kSaveFile)) {
            save->setBool(kExplainedKey, true, true);
        }
        nextState = kDzSceneStateCardSelection;
    }
    const engine::Vec2 smokePosition = directorNode->getPosition() - engine::Vec2(0.0f, 30.0f);
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("TVL_disappear_smoke_01.png")) {
        engine::Sprite* smoke = engine::Sprite::createWithSpriteFrameName("TVL_disappear_smoke_01.png");
        smoke->setPosition(smokePosition);
        smoke->setScale(1.5f);
        smoke->setRotation(30.0f);
        arenaRoot->addChild(smoke);
        // Without the animation the smoke goes at once.
        dzArenaServices::get().playAnimation(
            smoke, "TVL_disappear_smoke", false, engine::Action::INVALID_TAG, true, 0.0f);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
        engine::CallFunc::create([this, nextState] { finishIntro(nextState); }), nullptr));
    directorNode->removeFromParent();
}

void dzGameScene::finishIntro(int32_t nextState)
{
    setState(nextState);
    // Cages stay on in the follow-up sub-mode; in every other sub-mode they are removed once the
    // intro ends.
    if (currentGameSetup.gameSubMode != kDzGameSubModeFollowUp) {
        entityWorld.removeCages();
    }
}

// Every control, pressed or released, reaches every player first. Only presses act on the scene,
// and restart is ignored while paused.
void dzGameScene::onControl(const dzControlInput& input)
{
    for (gbxPlayer* player : players) {
        player->handleControl(&input);
    }
    if (!input.pressed) {
        return;
    }
    if (input.control == kDzControlRestart && !paused) {
        restart();
    } else if (input.control == kDzControlPause) {
        pause();
    }
}

void dzGameScene::gameModeDidCollectPickup(dzGmBaseManager* /*manager*/, dzPickup* pickup)
{
    // During arcade card selection, collecting a pickup of type 0 starts play.
    if (roundMode() == kDzGameModeArcade && state == kDzSceneStateCardSelection && pickup
        && pickup->type == 0) {
        setState(kDzSceneStatePlaying);
    }
}

void dzGameScene::gameModeDidFinish(dzGmBaseManager* /*manager*/, bool won)
{
    // Versus and co-op report on every step while their end holds: the first report ends the round.
    if (state == kDzSceneStateGameOver || state == kDzSceneStateChallengeFailed
        || state == kDzSceneStateChallengeWon) {
        return;
    }
    setCursorHidden(false);
    dzAudioManager::getInstance()->setLoopParameter(musicEvent, { kMusicParameter, 0.0f });
    // recordRoundStats takes died, which is the opposite of won.
    recordRoundStats(!won);
    // Only campaign has challenge outcomes; every other mode goes to game over.
    if (roundMode() != kDzGameModeCampaign) {
        gameOver();
        return;
    }
    if (won) {
        if (background) {
            background->playFireworks();
        }
        setState(kDzSceneStateChallengeWon);
    } else {
        setState(kDzSceneStateChallengeFailed);
    }
}

void dzGameScene::gameOver()
{
    setCursorHidden(false);
    if (roundMode() == kDzGameModeArcade) {
        dzLeaderBoards::getInstance()->uploadScore(dzGmArcadeManager::getHighScore(), nullptr, 1.0f);
    }
    setState(kDzSceneStateGameOver);
}

dzGmArcadeManager* dzGameScene::arcadeManager() const
{
    // Null outside arcade, or when the manager is not an arcade manager.
    return roundMode() == kDzGameModeArcade ? dynamic_cast<dzGmArcadeManager*>(modeManager) : nullptr;
}

// Coins are added to the total only once per manager, guarded by coinsBanked, even though stats,
// restart and the exit transition each try to bank them.
void dzGameScene::bankArcadeCoins()
{
    dzGmArcadeManager* arcade = arcadeManager();
    if (!arcade || arcade->coinsBanked) {
        return;
    }
    setTotalCurrency(addSaturating(getTotalCurrency(), arcade->coinsCollected));
    arcade->coinsBanked = true;
}

// Only arcade and campaign record anything. Arcade updates the high score and unlocks the barrel
// thresholds reached, then banks the coins before checking balance thresholds, so the balance
// includes this round.
void dzGameScene::recordRoundStats(bool died)
{
    const int32_t mode = roundMode();
    if (mode != kDzGameModeArcade && mode != kDzGameModeCampaign) {
        return;
    }
    if (dzGmArcadeManager* arcade = arcadeManager()) {
        arcade->updateHighScore();
        const std::pair<int32_t, int> barrelAchievements[] = { { 20, 1 }, { 50, 2 }, { 100, 4 }, { 150, 5 } };
        for (const auto& [least, achievement] : barrelAchievements) {
            if (arcade->barrelsGrabbed >= least) {
                unlockAchievement(achievement);
            }
        }
        bankArcadeCoins();
        const int32_t balance = getTotalCurrency();
        const std::pair<int32_t, int> coinAchievements[] = { { 500, 16 }, { 1000, 17 }, { 2500, 18 }, { 5000, 19 } };
        for (const auto& [least, achievement] : coinAchievements) {
            if (balance >= least) {
                unlockAchievement(achievement);
            }
        }
    }
    dzStats* stats = dzStats::getInstance();
    if (died) {
        static const char* const arenaNames[] = { "arena_one", "arena_two", "arena_three" };
        const int32_t arena = currentGameSetup.arena;
        // An arena outside 0..2 is counted under the name "error!".
        const char* arenaName = (arena >= 0 && arena <= kLastArena) ? arenaNames[arena] : "error!";
        stats->addToStat("total_number_of_deaths", engine::Value(1));
        stats->addToStat(std::string("total_number_of_deaths_") + arenaName, engine::Value(1));
    }
    // The death thresholds are checked against the running total even after a won round; each one
    // reached unlocks, so 60 deaths unlocks the thresholds at 5, 15 and 50.
    const dzStatRecord* deaths = stats->findStat("total_number_of_deaths");
    const int32_t count = deaths ? deaths->value.asInt() : 0;
    const std::pair<int32_t, int> thresholds[] = { { 5, 0 }, { 15, 12 }, { 50, 13 }, { 250, 14 }, { 1000, 15 } };
    for (const auto& [least, achievement] : thresholds) {
        if (count >= least) {
            unlockAchievement(achievement);
        }
    }
}

void dzGameScene::setPlayersInput(bool enabled)
{
    for (gbxPlayer* player : players) {
        player->setInputEnabled(enabled);
    }
}

// Runs before every end board. It turns off each player's input and disables the screen effects,
// with one zero-length update after disabling them.
void dzGameScene::releasePlayers()
{
    for (gbxPlayer* player : players) {
        if (player->inputEnabled) {
            player->setInputEnabled(false);
        }
    }
    screenEffects.enabled = false;
    screenEffects.update(0.0f);
}

void dzGameScene::showGameOverMenu(float /*dt*/)
{
    releasePlayers();
    // Campaign has its own success and failure boards, so it shows nothing here.
    switch (roundMode()) {
    case kDzGameModeArcade:
        pushBoard(dzRoundBoards::kArcadeGameOver);
        break;
    case kDzGameModeVersus:
        pushBoard(dzRoundBoards::kVersusButtonsGameOver);
        break;
    case kDzGameModeCoop:
        pushBoard(dzRoundBoards::kCoopButtonsGameOver);
        break;
    default:
        break;
    }
}

void dzGameScene::showChallengeWon(float /*dt*/)
{
    releasePlayers();
    // The last challenge replaces the whole scene with the cut-scene under a 2 s fade; if the
    // cut-scene cannot be made, the usual success board shows.
    if (isLastChallenge()) {
        if (engine::Node* cutScene = makeBoard(dzRoundBoards::kLastAct)) {
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(cutScene);
            director()->replaceScene(engine::TransitionFade::create(2.0f, scene, engine::Color3B(0, 0, 0)));
            return;
        }
        engine::logMessage("dzGameScene: the last cut-scene cannot be made; the success board shows instead");
    }
    pushBoard(dzRoundBoards::kChallengeSucceeded);
}

engine::Node* dzGameScene::makeBoard(
    const char* name, const std::string& textKey, std::function<void(engine::Node*)> done)
{
    dzRoundBoardRequest request;
    request.scene = this;
    request.textKey = textKey;
    request.done = std::move(done);
    return dzRoundBoards::create(name, request);
}

void dzGameScene::pushBoard(const char* name, std::function<void(engine::Node*)> done)
{
    engine::Node* board = makeBoard(name, {}, std::move(done));
    // Only menu screens are pushed. Any other board is logged, and a null board is skipped
    // silently.
    if (auto* menu = dynamic_cast<dzMenuScene*>(board)) {
        menuController.push(menu, kMenuZ);
    } else if (board) {
        engine::logMessage("dzGameScene: the board '%s' is not a menu screen", name);
    }
}

void dzGameScene::showChallengeFailed(float /*dt*/)
{
    releasePlayers();
    pushBoard(dzRoundBoards::kChallengeFailed);
}

void dzGameScene::onPlayerDied(engine::EventCustom* /*event*/)
{
    // Arcade ends on any death, and campaign leaves the outcome to the manager's finish(false).
    // Other modes do nothing with this event here.
    switch (roundMode()) {
    case kDzGameModeArcade:
        gameModeDidFinish(modeManager, false);
        break;
    case kDzGameModeCampaign:
        if (modeManager) {
            modeManager->finish(false);
        }
        break;
    default:
        break;
    }
}

void dzGameScene::onCartObjectArrived(engine::EventCustom* event)
{
    const auto* carrier = static_cast<engine::Node*>(event->getUserData());
    // Only the two sweeper tags show the push arrows: x scale 2 points them one way and -2 mirrors
    // them for the reverse sweeper.
    if (!carrier || (carrier->getTag() != kTrapSweeper && carrier->getTag() != kTrapSweeperReverse)) {
        return;
    }
    const float scaleX = carrier->getTag() == kTrapSweeper ? 2.0f : -2.0f;
    for (engine::Sprite* arrow : { pushArrowLeft, pushArrowRight }) {
        arrow->setScaleX(scaleX);
        arrow->setVisible(true);
    }
}

void dzGameScene::onCartObjectRemoved(engine::EventCustom* /*event*/)
{
    // Any removed carrier hides the push arrows, sweeper or not.
    pushArrowLeft->setVisible(false);
    pushArrowRight->setVisible(false);
}

void dzGameScene::onCardActivated(engine::EventCustom* event)
{
    const auto* activation = static_cast<const dzCardActivation*>(event->getUserData());
    // Only vertical-loop cards show the loop arrows, but any deactivation hides them.
    if (activation && activation->definition && activation->definition->type == kCardVerticalLoop) {
        loopArrowTop->setVisible(true);
        loopArrowBottom->setVisible(true);
    }
}

void dzGameScene::onCardDeactivated(engine::EventCustom* /*event*/)
{
    loopArrowTop->setVisible(false);
    loopArrowBottom->setVisible(false);
}

void dzGameScene::onPauseRequest(engine::EventCustom* /*event*/)
{
    // Held moves end here, and pause leaves the players' input off until resume.
    pause();
    // Held moves end with the request; input stays off until the round resumes.
    for (gbxPlayer* player : players) {
        player->leftHeld = false;
        player->rightHeld = false;
    }
}

// Pauses the arena tree and the manager's own callbacks. The scene's fixed step keeps running, and
// the paused flag makes it skip the work.
void dzGameScene::setArenaPaused(bool pause)
{
    setTreePaused(arenaRoot, pause);
    if (modeManager) {
        if (pause) {
            director()->getScheduler()->pauseTarget(modeManager);
        } else {
            director()->getScheduler()->resumeTarget(modeManager);
        }
    }
}

void dzGameScene::pause()
{
    // Acts only during intro, card selection or playing, and only when not already paused.
    if (paused || state < kDzSceneStateIntro || state > kDzSceneStatePlaying) {
        return;
    }
    paused = true;
    setCursorHidden(false);
    setArenaPaused(true);
    setPlayersInput(false);
    removeListeners();
    dzAudioManager::getInstance()->pauseAllEvents();
    // The pause board's done callback resumes the round.
    pushBoard(dzRoundBoards::kPause, [this](engine::Node*) { resume(); });
    dispatch("event_game_did_pause");
}

void dzGameScene::resume()
{
    // Refused while the overlay is up or while more than two menus are stacked; with three on the
    // stack, the top one must close first.
    if (!paused || overlayActive || menuController.count() > 2) {
        return;
    }
    dzAudioManager::getInstance()->resumeAllEvents();
    dispatch("event_game_did_unpause");
    paused = false;
    setCursorHidden(true);
    setArenaPaused(false);
    setPlayersInput(true);
    addListeners();
    // Takes the pause board off the stack.
    menuController.pop();
}

void dzGameScene::restart()
{
    if (paused) {
        return;
    }
    // The next round's set-up stops this one's steps: build it before letting go.
    engine::Scene* next = createScene(true);
    if (!next) {
        // createScene's init cleared the shared flag, so it is set back from whether this scene is
        // still running.
        gameSceneRunning = isRunning();
        engine::logMessage("dzGameScene: restart refused; the round goes on");
        return;
    }
    // Coins are banked, and listeners and callbacks are dropped, before the fade so the old round
    // does nothing more.
    bankArcadeCoins();
    removeListeners();
    removeControlListener();
    unscheduleAllCallbacks();
    director()->replaceScene(engine::TransitionFade::create(0.2f, next, engine::Color3B(0, 0, 0)));
}

void dzGameScene::onExitTransitionDidStart()
{
    // On leaving the stage, steps stop and coins are banked. The director is resumed, all
    // listeners and callbacks are removed and the audience stops. paused is set so that later
    // steps and pause requests do nothing.
    gameSceneRunning = false;
    bankArcadeCoins();
    director()->resume();
    removeControlListener();
    removeListeners();
    unscheduleAllCallbacks();
    if (background && background->audience) {
        background->audience->stop();
    }
    paused = true;
    Layer::onExitTransitionDidStart();
}

void dzGameScene::onOverlayActivated(const steam::GameOverlayActivated& payload)
{
    // An active value of 1 means the overlay is shown; showing it pauses the round, and while it
    // stays up resume is refused.
    overlayActive = payload.active == 1;
    if (overlayActive && !paused) {
        pause();
    }
}

void dzGameScene::setCursorHidden(bool hidden)
{
    // Does nothing without a GL view.
    if (engine::GLView* view = director()->getOpenGLView()) {
        view->setCursorHidden(hidden);
    }
}
