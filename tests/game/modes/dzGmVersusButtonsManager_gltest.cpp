/*
 * Tests the versus-buttons mode, in which two players capture buttons by standing on them until a
 * shared fill clock runs out. The fixture logs flash and new-round events and the countdown's
 * sounds, sets the match to three buttons, and can rebuild the manager. startFreed removes the
 * cages and brings up the first button, and gameStep runs the manager before the entity world, in
 * the order the scene uses. Win counts are static on the manager class, so setup has to clear them
 * and tests read them through its static accessors.
 */
#include "game/modes/dzGmVersusButtonsManager.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/ProgressTimer.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/nodes/dzCage.h"
#include "game/arena/pickups/dzButton.h"
#include "tests/game/modes/ModeTestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

using engine::Vec2;

const char* const kVersusConfig = R"({
    "buttonFillDuration": 1.0, "respawnProtectionDuration": 2.5, "respawnDuration": 4,
    "playerCollision": true, "playerStun": true
})";

// Holds a button while a test watches it: the round frees a captured button
// as soon as its explosion ends, which can be the very step that captured it.
class HeldButton {
public:
    explicit HeldButton(dzButton* button)
        : button(button)
    {
        if (button) {
            // Each retain is paired with the release in the destructor, and copying is deleted, so
            // one held button is never released twice.
            button->retain();
        }
    }
    ~HeldButton()
    {
        if (button) {
            button->release();
        }
    }
    HeldButton(const HeldButton&) = delete;
    HeldButton& operator=(const HeldButton&) = delete;

    dzButton* operator->() const { return button; }
    dzButton* get() const { return button; }

private:
    dzButton* button;
};

// A versus-buttons manager on the mode test's world with both players on the
// floor, a match of three buttons; flashes and new rounds are logged, and so
// are the countdown's sounds with their "go" value.
class VersusButtonsTest : public tvtest::ModeTest {
protected:
    void SetUp() override
    {
        ModeTest::SetUp();
        listen("event_flash_grid_lights");
        listen("event_new_round");
        // Each sound becomes a log line with every parameter value cut to an int, so the
        // countdown's go=0 and go=1 can be compared as text.
        dzArenaServices::get().playEventAt
            = [this](const std::string& path, const std::vector<dzAudioParameter>& parameters, float) {
                  std::string entry = "sound:" + path;
                  for (const dzAudioParameter& parameter : parameters) {
                      entry += " " + parameter.name + "=" + std::to_string(static_cast<int>(parameter.value));
                  }
                  log.push_back(entry);
                  return -1;
              };
        // The global setup is saved before NumberOfButtons changes and restored in TearDown, so
        // later tests see it unchanged.
        savedSetup = currentGameSetup;
        currentGameSetup.params["NumberOfButtons"] = engine::Value(3);
        addPlayer(0, 480, 49.5f);
        addPlayer(1, 100, 49.5f);
        setUpManager();
    }

    void TearDown() override
    {
        delete manager;
        manager = nullptr;
        currentGameSetup = savedSetup;
        ModeTest::TearDown();
    }

    void setUpManager()
    {
        // Deleting the old manager lets a test rebuild it after changing the arena or the button
        // count; each build reads the same config file.
        delete manager;
        manager = new dzGmVersusButtonsManager();
        manager->scene = roundScene;
        ASSERT_TRUE(manager->setupFromFile(
            &world, entityWorld.get(), &players, writeConfig("versus_test.dat", kVersusConfig)));
        manager->delegate = &modeDelegate;
        manager->railManager = &rails;
    }

    // Started, with the cages gone and the first button on the field.
    void startFreed()
    {
        // Set by hand, because the manager keeps a target of 5 until the scene stores the match's
        // target.
        manager->target = 3;
        manager->start();
        entityWorld->removeCages();
        step();
    }

    // One fixed step as the scene runs it: the manager, then the entity world.
    void gameStep()
    {
        manager->update(tvtest::kArenaStep);
        step();
    }

    // The button that can be captured (waiting ones appear first).
    dzButton* standingButton()
    {
        // Pending spawns are brought in first, so a button still waiting out its delay is found;
        // exploded buttons are skipped as already captured.
        spawnPending();
        for (dzPickup* pickup : pickupsOfType(kDzPickupButton)) {
            auto* button = static_cast<dzButton*>(pickup);
            if (!button->exploded) {
                return button;
            }
        }
        ADD_FAILURE() << "no button stands";
        return nullptr;
    }

