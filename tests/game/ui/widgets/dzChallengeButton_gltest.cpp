#include "game/ui/widgets/dzChallengeButton.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/dzGameSetup.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenu.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

class ChallengeButtonTest : public tvtest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        saved = challengeSetupTable;
        challengeSetupTable.clear();
    }
    void TearDown() override
    {
        challengeSetupTable = saved;
        WidgetTest::TearDown();
    }
    static void addChallenge(int n, kDzGameSubMode kind)
    {
        dzGameSetup setup;
        setup.gameMode = kDzGameModeCampaign;
        setup.gameSubMode = kind;
        challengeSetupTable["challenge_" + std::to_string(n)] = setup;
    }
    int plays(const char* path) const
    {
        const std::vector<std::string> played = audio.played();
        return static_cast<int>(std::count(played.begin(), played.end(), path));
    }

    std::map<std::string, dzGameSetup> saved;
};

TEST_F(ChallengeButtonTest, TheKindIconAndTheNumberAcrossArenas)
{
    struct Case {
        int arena;
        int challenge;
        kDzGameSubMode kind;
        const char* icon;
        const char* number;
    };
    const Case cases[] = {
        { 0, 1, kDzGameSubModeBalloons, "TVL_levelselect_icon_balloon.png", "1" },
        { 0, 2, kDzGameSubModeSpotlight, "TVL_levelselect_icon_spotlight.png", "2" },
        { 0, 10, kDzGameSubModeFollowUp, "TVL_levelselect_icon_button.png", "10" },
        { 1, 1, kDzGameSubModeCauldrons, "TVL_levelselect_icon_cauldron.png", "11" },
        { 1, 5, kDzGameSubModeBarrels, "TVL_levelselect_icon_barrel.png", "15" },
        { 2, 10, kDzGameSubModeBombs, nullptr, "30" },
    };
    for (const Case& c : cases) {
        addChallenge(c.arena * 10 + c.challenge, c.kind);
        dzChallengeButton* button = dzChallengeButton::create(c.arena, c.challenge, true);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->challengeNum, c.challenge);
        EXPECT_EQ(button->label->getString(), c.number);
        EXPECT_TRUE(shows(button->sprite, "TVL_menu_btn_campaign_normal.png"));
        if (c.icon) {
            ASSERT_NE(button->icon, nullptr) << c.number;
            EXPECT_TRUE(shows(button->icon, c.icon));
            EXPECT_EQ(button->icon->getOpacity(), 90);
            // Near the bottom-left corner, outside the centring of the frame and label.
            EXPECT_FLOAT_EQ(button->icon->getPositionX(), 20.0f);
            EXPECT_FLOAT_EQ(button->icon->getPositionY(), 20.0f);
        } else {
            EXPECT_EQ(button->icon, nullptr) << c.number;
        }
        // The label's right edge 13.5 points right of the centre, its middle 9 below.
        const engine::Size& size = button->getContentSize();
        EXPECT_FLOAT_EQ(button->label->getPositionX(), size.width / 2 + 13.5f);
        EXPECT_FLOAT_EQ(button->label->getPositionY(), size.height / 2 - 9.0f);
    }
}

TEST_F(ChallengeButtonTest, ALockedButtonIsSelectableAndAnswersEveryConfirmWithTheLockedSoundAndAWobble)
{
    addChallenge(1, kDzGameSubModeBalloons);
    addChallenge(2, kDzGameSubModeBalloons);
    dzChallengeButton* open = dzChallengeButton::create(0, 1, true);
    dzChallengeButton* locked = dzChallengeButton::create(0, 2, false);
    int activations = 0;
    open->setOnActivate([&](dzMenuItem*) { ++activations; });
    locked->setOnActivate([&](dzMenuItem*) { ++activations; });
    EXPECT_TRUE(shows(locked->sprite, "TVL_menu_btn_campaign_disabled.png"));
    EXPECT_FALSE(locked->isDisabled());
    EXPECT_EQ(locked->label->getColor().r, kDzButtonTextDisabledColor.r);
    EXPECT_EQ(locked->label->getColor().g, kDzButtonTextDisabledColor.g);

    dzMenu* menu = dzMenu::create();
    menu->addItem(open, { { 0, 0 } });
    menu->addItem(locked, { { 1, 0 } });
    _scene->addChild(menu);
    frame();
    tap(kDzControlMenuRight);
    EXPECT_EQ(menu->currentCell->item, locked);
    EXPECT_TRUE(shows(locked->sprite, "TVL_menu_btn_campaign_disabled_selected.png"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        control(kDzControlConfirm, true);
        EXPECT_TRUE(shows(locked->sprite, "TVL_menu_btn_campaign_disabled_selected.png")) << "pressed";
        control(kDzControlConfirm, false);
        EXPECT_GT(locked->getNumberOfRunningActions(), 0);
        frames(20);
        EXPECT_FLOAT_EQ(locked->getRotation(), 0.0f);
    }
    EXPECT_EQ(plays(dzInterfaceSound::kButtonLocked), 2);
    EXPECT_EQ(plays(dzInterfaceSound::kButtonPress), 0);
    EXPECT_EQ(activations, 0);

    tap(kDzControlMenuLeft);
    EXPECT_TRUE(shows(open->sprite, "TVL_menu_btn_campaign_selected.png"));
    tap(kDzControlConfirm);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(plays(dzInterfaceSound::kButtonPress), 1);
}

TEST_F(ChallengeButtonTest, AChallengeMissingFromTheTableIsLockedWithoutAnIcon)
{
    tvtest::LogCapture log;
    dzChallengeButton* button = dzChallengeButton::create(1, 3, true);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->disabled);
    EXPECT_EQ(button->icon, nullptr);
    EXPECT_STREQ(button->pressSound, dzInterfaceSound::kButtonLocked);
    EXPECT_EQ(log.count("no challenge 3"), 1);
}

} // namespace
