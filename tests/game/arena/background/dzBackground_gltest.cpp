#include "game/arena/background/dzBackground.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/audience/dzAudience.h"
#include "game/arena/dzArenaServices.h"
#include "tests/game/arena/ArenaResourceTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BackgroundTest : public tvtest::ArenaResourceTest {
protected:
    void SetUp() override
    {
        tvtest::ArenaResourceTest::SetUp();
        // The scene enters on the first frame.
        frame();
    }
    void TearDown() override
    {
        dzArenaServices::reset();
        tvtest::ArenaResourceTest::TearDown();
    }

    std::vector<engine::Sprite*> bursts(dzBackground* background) const
    {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : background->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && child->getLocalZOrder() == -1) {
                found.push_back(sprite);
            }
        }
        return found;
    }
};

} // namespace

TEST_F(BackgroundTest, ThePlainBackgroundHoldsTheCrowdAndStartsItOnStage)
{
    dzBackground* background = dzBackground::create();
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getScale(), 2.0f);
    ASSERT_NE(background->audience, nullptr);
    EXPECT_EQ(background->audience->getParent(), background);
    EXPECT_FALSE(background->audience->active);
    background->setAudienceFill(1.5f);
    EXPECT_FLOAT_EQ(background->audience->fill, 1.0f);

    _scene->addChild(background);
    EXPECT_TRUE(background->audience->active);
    EXPECT_NE(background->cartArrivedListener, nullptr);
    EXPECT_NE(background->barrelGrabbedListener, nullptr);
    background->removeFromParent();
    EXPECT_EQ(background->cartArrivedListener, nullptr);
    EXPECT_EQ(background->barrelGrabbedListener, nullptr);
}

TEST_F(BackgroundTest, FireworksBurstInTheUpperHalfOneAfterAnotherWithASound)
{
    std::vector<std::string> sounds;
    dzArenaServices::get().playEvent = [&sounds](const std::string& path) {
        sounds.push_back(path);
        return -1;
    };
    // The bursts stay: no animation ends them.
    dzArenaServices::get().playAnimation = [](engine::Sprite*, const std::string&, bool, int, bool, float) {
        return true;
    };
    dzBackground* background = dzBackground::create();
    _scene->addChild(background);
    background->playFireworks();
    EXPECT_TRUE(background->fireworksLoaded);
    ASSERT_EQ(bursts(background).size(), 1u);
    const engine::Vec2 position = bursts(background).front()->getPosition();
    EXPECT_GE(position.x, -240.0f);
    EXPECT_LT(position.x, 240.0f);
    EXPECT_GE(position.y, 0.0f);
    EXPECT_LT(position.y, 160.0f);
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Other/Fireworks/firework" });

    // The next burst follows within 1.0 to 1.9 s.
    for (int frameIndex = 0; frameIndex < 59; ++frameIndex) {
        frame();
    }
    EXPECT_EQ(bursts(background).size(), 1u);
    for (int frameIndex = 0; frameIndex < 60; ++frameIndex) {
        frame();
    }
    EXPECT_EQ(bursts(background).size(), 2u);
    background->removeFromParent();
}