    void standOn(int32_t index, const dzButton* button)
    {
        players[static_cast<size_t>(index)]->setPosition(button->getPosition());
    }
    void stepOff(int32_t index)
    {
        players[static_cast<size_t>(index)]->setPosition(100.0f + 300.0f * index, 400.0f);
    }

    // The player stands on the standing button until it is captured; the
    // steps it took.
    int captureBy(int32_t index)
    {
        // Held so its exploded flag can still be read after the step that captured it and freed
        // it.
        const HeldButton button(standingButton());
        if (!button.get()) {
            return 0;
        }
        int steps = 0;
        // The player is put back on the button each step; the 200-step bound ends the loop if the
        // button never fills.
        while (!button->exploded && steps < 200) {
            standOn(index, button.get());
            gameStep();
            ++steps;
        }
        stepOff(index);
        return steps;
    }

    dzGameSetup savedSetup;
    dzGmVersusButtonsManager* manager = nullptr;
};

TEST_F(VersusButtonsTest, SetUpEmptiesTheCountsCagesThePlayersAtTheirArenasStartAndShowsNoButtonsYet)
{
    const std::vector<dzSpriteEntity*> cages = entityWorld->getCages();
    ASSERT_EQ(cages.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(static_cast<dzCage*>(cages[i])->caged, players[i]);
        EXPECT_EQ(cages[i]->getLocalZOrder(), 44);
        EXPECT_TRUE(cages[i]->getPosition().equals(players[i]->getPosition()));
    }
    // One pair per arena: player one on the right, player two on the left.
    const std::pair<Vec2, Vec2> starts[] = { { Vec2(833, 441), Vec2(129, 441) },
        { Vec2(845, 441), Vec2(108, 441) }, { Vec2(877, 441), Vec2(76, 441) } };
    for (int32_t arena = 0; arena < 3; ++arena) {
        // The count planted before each rebuild must be gone after it.
        dzGmVersusButtonsManager::getPlayerWins(1) = 4;
        currentGameSetup.arena = arena;
        setUpManager();
        EXPECT_TRUE(dzGmVersusButtonsManager::playerWins.empty()) << "arena " << arena;
        EXPECT_TRUE(players[0]->getPosition().equals(starts[arena].first)) << "arena " << arena;
        EXPECT_TRUE(players[1]->getPosition().equals(starts[arena].second)) << "arena " << arena;
    }
    EXPECT_EQ(dzGmVersusButtonsManager::findPlayerWins(0), dzGmVersusButtonsManager::playerWins.end());
    EXPECT_EQ(manager->target, 5) << "until the scene stores the match's target";
    EXPECT_FLOAT_EQ(players[1]->getScaleX(), 2.0f);
    for (const gbxPlayer* player : players) {
        EXPECT_FLOAT_EQ(player->respawnProtection, 2.5f);
        EXPECT_FLOAT_EQ(player->respawnDelay, 4.0f);
        EXPECT_TRUE(player->playerCollision);
        EXPECT_TRUE(player->playerStun);
        // Lives are -1 here, where the bombs mode gives three.
        EXPECT_FLOAT_EQ(player->maxLives, -1.0f);
        EXPECT_FLOAT_EQ(player->livesLeft, -1.0f);
    }
    EXPECT_FLOAT_EQ(manager->buttonFillDuration, 1.0f);
    for (dzHUDCounter* counter : { manager->counterOne, manager->counterTwo }) {
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->getParent(), roundScene);
        EXPECT_EQ(counter->getLocalZOrder(), 99);
        EXPECT_EQ(counter->text, "0/3");
        EXPECT_FLOAT_EQ(counter->spacing, 5.0f);
    }
    EXPECT_TRUE(manager->counterOne->getPosition().equals(Vec2(135, 598)));
    EXPECT_TRUE(manager->counterTwo->getPosition().equals(Vec2(1003, 598)));
    EXPECT_EQ(manager->counterTwo->iconSide, 1);
    EXPECT_TRUE(pickupsOfType(kDzPickupButton).empty());
}

