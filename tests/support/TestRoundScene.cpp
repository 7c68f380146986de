/*
 * A self-contained test round. init builds a 30 by 20 cell level, one or two players and a ball,
 * and seeds the random source before any of them can draw from it. update turns frame time into
 * whole fixed steps. Each step may kick the ball, then advances physics, then entities, then
 * notifies the observer. onControl, registered in onEnter and removed in onExit, writes control
 * events into the players' input flags, which the entity update reads on the next step.
 */
#include "tests/support/TestRoundScene.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scenegraph/Node.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzRandom.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/arena/dzFixedStepObserver.h"
#include "game/arena/entities/dzSpriteEntity.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/player/gbxPlayer.h"

#include <array>

namespace tvtest {

namespace {

// Level size in cells; levelCells indexes row by row, and init sizes the grid to match.
constexpr int32_t kCols = 30;
constexpr int32_t kRows = 20;
constexpr int32_t kPlatform = 3;
// The ball is kicked on every step whose count is a multiple of this.
constexpr int kKickEvery = 30;

// Floor on row 0, platforms on row 5 (columns 4 to 9) and row 9 (18 to 25).
std::array<int32_t, kCols * kRows> levelCells()
{
    // Index is row * kCols + col: the row-5 platform starts at 5 * 30 + 4 = 154. Row 0 is the
    // floor, and every cell left at zero stays empty.
    std::array<int32_t, kCols * kRows> cells {};
    for (int32_t col = 0; col < kCols; ++col) {
        cells[col] = kPlatform;
    }
    for (int32_t col = 4; col <= 9; ++col) {
        cells[5 * kCols + col] = kPlatform;
    }
    for (int32_t col = 18; col <= 25; ++col) {
        cells[9 * kCols + col] = kPlatform;
    }
    return cells;
}

// A plain entity with a falling body of 16 x 16 points.
class Ball : public dzSpriteEntity {
public:
    static Ball* create(gbxWorld* world, const engine::Vec2& position)
    {
        auto* ball = new Ball();
        ball->initWithFrameName("TVL_coins_gold_01.png", world);
        gbxMovableObject* body = world->acquireBody();
        body->reset(16.0f, 16.0f, 1.0f);
        ball->setBody(body);
        ball->setPosition(position);
        ball->autorelease();
        return ball;
    }
};

} // namespace

TestRoundScene* TestRoundScene::create()
{
    auto* scene = new TestRoundScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool TestRoundScene::init()
{
    if (!Scene::init()) {
        return false;
    }
    // Seeded first, so every random draw in the round follows from the same starting state.
    dzRandom::seedForRound();
    // 960 x 640 is exactly 30 x 20 cells of 32 points, the size of the array from levelCells.
    _grid.init(32, 32, 960, 640, 0, 0);
    const auto cells = levelCells();
    _grid.setCells(cells.data());
    _world.grid = &_grid;
    _world.gravity = 45.0f;

    _arenaRoot = engine::Node::create();
    _arenaRoot->setPosition(89.0f, 0.0f);
    addChild(_arenaRoot, 1);
    _entityWorld.init(_arenaRoot, &_world, nullptr);

    // Any player count other than 2 gives a single player.
    const int count = dzGameSetup::getNumberOfPlayers() == 2 ? 2 : 1;
    for (int index = 0; index < count; ++index) {
        // Players start at x 200 and, for the second, 700.
        gbxPlayer* player = gbxPlayer::create(&_world, index, engine::Vec2(200.0f + 500.0f * index, 60.0f));
        if (!player) {
            return false;
        }
        // A lone player obeys input meant for any player index.
        player->acceptsAnyPlayerInput = count == 1;
        player->setEntityWorld(&_entityWorld);
        _arenaRoot->addChild(player, 10);
        _players.push_back(player);
    }

    _ball = Ball::create(&_world, engine::Vec2(480.0f, 300.0f));
    _entityWorld.addEntity(_ball, 20);
    return true;
}

void TestRoundScene::onEnter()
{
    Scene::onEnter();
    _controlListener = engine::EventListenerCustom::create(
        kDzControlEventName, [this](engine::EventCustom* event) { onControl(event); });
    getEventDispatcher()->addEventListenerWithFixedPriority(_controlListener, -99);
    scheduleUpdate();
}

void TestRoundScene::onExit()
{
    getEventDispatcher()->removeEventListener(_controlListener);
    _controlListener = nullptr;
    unscheduleUpdate();
    Scene::onExit();
}

void TestRoundScene::update(float dt)
{
    _accumulator += dt;
    // With dt 0.04, two steps run (0.04 to 0.0233 to 0.0067) and 0.0067 carries to the next frame.
    // Past 25 steps, the rest of the time also stays in the accumulator.
    for (int taken = 0; _accumulator >= kStep && taken < kMaxStepsPerFrame; ++taken) {
        _accumulator -= kStep;
        fixedStep();
    }
}

void TestRoundScene::fixedStep()
{
    ++_steps;
    // Each kick takes one random draw, so the random state, and with it the round hash, moves on
    // every 30th step.
    if (_steps % kKickEvery == 0 && _ball->body) {
        _ball->body->force.x += static_cast<float>(dzRandom::next() % 400 - 200);
        _ball->body->force.y += 300.0f;
    }
    // Physics runs before the entity update, so entities see this step's contacts, and the
    // observer sees the finished step.
    _world.step(kStep);
    _entityWorld.update(_players, kStep);
    dzFixedStepObserver::notify(_entityWorld, _steps);
}

void TestRoundScene::onControl(engine::EventCustom* event)
{
    // The event's user data is taken to be a dzControlInput without a check.
    const auto* input = static_cast<const dzControlInput*>(event->getUserData());
    for (gbxPlayer* player : _players) {
        // Index -1 addresses every player.
        const bool mine = input->player == player->playerIndex || input->player == -1
            || player->acceptsAnyPlayerInput;
        if (!mine || !player->inputEnabled) {
            continue;
        }
        switch (input->control) {
        case kDzControlLeft:
            player->leftHeld = input->pressed;
            break;
        case kDzControlRight:
            player->rightHeld = input->pressed;
            break;
        case kDzControlJump:
            player->jumpHeld = input->pressed;
            if (input->pressed) {
                // Set only on a press; this handler never clears it.
                player->jumpPressed = true;
                dzAudioManager::getInstance()->playEvent("event:/Other/coin/pickup");
            }
            break;
        default:
            break;
        }
    }
}

} // namespace tvtest
