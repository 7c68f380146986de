// Challenge 11 played by sight: the director says the pink balloon is next, so
// the pink one drawn in the round's frame must be the balloon the game has
// marked next, and nothing else on screen (crowd, traps, other balloons) may
// look pink. With TOVSHOLT_SCREENSHOT_DIR set the frame is written there.

#include "game/round/dzGameScene.h"

#include "engine/director/Director.h"
#include "game/arena/pickups/dzBalloon.h"
#include "game/modes/dzGmBalloonManager.h"
#include "tests/game/round/ChallengeRoundSupport.h"
#include "tests/support/WindowPng.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

// Pink as a player names it: a red-violet hue, clearly saturated and bright.
bool looksPink(const uint8_t* p)
{
    const int hi = std::max({ p[0], p[1], p[2] });
    const int lo = std::min({ p[0], p[1], p[2] });
    if (hi < 150 || hi - lo < hi * 35 / 100 || hi != p[0]) {
        return false;
    }
    // Red leads; blue well above green turns it from red and orange to pink.
    const float hue = 360.0f - 60.0f * static_cast<float>(p[2] - p[1]) / static_cast<float>(hi - lo);
    return p[2] > p[1] && hue >= 290.0f && hue <= 350.0f;
}

struct PinkSpot {
    int pixels = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// The pink pixels of the window and their middle (window pixels, origin bottom left).
PinkSpot findPink()
{
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    PinkSpot spot;
    double sumX = 0.0;
    double sumY = 0.0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (looksPink(&rgba[(static_cast<size_t>(y) * kWidth + x) * 4])) {
                ++spot.pixels;
                sumX += x;
                sumY += y;
            }
        }
    }
    if (spot.pixels > 0) {
        spot.x = static_cast<float>(sumX / spot.pixels);
        spot.y = static_cast<float>(sumY / spot.pixels);
    }
    return spot;
}

class BalloonColoursTest : public tvtest::ChallengeRoundTest {
protected:
    // Challenge 11: the first of arena two, rounds of 3, 4 and 5 balloons.
    dzGameScene* startChallengeEleven() { return startChallengeFor(1, 1, challenge); }

    const dzBalloon* target() const
    {
        const auto index = static_cast<size_t>(challenge->balloonIndex);
        if (index >= challenge->balloons.size() || !challenge->balloons[index]->hovering) {
            return nullptr;
        }
        return challenge->balloons[index];
    }

    bool popTarget()
    {
        const int next = challenge->balloonsPopped + 1;
        return standAt([this] { return target(); }, [&] { return challenge->balloonsPopped == next; });
    }

    // Where the balloon is drawn in the 960-pixel window, which shows the middle of the wider stage.
    static engine::Vec2 onScreen(const dzBalloon* balloon)
    {
        const float hidden = (engine::Director::getInstance()->getWinSize().width - kWidth) * 0.5f;
        return balloon->getParent()->convertToWorldSpace(balloon->getPosition()) - engine::Vec2(hidden, 0.0f);
    }

    // The pink seen on screen is one balloon-sized spot on the balloon the game marks next.
    void expectPinkOn(size_t next, const char* when)
    {
        ASSERT_LT(next, challenge->balloons.size()) << when;
        ASSERT_TRUE(challenge->balloons[next]->pink) << when;
        const PinkSpot spot = findPink();
        const engine::Vec2 expected = onScreen(challenge->balloons[next]);
        // A balloon is drawn 32 x 48 points; at least a quarter of its body is pink.
        EXPECT_GT(spot.pixels, 150) << when;
        EXPECT_LT(spot.pixels, 32 * 48) << when << ": more pink than one balloon";
        EXPECT_LT(std::hypot(spot.x - expected.x, spot.y - expected.y), 20.0f)
            << when << ": pink at " << spot.x << "," << spot.y << ", the next balloon at " << expected.x << ","
            << expected.y;
    }

    dzGmBalloonManager* challenge = nullptr;
};

TEST_F(BalloonColoursTest, ThePinkBalloonOnScreenIsTheOneTheGameMarksNext)
{
    dzGameScene* scene = startChallengeEleven();
    ASSERT_NE(scene, nullptr);
    // The three balloons appear 0.2 s apart and take 0.8 s to spawn.
    runner->runFrames(90);
    ASSERT_EQ(challenge->balloons.size(), 3u);
    EXPECT_TRUE(tvtest::saveScreenshot("challenge_balloons.png", kWidth, kHeight));
    expectPinkOn(1, "first round");

    // The second becomes the target; the last of three is never marked pink.
    ASSERT_TRUE(popTarget());
    runner->runFrames(2);
    EXPECT_EQ(findPink().pixels, 0) << "nothing is pink once no balloon is marked next";

    // Into the second round (four balloons): the pink moves on as targets are popped.
    ASSERT_TRUE(popTarget());
    ASSERT_TRUE(popTarget());
    ASSERT_TRUE(runner->runUntil([&] { return challenge->balloons.size() == 4; }, 120));
    runner->runFrames(90);
    expectPinkOn(1, "second round");
    ASSERT_TRUE(popTarget());
    runner->runFrames(2);
    EXPECT_TRUE(tvtest::saveScreenshot("challenge_balloons_second.png", kWidth, kHeight));
    expectPinkOn(2, "second round after one pop");
}

} // namespace
