/*
 * Tests the cauldron that takes potion deliveries: its default box, capacity, count and label, and
 * how a colour chooses its frame and idle loop. It also checks where the count label sits on the
 * drawn pot and how deliveries count up to the capacity. The shared challenge fixture supplies the
 * world, layer, place, tick, frame and showsFrame. Tests set capacity directly, then call
 * updateLabel so the text matches the new value.
 */
#include "game/arena/pickups/dzCauldron.h"

#include "engine/rendering/text/Label.h"
#include "tests/game/arena/pickups/ChallengePickupTestSupport.h"
#include "tests/support/Palette.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class CauldronTest : public tvtest::ChallengePickupTest { };

TEST_F(CauldronTest, StandsInItsColourWithTheCountBeneath)
{
    dzCauldron* cauldron = dzCauldron::create(&world);
    ASSERT_NE(cauldron, nullptr);
    EXPECT_EQ(cauldron->type, kDzPickupCauldron);
    EXPECT_EQ(cauldron->capacity, 5);
    EXPECT_EQ(cauldron->count, 0);
    EXPECT_EQ(cauldron->colour, dzPotionColour::kNone);
    ASSERT_NE(cauldron->body, nullptr);
    EXPECT_TRUE(cauldron->body->box.halfSize.equals(Vec2(32, 32)));
    ASSERT_NE(cauldron->countLabel, nullptr);
    EXPECT_EQ(cauldron->countLabel->getParent(), cauldron);
    EXPECT_TRUE(cauldron->countLabel->getPosition().equals(Vec2(16, 12)));
    // With no colour set and no label update yet, the text is empty and the blue frame is shown.
    EXPECT_EQ(cauldron->countLabel->getString(), "");
    EXPECT_TRUE(showsFrame(cauldron, "TVL_challenge_cauldron_blue_01.png"));
    // No animation runs until a colour is given.
    EXPECT_EQ(cauldron->getNumberOfRunningActions(), 0u);

    cauldron->setColour(dzPotionColour::kRed);
    EXPECT_TRUE(showsFrame(cauldron, "TVL_challenge_cauldron_red_01.png"));
    engine::Action* idle = cauldron->getActionByTag(dzPickup::kLoopTag);
    ASSERT_NE(idle, nullptr);
    // A repeat of the current colour keeps the very same idle action, so the loop is not
    // restarted.
    cauldron->setColour(dzPotionColour::kRed);
    EXPECT_EQ(cauldron->getActionByTag(dzPickup::kLoopTag), idle) << "the same colour changes nothing";
}

// The count's label sits at (16, 12) in the cauldron: the middle of its frame,
// so "0/4" stands centred on the pot, on the dark plate painted there.
TEST_F(CauldronTest, TheCountStandsCentredOnItsPot)
{
    dzCauldron* cauldron = dzCauldron::create(&world);
    ASSERT_NE(cauldron, nullptr);
    cauldron->capacity = 4;
    cauldron->updateLabel();
    // Count 0 and capacity 4 give the text "0/4".
    ASSERT_EQ(cauldron->countLabel->getString(), "0/4");
    const engine::Size frame = cauldron->getContentSize();
    const engine::Rect label = cauldron->countLabel->getBoundingBox();
    EXPECT_GE(label.getMinX(), 0.0f);
    EXPECT_LE(label.getMaxX(), frame.width);
    EXPECT_GE(label.getMinY(), 0.0f);
    EXPECT_LE(label.getMaxY(), frame.height);
    // The label's centre must lie within one point of the frame's centre on each axis.
    EXPECT_NEAR((label.getMinX() + label.getMaxX()) / 2.0f, frame.width / 2.0f, 1.0f)
        << "the label's middle on a frame " << frame.width << " wide";
    EXPECT_NEAR((label.getMinY() + label.getMaxY()) / 2.0f, frame.height / 2.0f, 1.0f);

    // Drawn without its label, the cauldron shows its plate where the label stands.
    cauldron->setPosition(480, 320);
    layer->addChild(cauldron);
    cauldron->countLabel->setVisible(false);
    this->frame();
    const tvtest::Rgba plate = tvtest::rgba(resgen::kCauldronPlate);
    // The label's local position, converted to world space, is the screen point to sample. Pixels
    // 12 points left of it, at it, and 12 points right of it must each match the plate colour
    // within 3.
    const engine::Vec2 middle = cauldron->convertToWorldSpace(cauldron->countLabel->getPosition());
    for (const float dx : { -12.0f, 0.0f, 12.0f }) {
        const tvtest::Rgba seen = tvtest::pixelAt(static_cast<int>(middle.x + dx), static_cast<int>(middle.y));
        EXPECT_TRUE(tvtest::near(seen, plate, 3)) << dx;
    }
}

TEST_F(CauldronTest, DeliveriesCountUpToTheCapacityAndAFullCauldronIgnoresMore)
{
    dzCauldron* cauldron = dzCauldron::create(&world);
    place(cauldron);
    cauldron->setColour(dzPotionColour::kYellow);
    // With capacity 2, the second delivery fills the cauldron.
    cauldron->capacity = 2;
    cauldron->updateLabel();
    EXPECT_EQ(cauldron->countLabel->getString(), "0/2");

    cauldron->addIngredient();
    EXPECT_EQ(cauldron->countLabel->getString(), "1/2");
    // A delivery replaces the idle loop with a one-shot score animation.
    EXPECT_NE(cauldron->getActionByTag(dzPickup::kOneShotTag), nullptr) << "the score animation";
    EXPECT_EQ(cauldron->getActionByTag(dzPickup::kLoopTag), nullptr);
    // Two seconds in, the score animation shows one of its two frames. Sixty seconds later the
    // idle loop has returned.
    tick(2);
    EXPECT_TRUE(showsFrame(cauldron, "TVL_challenge_cauldron_yellow_score_01.png")
        || showsFrame(cauldron, "TVL_challenge_cauldron_yellow_score_02.png"));
    tick(60);
    EXPECT_NE(cauldron->getActionByTag(dzPickup::kLoopTag), nullptr) << "back to the idle loop";

    cauldron->addIngredient();
    EXPECT_EQ(cauldron->count, 2);
    // The third delivery comes after the score animation has ended, so any one-shot seen would
    // have to be newly started by it.
    tick(60);
    cauldron->addIngredient();
    EXPECT_EQ(cauldron->count, 2);
    EXPECT_EQ(cauldron->countLabel->getString(), "2/2");
    EXPECT_EQ(cauldron->getActionByTag(dzPickup::kOneShotTag), nullptr) << "a full cauldron plays nothing";
}

} // namespace