TEST_F(VersusButtonsTest, AMatchWithoutAUsableNumberOfButtonsGoesToFive)
{
    // Zero, a negative count and a missing key all give the default of 5, and a rebuilt manager's
    // counters show it.
    for (const int buttons : { 0, -2 }) {
        currentGameSetup.params["NumberOfButtons"] = engine::Value(buttons);
        EXPECT_EQ(dzGmVersusButtonsManager::getMatchTarget(), 5) << buttons;
    }
    currentGameSetup.params.erase("NumberOfButtons");
    EXPECT_EQ(dzGmVersusButtonsManager::getMatchTarget(), 5);
    setUpManager();
    EXPECT_EQ(manager->counterOne->text, "0/5");
}

TEST_F(VersusButtonsTest, TheCountdownFreesThePlayersAndStartsTheTrapsOnGo)
{
    manager->start();
    ASSERT_NE(manager->countdownLabel, nullptr);
    EXPECT_EQ(manager->countdownLabel->getString(), "3");
    EXPECT_EQ(manager->countdownLabel->getParent(), layer);
    EXPECT_FLOAT_EQ(manager->countdownLabel->getScale(), 4.0f);
    // The first button comes at start, at a fixed spot on no grid cell (-1), pressable by anybody,
    // and it marks no cell as occupied.
    const std::vector<dzPickup*> first = pickupsOfType(kDzPickupButton);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0]->getPosition().equals(Vec2(480, 540)));
    EXPECT_EQ(static_cast<dzButton*>(first[0])->cell, -1);
    EXPECT_EQ(static_cast<dzButton*>(first[0])->buttonType, dzButton::kAnybody);
    EXPECT_FLOAT_EQ(static_cast<dzButton*>(first[0])->fillDuration, 1.0f);
    EXPECT_TRUE(manager->occupiedCells.empty());

    std::vector<std::string> shown;
    int frames = 0;
    // Only changes of the label text are kept, which gives the sequence 3, 2, 1; the 300-frame
    // bound ends the loop if the traps never start.
    while (!rails.isStarted() && frames < 300) {
        const std::string text = manager->countdownLabel->getString();
        if (shown.empty() || shown.back() != text) {
            shown.push_back(text);
        }
        EXPECT_EQ(entityWorld->getCages().size(), 2u) << "caged until GO! (frame " << frames << ")";
        frame();
        ++frames;
    }
    // After one more step the label shows GO! and both cages are gone.
    step();
    // Each step of the countdown starts on the frame after the last one ended.
    EXPECT_NEAR(frames, 180, 5) << "three seconds";
    EXPECT_EQ(shown, (std::vector<std::string> { "3", "2", "1" }));
    EXPECT_EQ(manager->countdownLabel->getString(), "GO!");
    EXPECT_TRUE(entityWorld->getCages().empty());
    EXPECT_EQ(logged("sound:"),
        (std::vector<std::string> { "sound:event:/Other/MultiPlayer/mp_countDown go=0",
            "sound:event:/Other/MultiPlayer/mp_countDown go=0",
            "sound:event:/Other/MultiPlayer/mp_countDown go=0",
            "sound:event:/Other/MultiPlayer/mp_countDown go=1" }));
}

TEST_F(VersusButtonsTest, TheFillClockKeepsItsValueBetweenPressersAndTheLastPresserCaptures)
{
    startFreed();
    const HeldButton button(standingButton());
    ASSERT_NE(button.get(), nullptr);
    // The first step presses, the next 48 fill.
    for (int i = 0; i < 49; ++i) {
        standOn(0, button.get());
        gameStep();
    }
    // 48 filling steps of 1/60 s against a 1 s fill give 0.8, and the button's own clock shows 80
    // percent.
    EXPECT_NEAR(manager->fillClock, 0.8f, 0.001f);
    EXPECT_NEAR(button->clock()->fill->getPercentage(), 80.0f, 0.1f);
    stepOff(0);
    // The button goes up at the second update without a touch.
    for (int i = 0; i < 30; ++i) {
        gameStep();
    }
    // Those two updates add 2/60 to 0.8, giving 50/60, and the clock then holds that value.
    EXPECT_NEAR(manager->fillClock, 50.0f / 60.0f, 0.001f) << "neither drains nor resets";

    // Player two needs one press step plus the remaining 10/60 s of fill, about 11 steps; the
    // 60-step bound only guards the loop.
    int steps = 0;
    while (!button->exploded && steps < 60) {
        standOn(1, button.get());
        gameStep();
        ++steps;
    }
    EXPECT_NEAR(steps, 11.5f, 1.0f) << "the press, then the rest of the fill";
    EXPECT_EQ(dzGmVersusButtonsManager::playerWins, (std::map<int32_t, int32_t> { { 1, 1 } }));
    EXPECT_EQ(manager->counterOne->text, "0/3");
    EXPECT_EQ(manager->counterTwo->text, "1/3");
    EXPECT_EQ(manager->fillClock, 0.0f);
    EXPECT_EQ(logged("event:"), std::vector<std::string> { "event:event_flash_grid_lights" });

    // The next button waits half a second, on a cell away from both players.
    const auto& pending = entityWorld->pickupsController.pendingSpawns;
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_FLOAT_EQ(pending[0].delay, 0.5f);
    auto* next = static_cast<dzButton*>(pending[0].pickup);
    EXPECT_EQ(manager->occupiedCells, (std::set<int> { next->cell }));
    for (const gbxPlayer* player : players) {
        EXPECT_GE(grid.getCellCenter(next->cell).getDistance(player->getPosition()), 350.0f);
    }
    EXPECT_TRUE(next->getPosition().equals(manager->getCellPosition(next->cell, Vec2(0, 1))));
}

