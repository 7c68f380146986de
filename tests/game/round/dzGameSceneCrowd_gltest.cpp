// The players among a full crowd in each arena, as the round draws them: the
// crowd is background, darker and duller than the players, so they stand out
// from it. With TOVSHOLT_SCREENSHOT_DIR set each arena is written there as
// "crowd_<arena>.png".
//
// The measure: a figure's look is the mean relative luminance and the mean
// chroma (max - min channel, 0 to 1) of the pixels that change when it alone
// is hidden (the spectators' with the players hidden). The
// dullest player must be kLuminanceFactor times as luminous as the brightest
// spectator and kChromaMargin more colourful than the most colourful one.
#include "game/arena/audience/dzAudience.h"
#include "game/arena/audience/dzAudienceStrip.h"
#include "game/arena/audience/dzSpectator.h"
#include "game/arena/background/dzBackground.h"
#include "game/round/dzGameScene.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/round/SceneTestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/WindowPng.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
// A player's figure is at least this many times as luminous as any spectator's,
// and more colourful by at least this much.
constexpr double kLuminanceFactor = 2.0;
constexpr double kChromaMargin = 0.2;

// The window's pixels, rows from the bottom.
struct Shot {
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[static_cast<size_t>((y * kWidth + x) * 4)]; }
};

Shot grab()
{
    Shot shot;
    shot.rgba.resize(static_cast<size_t>(kWidth * kHeight * 4));
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
    return shot;
}

// A box in window pixels, clipped to the window.
struct Box {
    int left, bottom, right, top;
};

bool changed(const Shot& drawn, const Shot& behind, int x, int y)
{
    const unsigned char* p = drawn.at(x, y);
    const unsigned char* q = behind.at(x, y);
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 12;
}

// How a figure looks as drawn: the mean relative luminance and the mean
// chroma (the spread of its channels, 0 to 1) of the pixels of its box that
// change when it is hidden.
struct Look {
    double luminance = 0.0;
    double chroma = 0.0;
    int pixels = 0;
};

Look lookOf(const Box& box, const Shot& drawn, const Shot& behind)
{
    Look look;
    for (int y = box.bottom; y < box.top; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (!changed(drawn, behind, x, y)) {
                continue;
            }
            const unsigned char* p = drawn.at(x, y);
            look.luminance += tvtest::relativeLuminance(p);
            look.chroma += (std::max({ p[0], p[1], p[2] }) - std::min({ p[0], p[1], p[2] })) / 255.0;
            ++look.pixels;
        }
    }
    if (look.pixels > 0) {
        look.luminance /= look.pixels;
        look.chroma /= look.pixels;
    }
    return look;
}

class CrowdOnScreenTest : public tvtest::SceneTest {
protected:
    // The figure's box in window pixels, `grow` wider all round, clipped to the window.
    static Box windowBox(const engine::Node* figure, int grow)
    {
        const engine::Rect box = arenaWindowBox(figure);
        return { std::max(0, static_cast<int>(std::floor(box.getMinX())) - grow),
            std::max(0, static_cast<int>(std::floor(box.getMinY())) - grow),
            std::min(kWidth, static_cast<int>(std::ceil(box.getMaxX())) + grow),
            std::min(kHeight, static_cast<int>(std::ceil(box.getMaxY())) + grow) };
    }
};

TEST_F(CrowdOnScreenTest, ThePlayersStandOutFromAFullCrowdInEveryArena)
{
    for (int arena = 0; arena < 3; ++arena) {
        SCOPED_TRACE("arena " + std::to_string(arena + 1));
        dzGameScene* round = startRound(setupFor(arena, kDzGameModeVersus), true);
        ASSERT_NE(round, nullptr);
        dzBackground* background = round->getBackground();
        ASSERT_NE(background, nullptr);
        ASSERT_NE(background->audience, nullptr);
        background->setAudienceFill(1.0f);
        std::vector<dzSpectator*> spectators;
        for (dzAudienceStrip* row : background->audience->strips) {
            spectators.insert(spectators.end(), row->spectators.begin(), row->spectators.end());
        }
        ASSERT_FALSE(spectators.empty());
        // The players stand among the spectators: each at a spectator of the lowest rows, held there
        // while the crowd fades in.
        std::vector<engine::Vec2> places;
        std::sort(spectators.begin(), spectators.end(), [](dzSpectator* a, dzSpectator* b) {
            return a->convertToWorldSpace(engine::Vec2::ZERO).y
                < b->convertToWorldSpace(engine::Vec2::ZERO).y;
        });
        for (size_t i = 0; i < round->players.size(); ++i) {
            dzSpectator* next = spectators[(i * spectators.size()) / 4];
            places.push_back(
                round->arenaRoot->convertToNodeSpace(next->convertToWorldSpace(engine::Vec2(8.0f, 12.0f))));
        }
        runner->runUntil(
            [&] {
                for (size_t i = 0; i < places.size(); ++i) {
                    runner->placePlayer(static_cast<int32_t>(i), places[i]);
                }
                return false;
            },
            130);

        // Three pictures in a row: the round, the round without the players, and without the players
        // and the crowd. The players' look comes from the first two, the
        // spectators' (each whole, none behind a player) from the last two.
        frame();
        EXPECT_TRUE(tvtest::saveScreenshot("crowd_" + std::to_string(arena + 1) + ".png", kWidth, kHeight));
        const Shot all = grab();
        for (gbxPlayer* player : round->players) {
            player->setVisible(false);
        }
        frame();
        const Shot noPlayers = grab();
        for (dzAudienceStrip* row : background->audience->strips) {
            row->setVisible(false);
        }
        frame();
        const Shot neither = grab();
        for (dzAudienceStrip* row : background->audience->strips) {
            row->setVisible(true);
        }
        for (gbxPlayer* player : round->players) {
            player->setVisible(true);
        }

        Look dullestPlayer { 1.0, 1.0, 0 };
        for (gbxPlayer* player : round->players) {
            const Box box = windowBox(player, 12);
            const Look seen = lookOf(box, all, noPlayers);
            EXPECT_GT(seen.pixels, 100) << "a player in sight at " << box.left << "," << box.bottom;
            dullestPlayer.luminance = std::min(dullestPlayer.luminance, seen.luminance);
            dullestPlayer.chroma = std::min(dullestPlayer.chroma, seen.chroma);
        }
        Look brightestSpectator;
        int inSight = 0;
        for (dzSpectator* spectator : spectators) {
            const Look seen = lookOf(windowBox(spectator, 0), noPlayers, neither);
            inSight += seen.pixels > 0 ? 1 : 0;
            brightestSpectator.luminance = std::max(brightestSpectator.luminance, seen.luminance);
            brightestSpectator.chroma = std::max(brightestSpectator.chroma, seen.chroma);
        }
        EXPECT_GT(inSight, static_cast<int>(spectators.size()) / 2) << "the crowd in sight";
        EXPECT_GE(dullestPlayer.luminance, kLuminanceFactor * brightestSpectator.luminance)
            << "the darkest player against the brightest spectator";
        EXPECT_GE(dullestPlayer.chroma, brightestSpectator.chroma + kChromaMargin)
            << "the dullest player against the most colourful spectator";
    }
}

} // namespace
