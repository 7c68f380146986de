/*
 * Drives the campaign challenge menu on a real render loop. Each test prepares a save through the
 * CampaignTest fixture, pushes the menu onto the scene controller, feeds control taps and then
 * reads the buttons back out of the menu's cells. The callbacks installed when opening record each
 * challenge the menu reports as chosen and count back requests, so assertions see what the menu
 * tells its owner. Challenges are numbered 1 to 10 within an arena, while the first button's label
 * shows the number across arenas.
 */
#include "game/frontend/dzMenuCampaign.h"

#include "engine/rendering/text/Label.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzChallengeButton.h"
#include "tests/game/frontend/CampaignTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace engine;

class dzMenuCampaignTest : public tvtest::CampaignTest {
protected:
    // Creates the menu for a zero-based arena and hooks the callbacks before the first frame, so
    // cells and the selection exist when the test reads them.
    dzMenuCampaign* open(int arena)
    {
        campaign = dzMenuCampaign::create(arena);
        EXPECT_NE(campaign, nullptr);
        controller.push(campaign);
        campaign->onChallengeSelected = [this](int c) { chosen.push_back(c); };
        campaign->onBack = [this] { ++backs; };
        frame();
        return campaign;
    }
    // Returns null when no cell holds a challenge button with that number, so a caller that
    // dereferences the result must know the button exists.
    dzChallengeButton* button(int c) const
    {
        for (const auto& cell : campaign->menu->cells) {
            if (auto* b = dynamic_cast<dzChallengeButton*>(cell->item); b && b->challengeNum == c) {
                return b;
            }
        }
        return nullptr;
    }
    // A missing button counts as locked here.
    std::set<int> unlocked() const
    {
        std::set<int> numbers;
        for (int c = 1; c <= 10; ++c) {
            if (button(c) && !button(c)->disabled) {
                numbers.insert(c);
            }
        }
        return numbers;
    }
    // The challenge of the current cell, 0 for the back button.
    int current() const
    {
        auto* b = dynamic_cast<dzChallengeButton*>(campaign->menu->currentCell->item);
        return b ? b->challengeNum : 0;
    }

    dzMenuCampaign* campaign = nullptr;
    // Challenge numbers in the order that onChallengeSelected reported them.
    std::vector<int> chosen;
    int backs = 0;
};

TEST_F(dzMenuCampaignTest, TheUnlockChainRunsAcrossArenasAndSelectsTheHighestUnlocked)
{
    struct Case {
        const char* name;
        int arena;
        std::initializer_list<int> completed;
        std::set<int> unlocked;
        int selected;
    };
    // Completing challenge N opens N+1, and completing the tenth of one arena opens the first of
    // the next. With 1, 2 and 7 done, 3 and 8 are open and 8, the highest, is selected. An arena
    // with nothing open still selects 1.
    const Case cases[] = {
        { "fresh save, arena one", 0, {}, { 1 }, 1 },
        { "fresh save, arena two", 1, {}, {}, 1 },
        { "fresh save, arena three", 2, {}, {}, 1 },
        { "1 to 4 done", 0, { 1, 2, 3, 4 }, { 1, 2, 3, 4, 5 }, 5 },
        { "all ten done", 0, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, 10 },
        { "the tenth of arena one opens arena two's first", 1, { 10 }, { 1 }, 1 },
        { "a gap", 0, { 1, 2, 7 }, { 1, 2, 3, 8 }, 8 },
    };
    for (const Case& c : cases) {
        // Clears the controller and restores a fresh save before each case, so no unlock leaks
        // from one case into the next.
        controller.clear();
        freshSave();
        complete(c.completed);
        open(c.arena);
        EXPECT_EQ(unlocked(), c.unlocked) << c.name;
        EXPECT_EQ(current(), c.selected) << c.name;
        // Arena 1 labels its first button 11.
        EXPECT_EQ(button(1)->label->getString(), std::to_string(c.arena * 10 + 1)) << c.name;
    }
    // Without "save.sav" only the very first challenge is open.
    controller.clear();
    dzSettingsManager::resetInstance();
    open(0);
    EXPECT_EQ(unlocked(), std::set<int> { 1 });
}

TEST_F(dzMenuCampaignTest, LeftFromEitherRowReachesBackAndLockedChallengesOnlyWobble)
{
    complete({ 1, 2, 3, 4, 5 });
    open(0);
    ASSERT_EQ(current(), 6);
    frames(2);
    tap(kDzControlMenuLeft);
    EXPECT_EQ(current(), 0) << "left from 6";
    tap(kDzControlMenuRight);
    tap(kDzControlMenuUp);
    EXPECT_EQ(current(), 1);
    // Both rows lead left onto the same back button: this is checked from 6 in one row and from 1
    // in the other.
    tap(kDzControlMenuLeft);
    EXPECT_EQ(current(), 0) << "left from 1";
    tap(kDzControlMenuLeft);
    EXPECT_EQ(current(), 0) << "no wrapping";

    // Challenge 7 is locked: selectable, confirmed with the locked sound and a wobble, never chosen.
    tap(kDzControlMenuRight);
    tap(kDzControlMenuDown);
    tap(kDzControlMenuRight);
    ASSERT_EQ(current(), 7);
    EXPECT_TRUE(button(7)->disabled);
    // Each confirm starts an action on the locked button and plays the locked sound. After 20
    // frames the rotation must be back at zero, and a second confirm must do the same.
    for (int attempt = 0; attempt < 2; ++attempt) {
        tap(kDzControlConfirm);
        EXPECT_GT(button(7)->getNumberOfRunningActions(), 0);
        frames(20);
        EXPECT_FLOAT_EQ(button(7)->getRotation(), 0.0f);
    }
    EXPECT_EQ(plays("event:/Interface/buttonLocked"), 2);
    EXPECT_TRUE(chosen.empty());

    // Left from 7 reaches 6, which is open, so confirming reports it.
    tap(kDzControlMenuLeft);
    tap(kDzControlConfirm);
    EXPECT_EQ(chosen, std::vector<int> { 6 });
    tap(kDzControlBack);
    EXPECT_EQ(backs, 1) << "the back control answers with the back button";
}

TEST_F(dzMenuCampaignTest, AChallengeMissingFromTheTableIsLockedAndLogged)
{
    complete({ 1, 2, 3 });
    // Removes challenge 4's setup entry only while the menu is built and puts it back right after,
    // so later tests find the table whole.
    auto entry = challengeSetupTable.extract("challenge_4");
    ASSERT_FALSE(entry.empty());
    tvtest::LogCapture log;
    open(0);
    challengeSetupTable.insert(std::move(entry));
    // Challenge 4 would be open after 1 to 3, but without a setup entry it stays locked without an
    // icon and is logged, so 3 is selected.
    EXPECT_EQ(unlocked(), (std::set<int> { 1, 2, 3 }));
    EXPECT_EQ(current(), 3);
    EXPECT_GE(log.count("challenge 4"), 1);
    EXPECT_EQ(button(4)->icon, nullptr);
    tap(kDzControlMenuRight);
    tap(kDzControlConfirm);
    EXPECT_TRUE(chosen.empty());
}

} // namespace