TEST_F(VersusButtonsTest, EverySecondCaptureIsANewRoundAndEachCaptureAtTheTargetEndsTheMatch)
{
    startFreed();
    struct Capture {
        int32_t player;
        size_t newRounds;
        size_t finishes;
    };
    // The sixth capture brings player two to the target too: both counts report.
    const Capture captures[]
        = { { 0, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 }, { 1, 2, 0 }, { 0, 2, 1 }, { 1, 3, 3 } };
    int number = 0;
    for (const Capture& capture : captures) {
        ++number;
        EXPECT_GT(captureBy(capture.player), 0);
        EXPECT_EQ(logged("event:event_new_round").size(), capture.newRounds) << "after capture " << number;
        EXPECT_EQ(modeDelegate.finishes.size(), capture.finishes) << "after capture " << number;
    }
    EXPECT_EQ(dzGmVersusButtonsManager::getTotalWins(), 6);
    EXPECT_EQ(dzGmVersusButtonsManager::getPlayerWins(0), 3);
    EXPECT_EQ(modeDelegate.finishes, (std::vector<bool> { true, true, true }));
    EXPECT_FALSE(manager->ended) << "the end goes straight to the delegate";
    EXPECT_TRUE(manager->running);
}

TEST_F(VersusButtonsTest, ALostButtonIsReplacedAtOnceAndItsCellFreedWhenItLeaves)
{
    startFreed();
    captureBy(0);
    // After a capture the next button is on a grid cell; when it falls out of the arena, its
    // replacement comes at once rather than after the half-second delay.
    dzButton* lost = standingButton();
    const int lostCell = lost->cell;
    ASSERT_GE(lostCell, 0);
    lost->fellOutOfArena();
    std::vector<dzPickup*> standing = pickupsOfType(kDzPickupButton);
    ASSERT_EQ(standing.size(), 1u);
    auto* replacement = static_cast<dzButton*>(standing.back());
    EXPECT_NE(replacement, lost);
    EXPECT_EQ(replacement->getParent(), layer) << "at once";
    // The lost cell is freed only once the lost button has left the world, which takes two steps;
    // the replacement's cell stays occupied.
    step();
    step();
    EXPECT_EQ(manager->occupiedCells.count(lostCell), 0u);
    EXPECT_EQ(manager->occupiedCells.count(replacement->cell), 1u);
}

TEST_F(VersusButtonsTest, StopLeavesOnlyTheWinnerStanding)
{
    startFreed();
    // A target of 1 makes player two's capture the win; stop then removes the waiting button and
    // the loser, blocks respawns and caps both players at one life.
    manager->target = 1;
    captureBy(1);
    dzButton* next = standingButton();
    step();
    manager->stop();
    EXPECT_FALSE(manager->running);
    EXPECT_TRUE(next->removed);
    EXPECT_TRUE(players[0]->removed);
    EXPECT_FALSE(players[1]->removed);
    for (const gbxPlayer* player : players) {
        EXPECT_TRUE(player->respawnBlocked);
        EXPECT_FLOAT_EQ(player->maxLives, 1.0f);
    }
}

