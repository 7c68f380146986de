/*
 * Tests dzFlipCard timing for its number, icon and text kinds by stepping frames and reading the
 * flap sprite, the label and the shown number. A flip, optionally after a delay, adds a flap child
 * that animates one step per number; a digit card shows -1, then 0, then each number up to its
 * value, and drops the flap once settled. Number cards come from one-card strips so they are set
 * up exactly as a strip sets them up.
 */
#include "game/ui/widgets/dzFlipCard.h"

#include "engine/rendering/text/Label.h"
#include "game/ui/widgets/dzFlipCardStripScore.h"
#include "tests/game/ui/widgets/WidgetTest.h"

#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class FlipCardTest : public tvtest::WidgetTest {
protected:
    // Frames of 1/60 s until at least `seconds` have passed.
    void run(float seconds) { frames(static_cast<int>(std::ceil(seconds * 60.0f))); }

    // A lone digit card, made as a strip makes it.
    dzFlipCardNumber* numberCard(int value, bool big = false)
    {
        dzFlipCardStripScore* strip = dzFlipCardStripScore::create(big, value, 1, false);
        _scene->addChild(strip);
        return static_cast<dzFlipCardNumber*>(strip->cards.front());
    }
};

TEST_F(FlipCardTest, DigitCardCountsUpFromZeroOneStepEachAndSettles)
{
    struct Case {
        int value;
        bool big;
    };
    for (const Case c : { Case { 0, false }, Case { 9, true }, Case { 3, false } }) {
        SCOPED_TRACE(c.value);
        dzFlipCardNumber* card = numberCard(c.value, c.big);
        EXPECT_EQ(card->label->getString(), "");
        EXPECT_EQ(card->background->getContentSize().width, c.big ? 20.0f : 14.0f);
        // Big cards are 20 points wide with labels at scale 2, small ones 14 with scale 1.
        EXPECT_EQ(card->label->getScale(), c.big ? 2.0f : 1.0f);
        card->flip(0.0f);
        ASSERT_NE(card->getFlap(), nullptr);
        std::vector<int> seen;
        // Counting to d takes d + 1 steps because it starts at -1; the loop stops two frames
        // short, so the flap must still exist.
        const float settle = static_cast<float>(c.value + 1) * dzFlipCard::kStepSeconds;
        for (int frame = 0; frame < static_cast<int>(settle * 60.0f) - 2; ++frame) {
            this->frame();
            // Records only changes, so a number held for several frames appears once; value 3
            // should give -1, 0, 1, 2, 3.
            if (seen.empty() || seen.back() != card->getShownNumber()) {
                seen.push_back(card->getShownNumber());
            }
        }
        EXPECT_NE(card->getFlap(), nullptr) << "still flipping just before (d + 1) steps";
        run(0.1f);
        EXPECT_EQ(card->getFlap(), nullptr);
        EXPECT_EQ(card->label->getString(), std::to_string(c.value));
        EXPECT_EQ(card->label->getOpacity(), 255);
        std::vector<int> counted { -1 };
        for (int n = 0; n <= c.value; ++n) {
            counted.push_back(n);
        }
        // The last number may still be fading in when the loop ends.
        if (seen.back() != c.value) {
            seen.push_back(c.value);
        }
        EXPECT_EQ(seen, counted);
    }
}

TEST_F(FlipCardTest, DelayOfZeroOrLessStartsAtOnceAndALaterDelayWaits)
{
    for (float delay : { 0.0f, -1.0f }) {
        dzFlipCardNumber* card = numberCard(4);
        // A zero or negative delay creates the flap inside the flip call itself.
        card->flip(delay);
        EXPECT_NE(card->getFlap(), nullptr) << delay;
    }
    dzFlipCardNumber* late = numberCard(0);
    // With a 0.4 s delay there is no flap at 0.3 s, one exists by 0.45 s, and the card shows 0 by
    // 0.65 s.
    late->flip(0.4f);
    run(0.3f);
    EXPECT_EQ(late->getFlap(), nullptr);
    EXPECT_EQ(late->label->getString(), "");
    run(0.15f);
    EXPECT_NE(late->getFlap(), nullptr);
    run(0.2f);
    EXPECT_EQ(late->label->getString(), "0");
}

