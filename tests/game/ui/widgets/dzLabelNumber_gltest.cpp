/*
 * Checks how dzLabelNumber lays out one label per digit place. shown keeps the visible digit
 * labels sorted by x, and text joins their strings, so each test reads the number back in the
 * order it is drawn. create takes a value, the spacing between digit positions and the number of
 * places. The tests then change value, zeroPadding and alignRight directly and call updateDigits
 * to lay the digits out again.
 */
#include "game/ui/widgets/dzLabelNumber.h"

#include "engine/rendering/text/Label.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The visible digits from left to right with their x.
std::vector<std::pair<std::string, float>> shown(const dzLabelNumber* number)
{
    // Hidden labels are left out, since places that are not needed are hidden rather than removed.
    std::vector<std::pair<std::string, float>> digits;
    for (engine::Label* digit : number->digits) {
        if (digit->isVisible()) {
            digits.emplace_back(digit->getString(), digit->getPositionX());
        }
    }
    // Sorting by x makes the result independent of the order in which labels are kept in digits.
    std::sort(digits.begin(), digits.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return digits;
}

std::string text(const dzLabelNumber* number)
{
    std::string result;
    for (const auto& digit : shown(number)) {
        result += digit.first;
    }
    return result;
}

class LabelNumberTest : public tvtest::WidgetTest { };

TEST_F(LabelNumberTest, NumbersAreRightAlignedZeroPaddedAndCappedWithNines)
{
    struct Case {
        int value;
        float spacing;
        int places;
        const char* text;
        float leftmostX;
    };
    // Right-aligned, the leftmost place sits at -(places - 1) × spacing: 7 places of 7 give -42,
    // and 3 places of 10 give -20. Values too large for the places show as nines, negatives show
    // as zeros, and zero places show nothing.
    const Case cases[] = {
        { 7, 7.0f, 7, "0000007", -42.0f },
        { 1234, 10.0f, 3, "999", -20.0f },
        { 999, 10.0f, 3, "999", -20.0f },
        { 1000, 10.0f, 4, "1000", -30.0f },
        { 0, 10.0f, 3, "000", -20.0f },
        { -5, 10.0f, 3, "000", -20.0f },
        { 42, 5.0f, 0, "", 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        dzLabelNumber* number = dzLabelNumber::create(c.value, c.spacing, c.places);
        EXPECT_EQ(text(number), c.text);
        const auto digits = shown(number);
        if (!digits.empty()) {
            EXPECT_EQ(digits.front().second, c.leftmostX);
            // The ones digit is centred at x 0.
            EXPECT_EQ(digits.back().second, 0.0f);
        }
        // Hidden labels too must stay on y 0 and be black.
        for (engine::Label* digit : number->digits) {
            EXPECT_EQ(digit->getPositionY(), 0.0f);
            EXPECT_TRUE(tvtest::same(digit->getColor(), engine::Color3B(0, 0, 0)));
        }
    }
}

TEST_F(LabelNumberTest, LabelsAreReusedAndThoseNotNeededHide)
{
    dzLabelNumber* number = dzLabelNumber::create(12345, 10.0f, 7);
    number->zeroPadding = false;
    number->updateDigits();
    EXPECT_EQ(text(number), "12345");
    ASSERT_EQ(number->digits.size(), 7u);
    std::vector<engine::Label*> before = number->digits;

    number->value = 7;
    number->updateDigits();
    EXPECT_EQ(text(number), "7");
    // The same label objects are kept: going from five digits to one only hides the rest.
    EXPECT_EQ(number->digits, before);
    EXPECT_EQ(number->getChildrenCount(), 7);

    number->value = -3;
    number->updateDigits();
    // With zeroPadding off, a negative value shows no digit at all.
    EXPECT_EQ(text(number), "");

    // Left-aligned the most significant digit stands at x 0.
    number->alignRight = false;
    number->value = 123;
    number->updateDigits();
    // Spacing 10 puts 1, 2 and 3 at x 0, 10 and 20.
    const auto digits = shown(number);
    ASSERT_EQ(digits.size(), 3u);
    EXPECT_EQ(digits[0], std::make_pair(std::string("1"), 0.0f));
    EXPECT_EQ(digits[2], std::make_pair(std::string("3"), 20.0f));
}

TEST_F(LabelNumberTest, ColouringTheNumberColoursEveryDigitMadeSoFar)
{
    dzLabelNumber* number = dzLabelNumber::create(42, 7.0f, 3);
    number->setColor(engine::Color3B(241, 235, 181));
    for (engine::Label* digit : number->digits) {
        EXPECT_TRUE(tvtest::same(digit->getColor(), engine::Color3B(241, 235, 181)));
    }
    // The node's own colour stays white; only the digit labels take the new one.
    EXPECT_TRUE(tvtest::same(number->getColor(), engine::Color3B(255, 255, 255)));
}

} // namespace