// Whether the colour is the text's own colour or a shade of it towards black
// (the text's edge blending into its outline).
bool darkerShade(const tvtest::Rgba& colour, const tvtest::Rgba& text)
{
    // Projects the colour onto the text colour's RGB direction: k is the best scale, and every
    // channel must be within 10 of k times the text. For text (74, 94, 122) and colour (37, 47,
    // 61), along is 14598 and length 29196, so k = 0.5 and each channel is within 1, which counts
    // as a darker shade. A k above 1.05 is lighter than the text and is refused.
    double along = 0.0;
    double length = 0.0;
    for (size_t i = 0; i < 3; ++i) {
        along += colour[i] * text[i];
        length += text[i] * text[i];
    }
    const double k = along / length;
    for (size_t i = 0; i < 3; ++i) {
        if (k > 1.05 || std::abs(colour[i] - k * text[i]) > 10.0) {
            return false;
        }
    }
    return true;
}

// The "+1" over a capturer keeps its player's slate or brown, dim on every
// arena's sky, and reads as large text through a black outline all round:
// every pixel beside its text that is not text itself (or its edge blending
// into the outline) stands 3:1 against it.
TEST_F(VersusButtonsTest, TheCapturesPlusOneReadsOnEveryArenasSky)
{
    struct Case {
        int32_t player;
        tvtest::Rgba text;
    };
    for (const tvtest::Rgba& sky :
        { tvtest::rgba(resgen::kSky), tvtest::rgba(resgen::kDusk), tvtest::rgba(resgen::kValley) }) {
        for (const Case& c : { Case { 0, { 74, 94, 122, 255 } }, Case { 1, { 156, 92, 45, 255 } } }) {
            SCOPED_TRACE("player " + std::to_string(c.player) + " on the sky " + std::to_string(sky[0]) + ","
                + std::to_string(sky[1]) + "," + std::to_string(sky[2]));
            // Each case gets a fresh manager and a solid backdrop in the sky colour, drawn at z -1
            // behind the layer's contents.
            setUpManager();
            startFreed();
            engine::LayerColor* backdrop
                = engine::LayerColor::create(engine::Color4B(sky[0], sky[1], sky[2], 255));
            _scene->addChild(backdrop, -1);
            ASSERT_GT(captureBy(c.player), 0);
            // Players are hidden so their sprites cannot fall inside the scanned box.
            for (gbxPlayer* player : players) {
                player->setVisible(false);
            }
            frame();
            engine::Label* plusOne = nullptr;
            // Walks the whole layer tree for a "+1" label whose red and green match this player's
            // colour; a later match replaces an earlier one.
            std::function<void(engine::Node*)> find = [&](engine::Node* node) {
                auto* label = dynamic_cast<engine::Label*>(node);
                if (label && label->getString() == "+1" && label->getColor().r == c.text[0]
                    && label->getColor().g == c.text[1]) {
                    plusOne = label;
                }
                for (engine::Node* child : node->getChildren()) {
                    find(child);
                }
            };
            find(layer);
            ASSERT_NE(plusOne, nullptr);
            // The text's box in the window, a few pixels wider all round.
            const engine::Size size = plusOne->getContentSize();
            const Vec2 low = plusOne->convertToWorldSpace(Vec2::ZERO) - Vec2(4, 4);
            const Vec2 high = plusOne->convertToWorldSpace(Vec2(size.width, size.height)) + Vec2(4, 4);
            int text = 0;
            int weak = 0;
            // Only pixels within 10 of the text colour count as text, and each of their four
            // neighbours must be a darker shade of it or stand at least 3:1 against it.
            for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
                for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
                    if (!tvtest::near(tvtest::pixelAt(x, y), c.text, 10)) {
                        continue;
                    }
                    ++text;
                    for (const auto& [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } }) {
                        const tvtest::Rgba beside = tvtest::pixelAt(x + dx, y + dy);
                        const bool readable
                            = darkerShade(beside, c.text) || tvtest::contrastRatio(beside, c.text) >= 3.0;
                        weak += readable ? 0 : 1;
                    }
                }
            }
            EXPECT_GT(text, 20) << "the text in its colour";
            EXPECT_EQ(weak, 0) << "pixels beside the text below 3:1";
            // The label's parent and the backdrop are removed and the players shown again, so none
            // of them is in the next case's scan.
            plusOne->getParent()->removeFromParent();
            backdrop->removeFromParent();
            for (gbxPlayer* player : players) {
                player->setVisible(true);
            }
        }
    }
}

} // namespace