TEST_F(FlipCardTest, FlippingAgainRestartsWithANewFlap)
{
    dzFlipCardNumber* card = numberCard(5);
    card->flip(0.0f);
    run(0.4f);
    EXPECT_GE(card->getShownNumber(), 2);
    engine::Sprite* old = card->getFlap();
    // Retained so the old flap stays alive for inspection after the second flip detaches it;
    // released once checked.
    old->retain();
    card->flip(0.0f);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->getNumberOfRunningActions(), 0);
    EXPECT_NE(card->getFlap(), old);
    // The restart stops the old flap's actions, leaves exactly one kFlapTag child and resets the
    // shown number to -1, so counting to 5 takes all six steps again.
    EXPECT_EQ(card->getShownNumber(), -1);
    old->release();
    int flaps = 0;
    for (engine::Node* child : card->getChildren()) {
        flaps += child->getTag() == dzFlipCard::kFlapTag ? 1 : 0;
    }
    EXPECT_EQ(flaps, 1);
    run(6 * dzFlipCard::kStepSeconds + 0.05f);
    EXPECT_EQ(card->label->getString(), "5");
    EXPECT_EQ(card->getFlap(), nullptr);
}

TEST_F(FlipCardTest, BlankCardFlipsOnceAndFadesItsNumberOut)
{
    dzFlipCardNumber* card = numberCard(7);
    card->flip(0.0f);
    run(2.0f);
    ASSERT_EQ(card->label->getString(), "7");
    // Going to blank takes one step and fades the label to opacity 0 instead of counting.
    card->setValue(dzFlipCardNumber::kBlank);
    card->flip(0.0f);
    ASSERT_NE(card->getFlap(), nullptr);
    run(dzFlipCard::kStepSeconds + 0.05f);
    EXPECT_EQ(card->getFlap(), nullptr);
    EXPECT_EQ(card->label->getOpacity(), 0);
}

TEST_F(FlipCardTest, IconIsCoveredFromTheCallOfFlipUntilItsEnd)
{
    dzFlipCardIcon* card = dzFlipCardIcon::create("TVL_menu_icon_barrel.png", true);
    ASSERT_NE(card, nullptr);
    _scene->addChild(card);
    EXPECT_TRUE(tvtest::same(card->icon->getPosition(), engine::Vec2(-1.0f, 1.0f)));
    EXPECT_EQ(card->getFlap(), nullptr);
    card->flip(0.5f);
    engine::Sprite* flap = card->getFlap();
    ASSERT_NE(flap, nullptr);
    // Unlike a delayed number card, the icon card gets its flap at the flip call and draws it
    // above the icon, hiding the icon through the whole 0.5 s delay.
    EXPECT_GT(flap->getLocalZOrder(), card->icon->getLocalZOrder());
    EXPECT_TRUE(shows(flap, "TVL_menu_scorecard_big_01.png"));
    run(0.45f);
    EXPECT_EQ(card->getFlap(), flap) << "the bare card waits over the icon";
    run(0.05f + dzFlipCard::kStepSeconds + 0.05f);
    EXPECT_EQ(card->getFlap(), nullptr);
}

TEST_F(FlipCardTest, TextCardIsSmallAndShowsItsTextFromTheMiddleOfItsFlip)
{
    dzFlipCardText* card = dzFlipCardText::create(":");
    ASSERT_NE(card, nullptr);
    _scene->addChild(card);
    // Text cards are always small, and their flap draws below the label.
    EXPECT_EQ(card->big, 0);
    EXPECT_EQ(card->label->getString(), "");
    card->flip(0.0f);
    ASSERT_NE(card->getFlap(), nullptr);
    EXPECT_LT(card->getFlap()->getLocalZOrder(), card->label->getLocalZOrder());
    run(0.07f);
    EXPECT_EQ(card->label->getString(), "");
    run(0.07f);
    // The text is still empty at 0.07 s and set by 0.14 s.
    EXPECT_EQ(card->label->getString(), ":");
    run(0.05f);
    EXPECT_EQ(card->getFlap(), nullptr);
    EXPECT_EQ(card->label->getOpacity(), 255);
}

} // namespace
