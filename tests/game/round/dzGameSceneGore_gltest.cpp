// A death on screen: the limbs of a dead player show how it died (blood, ice, ash or bones), each
// in colours of its own near where it fell. With TOVSHOLT_SCREENSHOT_DIR set each pair of deaths is
// also written there as a PNG file.
#include "game/arena/player/gbxPlayer.h"
#include "game/round/dzGameScene.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/round/SceneTestSupport.h"
#include "tests/support/Palette.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

class GoreOnScreenTest : public tvtest::SceneTest {
protected:
    // Pixels within 150 window pixels of the point whose colour lies within 20 of the colour in
    // every channel.
    static int countNear(const engine::Vec2& point, resgen::Rgba colour)
    {
        int count = 0;
        const int cx = static_cast<int>(point.x);
        const int cy = static_cast<int>(point.y);
        for (int y = std::max(0, cy - 150); y < std::min(640, cy + 150); ++y) {
            for (int x = std::max(0, cx - 150); x < std::min(960, cx + 150); ++x) {
                const tvtest::Rgba seen = tvtest::pixelAt(x, y);
                if (std::abs(seen[0] - colour.r) <= 20 && std::abs(seen[1] - colour.g) <= 20
                    && std::abs(seen[2] - colour.b) <= 20) {
                    ++count;
                }
            }
        }
        return count;
    }
};

} // namespace

TEST_F(GoreOnScreenTest, EachDeathLeavesLimbsOfItsOwnKind)
{
    struct Death {
        int32_t cause;
        // A colour only this kind of limb paints.
        resgen::Rgba colour;
    };
    const struct {
        const char* screenshot;
        Death deaths[2];
    } rounds[] = {
        { "gore_blood_ice.png", { { 0, resgen::kBlood }, { 15, resgen::kIce } } },
        { "gore_ash_bones.png", { { 7, resgen::kAshLight }, { 14, resgen::kBone } } },
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.screenshot);
        dzGameScene* scene = start(kDzGameModeVersus);
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->players.size(), 2u);
        const engine::Vec2 places[] = { engine::Vec2(250.0f, 450.0f), engine::Vec2(700.0f, 450.0f) };
        for (int frame = 0; frame < 5; ++frame) {
            for (int i = 0; i < 2; ++i) {
                runner->placePlayer(i, places[i]);
            }
            frames(1);
        }
        int before[2] {};
        engine::Vec2 seenAt[2];
        for (int i = 0; i < 2; ++i) {
            seenAt[i] = scene->arenaRoot->convertToNodeSpace(
                scene->players[i]->getParent()->convertToWorldSpace(scene->players[i]->getPosition()));
            before[i] = countNear(seenAt[i], round.deaths[i].colour);
        }
        for (int i = 0; i < 2; ++i) {
            scene->players[i]->isProtected = false;
            scene->players[i]->kill(round.deaths[i].cause, nullptr);
        }
        frames(20);
        EXPECT_TRUE(tvtest::saveScreenshot(round.screenshot, 960, 640));
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(round.deaths[i].cause);
            EXPECT_TRUE(scene->players[i]->removed);
            EXPECT_GE(countNear(seenAt[i], round.deaths[i].colour), before[i] + 10) << "at " << seenAt[i].x;
        }
    }
}
