#include "game/ui/widgets/dzArrowButton.h"

#include "engine/scenegraph/Sprite.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ArrowButtonTest : public tvtest::WidgetTest {
protected:
    // The sprites fading out over the arrow (children at local z 2).
    static std::vector<engine::Sprite*> fading(dzArrowButton* arrow)
    {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : arrow->getChildren()) {
            if (child != arrow->sprite && child->getLocalZOrder() == 2) {
                found.push_back(static_cast<engine::Sprite*>(child));
            }
        }
        return found;
    }
};

TEST_F(ArrowButtonTest, DisablingCrossFadesFromTheOldLookOnEveryCall)
{
    dzArrowButton* arrow = dzArrowButton::create(2, true);
    _scene->addChild(arrow);
    arrow->select();

    arrow->setDisabled(true);
    EXPECT_TRUE(shows(arrow->sprite, "TVL_menu_btn_arrow_small_disabled_selected.png"));
    std::vector<engine::Sprite*> copies = fading(arrow);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(shows(copies[0], "TVL_menu_btn_arrow_up_small_selected.png"));
    EXPECT_TRUE(tvtest::same(copies[0]->getPosition(), arrow->sprite->getPosition()));

    // Already disabled: the copy of the disabled look fades over it once more.
    arrow->setDisabled(true);
    copies = fading(arrow);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(shows(copies[1], "TVL_menu_btn_arrow_small_disabled_selected.png"));

    frames(8);
    EXPECT_LT(copies[0]->getOpacity(), 255);
    EXPECT_GT(copies[0]->getOpacity(), 0);
    frames(12);
    EXPECT_TRUE(fading(arrow).empty());

    // Enabling shows the enabled look at once.
    arrow->setDisabled(false);
    EXPECT_TRUE(fading(arrow).empty());
    EXPECT_TRUE(shows(arrow->sprite, "TVL_menu_btn_arrow_up_small_selected.png"));
}

TEST_F(ArrowButtonTest, ColouringTheButtonColoursTheArrow)
{
    dzArrowButton* arrow = dzArrowButton::create(0, false);
    arrow->setColor(engine::Color3B(200, 100, 50));
    EXPECT_TRUE(tvtest::same(arrow->sprite->getDisplayedColor(), engine::Color3B(200, 100, 50)));
}

TEST_F(ArrowButtonTest, ADirectionOutsideZeroToThreeDrawsNothingForItsMissingFramesAndLogsEachOnce)
{
    tvtest::LogCapture log;
    dzArrowButton* arrow = dzArrowButton::create(7, false);
    ASSERT_NE(arrow, nullptr);
    _scene->addChild(arrow);
    // The base name is empty, so the enabled looks are "_normal.png" and the like.
    EXPECT_EQ(arrow->baseName, "");
    EXPECT_EQ(arrow->sprite->getContentSize().width, 0.0f);

    for (int round = 0; round < 2; ++round) {
        arrow->select();
        arrow->setPressed(true);
        arrow->setPressed(false);
        arrow->unselect();
        frame();
    }
    EXPECT_EQ(log.count("'_normal.png' is missing"), 1);
    EXPECT_EQ(log.count("'_selected.png' is missing"), 1);
    EXPECT_EQ(log.count("'_pressed.png' is missing"), 1);

    // The shared disabled looks exist; an empty sprite has nothing to fade from.
    arrow->setDisabled(true);
    EXPECT_TRUE(shows(arrow->sprite, "TVL_menu_btn_arrow_disabled.png"));
    EXPECT_TRUE(fading(arrow).empty());
    frame();
}

} // namespace
