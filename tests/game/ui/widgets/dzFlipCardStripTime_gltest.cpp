/*
 * Builds dzFlipCardStripTime from a seconds count and checks that it becomes a chain of
 * dzFlipCardStripScore parts, each nested in the one before. faces() reads every card's label in
 * order and joins parts with a space, so a colon card appears at the end of each part but the
 * last.
 */
#include "game/ui/widgets/dzFlipCardStripTime.h"

#include "engine/rendering/text/Label.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "game/ui/widgets/dzFlipCardStripScore.h"
#include "tests/game/ui/widgets/WidgetTest.h"

#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FlipCardStripTimeTest : public tvtest::WidgetTest {
protected:
    // Every card's face in list order, parts joined by spaces.
    static std::string faces(const dzFlipCardStripTime* time)
    {
        std::string text;
        for (dzFlipCardStripScore* part : time->strips) {
            text += text.empty() ? "" : " ";
            for (dzFlipCard* card : part->cards) {
                // dynamic_cast tells digit cards from text cards; a card of any other kind adds
                // nothing.
                if (auto* number = dynamic_cast<dzFlipCardNumber*>(card)) {
                    text += number->label->getString();
                } else if (auto* colon = dynamic_cast<dzFlipCardText*>(card)) {
                    text += colon->label->getString();
                }
            }
        }
        return text;
    }
};

TEST_F(FlipCardStripTimeTest, PartsAreNestedThirtyNinePointsApartWithTheCaptionOnTheLeftmost)
{
    struct Case {
        float seconds;
        const char* faces;
    };
    // 3725.9 s gives three parts, 1 h 2 m 5 s with the fraction dropped; 59.9 s has no hours and
    // gives two parts.
    for (const Case c : { Case { 3725.9f, "01: 02: 05" }, Case { 59.9f, "00: 59" } }) {
        SCOPED_TRACE(c.faces);
        dzFlipCardStripTime* time = dzFlipCardStripTime::create("Session", c.seconds);
        ASSERT_NE(time, nullptr);
        _scene->addChild(time);
        EXPECT_EQ(faces(time), "") << "nothing shows before the flip";
        time->flip(0.0f);
        frames(90);
        EXPECT_EQ(faces(time), c.faces);

        dzFlipCardStripScore* first = time->strips.front();
        EXPECT_EQ(first->getParent(), time);
        EXPECT_TRUE(tvtest::same(first->getPosition(), engine::Vec2(0.0f, 0.0f)));
        ASSERT_NE(first->caption, nullptr);
        EXPECT_EQ(first->caption->getString(), "Session");
        for (size_t i = 1; i < time->strips.size(); ++i) {
            // Each later part is a child of the previous one, offset by kPartSpacing in x, so
            // offsets add up along the chain; only the first part holds the caption.
            EXPECT_EQ(time->strips[i]->getParent(), time->strips[i - 1]);
            EXPECT_EQ(time->strips[i]->getPositionX(), dzFlipCardStripTime::kPartSpacing);
            EXPECT_EQ(time->strips[i]->caption, nullptr);
        }
    }
}

} // namespace
