// A worn card on screen: both players of a versus round wear it, its emblem shows over and
// beside each player where the overlay (or, for icarus, the wings behind) sits, and the player
// under it is still seen in its own colour. With TOVSHOLT_SCREENSHOT_DIR set each card is also
// written there as a PNG file.
#include "engine/events/EventDispatcher.h"
#include "game/app/cards/dzCardActivation.h"
#include "game/app/data/dzCardDefinition.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/round/dzGameScene.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/round/SceneTestSupport.h"
#include "tests/support/Palette.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

class PowerUpsOnScreenTest : public tvtest::SceneTest {
protected:
    // The window pixels of a node's box (its content, through its transforms): left, bottom,
    // right, top.
    struct Box {
        int left;
        int bottom;
        int right;
        int top;
    };
    Box boxOf(dzGameScene* round, engine::Node* node) const
    {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 a
            = round->arenaRoot->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)));
        const engine::Vec2 b
            = round->arenaRoot->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2(size.width, size.height)));
        return { static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))),
            static_cast<int>(std::ceil(std::max(a.x, b.x))), static_cast<int>(std::ceil(std::max(a.y, b.y))) };
    }

    // Pixels of the box whose colour lies within the tolerance of the colour in every channel.
    static int countNear(const Box& box, resgen::Rgba colour, int tolerance)
    {
        int count = 0;
        for (int y = std::max(0, box.bottom); y < std::min(640, box.top); ++y) {
            for (int x = std::max(0, box.left); x < std::min(960, box.right); ++x) {
                const tvtest::Rgba seen = tvtest::pixelAt(x, y);
                if (std::abs(seen[0] - colour.r) <= tolerance && std::abs(seen[1] - colour.g) <= tolerance
                    && std::abs(seen[2] - colour.b) <= tolerance) {
                    ++count;
                }
            }
        }
        return count;
    }

    static void sendCard(const char* event, dzCardDefinition& definition)
    {
        dzCardActivation activation;
        activation.definition = &definition;
        activation.duration = -1.0f;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, &activation);
    }
};

} // namespace

TEST_F(PowerUpsOnScreenTest, EachCardShowsItsEmblemAndLeavesThePlayerInSight)
{
    struct Case {
        kDzCardType card;
        const char* screenshot;
        // A colour only this card's emblem paints.
        resgen::Rgba emblem;
        // Moving: the invisible card shows its overlay only then.
        bool walk;
    };
    const Case cases[] = {
        { kDzCardTypeShield, "powerup_shield.png", resgen::kShieldBadge, false },
        { kDzCardTypeMagnet, "powerup_magnet.png", resgen::kMagnetRed, false },
        { kDzCardTypeGreed, "powerup_greed.png", resgen::kGreedRim, false },
        { kDzCardTypeAthlete, "powerup_athlete.png", resgen::kAthleteGreen, false },
        { kDzCardTypeRocketBoots, "powerup_jetpack.png", resgen::kJetMetal, false },
        { kDzCardTypeCyclops, "powerup_cyclops.png", resgen::kCyclopsLid, false },
        { kDzCardTypeInvincible, "powerup_deathless.png", resgen::kHalo, false },
        { kDzCardTypeWings, "powerup_icarus.png", resgen::kWingLine, false },
        { kDzCardTypeInvisible, "powerup_invisible.png", resgen::kInvisibleDots, true },
    };
    dzGameScene* round = start(kDzGameModeVersus);
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(round->players.size(), 2u);
    const resgen::Rgba colours[] = { resgen::kPlayerOne, resgen::kPlayerTwo };
    const auto place = [&] {
        runner->placePlayer(0, engine::Vec2(300.0f, 300.0f));
        runner->placePlayer(1, engine::Vec2(600.0f, 300.0f));
        for (gbxPlayer* player : round->players) {
            player->isProtected = true;
        }
    };
    // The players' own colour without a card, to compare with.
    place();
    frames(2);
    int bare[2] {};
    for (int i = 0; i < 2; ++i) {
        bare[i] = countNear(boxOf(round, round->players[i]), colours[i], 12);
        ASSERT_GT(bare[i], 40) << "player " << i + 1;
    }
    dzCardDefinition definition;
    definition.levels = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenshot);
        definition.type = c.card;
        // The emblem's colour where the card's picture will be, before it is worn.
        int before[2] {};
        for (int i = 0; i < 2; ++i) {
            gbxPlayer* player = round->players[i];
            engine::Sprite* worn = c.card == kDzCardTypeWings ? player->cardEffect : player->cardOverlay;
            before[i] = countNear(boxOf(round, worn), c.emblem, 24);
        }
        sendCard("cardmanager_card_activated", definition);
        // Past the activation's poof.
        for (int frame = 0; frame < 70; ++frame) {
            place();
            for (gbxPlayer* player : round->players) {
                player->rightHeld = c.walk;
            }
            frames(1);
        }
        EXPECT_TRUE(tvtest::saveScreenshot(c.screenshot, 960, 640));
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "player one" : "player two");
            gbxPlayer* player = round->players[i];
            engine::Sprite* worn = c.card == kDzCardTypeWings ? player->cardEffect : player->cardOverlay;
            ASSERT_TRUE(worn->isVisible());
            EXPECT_GE(countNear(boxOf(round, worn), c.emblem, 24), before[i] + 8);
            const int seen = countNear(boxOf(round, player), colours[i], 12);
            EXPECT_GE(seen, bare[i] * 8 / 10) << "the player is hidden under its card";
            player->rightHeld = false;
        }
        sendCard("cardmanager_card_deactivated", definition);
        frames(1);
    }
}
