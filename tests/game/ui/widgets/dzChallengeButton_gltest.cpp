/*
 * Tests the campaign challenge tiles: the kind icon looked up in challengeSetupTable, the number
 * counted across arenas, where icon and label sit, the dark socket and the selected ring that only
 * icon tiles get, and how a locked tile answers confirms. The fixture saves the global table,
 * empties it for each test and restores it afterwards. Each test therefore registers through
 * addChallenge only the challenges it builds, under "challenge_N" with N = arena * 10 + challenge.
 * Pixel checks draw tiles at scale 6, so each frame point covers several window pixels.
 */
#include "game/ui/widgets/dzChallengeButton.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/dzGameSetup.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenu.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Palette.h"
#include "tests/support/ScreenGeometry.h"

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
        // The table is saved before being emptied, so TearDown can restore exactly what other code
        // had registered.
        saved = challengeSetupTable;
        challengeSetupTable.clear();
    }
    void TearDown() override
    {
        challengeSetupTable = saved;
        WidgetTest::TearDown();
    }
    // Registers a campaign challenge of the given sub mode, replacing any earlier entry under the
    // same key.
    static void addChallenge(int n, kDzGameSubMode kind)
    {
        dzGameSetup setup;
        setup.gameMode = kDzGameModeCampaign;
        setup.gameSubMode = kind;
        challengeSetupTable["challenge_" + std::to_string(n)] = setup;
    }
    // Counts plays of a sound since the test began; audio is never cleared in this file.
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
    // The number shown is arena * 10 + challenge: arena 1, challenge 5 shows "15", and arena 2,
    // challenge 10 shows "30". A bombs challenge has no icon.
    const Case cases[] = {
        { 0, 1, kDzGameSubModeBalloons, "TVL_levelselect_icon_balloon.png", "1" },
        { 0, 2, kDzGameSubModeSpotlight, "TVL_levelselect_icon_spotlight.png", "2" },
        { 0, 10, kDzGameSubModeFollowUp, "TVL_levelselect_icon_button.png", "10" },
        { 1, 1, kDzGameSubModeCauldrons, "TVL_levelselect_icon_cauldron.png", "11" },
        { 1, 5, kDzGameSubModeBarrels, "TVL_levelselect_icon_barrel.png", "15" },
        { 2, 10, kDzGameSubModeBombs, nullptr, "30" },
    };
    for (const Case& c : cases) {
        // The challenge is registered before the button is created, which reads the table at
        // creation.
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

// A bombs tile shows its plain face where an icon tile's dark socket stands;
// selected, the icon tile's light ring runs unbroken over the socket to the
// tile's right rim and down its left side to the bottom rim.
TEST_F(ChallengeButtonTest, OnlyAnIconStandsOnASocketAndTheSelectedRingIsClosed)
{
    addChallenge(1, kDzGameSubModeBalloons);
    addChallenge(3, kDzGameSubModeBombs);
    dzChallengeButton* withIcon = dzChallengeButton::create(0, 1, true);
    dzChallengeButton* bombs = dzChallengeButton::create(0, 3, true);
    ASSERT_NE(withIcon, nullptr);
    ASSERT_NE(bombs, nullptr);
    EXPECT_EQ(bombs->socket, nullptr);
    EXPECT_EQ(bombs->ring, nullptr);
    // Scaled by 6 and placed 400 apart, the two tiles stay clear of each other in the window.
    float x = 200.0f;
    for (dzChallengeButton* button : { withIcon, bombs }) {
        button->setScale(6.0f);
        button->setPosition(x, 320.0f);
        _scene->addChild(button);
        x += 400.0f;
    }
    // A point of the tile (its frame's points, y up) in the window.
    const auto at = [](dzChallengeButton* button, float px, float py) {
        const engine::Vec2 p = button->convertToWorldSpace(engine::Vec2(px, py));
        return tvtest::pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Uses the Rec. 709 luma weights. The icon tile's socket must be under a third as bright as
    // its open face.
    const auto luminance = [](const tvtest::Rgba& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; };
    const auto text = [](const tvtest::Rgba& c) {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
    };
    frame();
    // The socket's left and right edges, which the 16-point icon leaves bare, against the open face
    // beside them.
    for (const engine::Vec2& corner : { engine::Vec2(11.5f, 20.0f), engine::Vec2(28.5f, 20.0f) }) {
        // On the bombs tile, the plain face at (5.5, 18) is the reference: both socket points must
        // match it within 3.
        const tvtest::Rgba face = at(bombs, 5.5f, 18.0f);
        EXPECT_TRUE(tvtest::near(at(bombs, corner.x, corner.y), face, 3))
            << "bombs tile at " << corner.x << "," << corner.y << ": " << text(at(bombs, corner.x, corner.y));
        EXPECT_LT(luminance(at(withIcon, corner.x, corner.y)), luminance(at(withIcon, 5.5f, 18.0f)) / 3.0)
            << "icon tile at " << corner.x << "," << corner.y << ": " << text(at(withIcon, corner.x, corner.y));
    }

    constexpr tvtest::Rgba kRing = tvtest::rgba(resgen::kHighlight);
    ASSERT_NE(withIcon->ring, nullptr);
    EXPECT_FALSE(withIcon->ring->isVisible());
    withIcon->select();
    bombs->select();
    frame();
    // The ring must fill the whole x 10.5 column, rows 0.5 to 30.5, on the selected icon tile.
    for (float y = 0.5f; y < 31.0f; y += 1.0f) {
        EXPECT_TRUE(tvtest::near(at(withIcon, 10.5f, y), kRing, 3)) << "left side at " << y;
    }
    // Inside the selected bombs tile's own rim, no ring.
    for (float y = 4.5f; y < 31.0f; y += 1.0f) {
        EXPECT_FALSE(tvtest::near(at(bombs, 10.5f, y), kRing, 3)) << "bombs tile at " << y;
    }
    // The top row at y 30 must be ring from x 10.5 across to 39.5, over the socket.
    for (float px = 10.5f; px < 40.0f; px += 1.0f) {
        EXPECT_TRUE(tvtest::near(at(withIcon, px, 30.0f), kRing, 3)) << "top at " << px;
    }
    // The ring hides while pressed, returns on release and hides again on unselect.
    withIcon->setPressed(true);
    EXPECT_FALSE(withIcon->ring->isVisible());
    withIcon->setPressed(false);
    EXPECT_TRUE(withIcon->ring->isVisible());
    withIcon->unselect();
    EXPECT_FALSE(withIcon->ring->isVisible());

    // The ring passes the widest numbers (two digits) without touching them.
    for (int arena = 1; arena < 3; ++arena) {
        for (int number = 1; number <= 10; ++number) {
            addChallenge(arena * 10 + number, kDzGameSubModeBalloons);
            dzChallengeButton* tile = dzChallengeButton::create(arena, number, true);
            ASSERT_NE(tile, nullptr);
            ASSERT_NE(tile->ring, nullptr);
            _scene->addChild(tile);
            engine::Rect ink;
            ASSERT_TRUE(tvtest::inkBox(tile->label, ink)) << tile->label->getString();
            for (engine::Node* part : tile->ring->getChildren()) {
                EXPECT_FALSE(tvtest::overlaps(ink, tvtest::worldBox(part)))
                    << tile->label->getString() << " " << tvtest::describe(ink) << " under "
                    << tvtest::describe(tvtest::worldBox(part));
            }
            tile->removeFromParent();
        }
    }
}

// A locked tile shows the disabled frame but is not disabled, so the menu can select it. Its label
// takes the disabled colour; only red and green are compared. Each confirm keeps the
// disabled-selected frame while held, starts a wobble on release that has settled back to rotation
// 0 after 20 frames, and plays the locked sound without activating.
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
    // Moves the selection from cell (0, 0) to cell (1, 0), the locked tile.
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

    // Going back to the open tile, one confirm activates it once and plays the press sound once.
    tap(kDzControlMenuLeft);
    EXPECT_TRUE(shows(open->sprite, "TVL_menu_btn_campaign_selected.png"));
    tap(kDzControlConfirm);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(plays(dzInterfaceSound::kButtonPress), 1);
}

// The table is empty, so challenge 13 is not found. The button is disabled, has no icon, uses the
// locked sound, and logs once using the challenge number 3, not 13.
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
