/*
 * Tests the credits scene on a running stage, frame by frame. Each test writes a credits file or
 * keeps the one present, builds the scene on a fresh stage through show, then steps frames and
 * sends controls or mouse events. It checks the list's labels and their layout, the list's
 * vertical position, the scroll speed and the two arrow buttons. Times become frames at 60 per
 * second, so the drift of 25 units per second and the held speed of 150 can be read straight off
 * y.
 */
#include "game/frontend/dzCreditsScene.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/transitions/TransitionSlideInL.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

using namespace engine;

// Two sections: a role with a name, a name alone ("$"), a name without a
// role, a role on two lines; then a section whose key the table lacks.
constexpr const char* kCredits = R"({"credits": [
    {"credits_section_game": [
        {"title": "credits_title_design", "name": "Ann"},
        {"title": "$", "name": "Bo"},
        {"title": "", "name": "Cy"},
        {"title": "first%ENTER%second", "name": "Di"}]},
    {"no_such_section": [{"title": "a$b", "name": "Ed"}]}]})";

class dzCreditsSceneTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
    }

    dzCreditsScene* show(const char* credits)
    {
        // A null text keeps whatever file is already present. An empty string is not null, so it
        // writes an empty override, which the broken-file test uses to stand for a missing file.
        if (credits) {
            files.write(dzCreditsScene::kCreditsFile, credits);
        }
        // Each call replaces credits_, so the label and y helpers always read the scene shown
        // last.
        credits_ = dzCreditsScene::create();
        EXPECT_NE(credits_, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(credits_);
        // The replacement only becomes the running scene on the next frame, so the frame must run
        // before any layout or schedule is checked.
        _director->replaceScene(scene);
        frame();
        return credits_;
    }
    // Children follow the file's order: a section heading, then each entry's name label, then its
    // role label if it has one. The static_cast assumes every child of the list is a Label.
    Label* label(size_t index) const { return static_cast<Label*>(credits_->list->getChildren().at(index)); }
    // The list's y is the scroll position, which runs from 0 up to scrollLimit.
    float y() const { return credits_->list->getPositionY(); }
    // This sends a single press or release rather than a tap, so a test can hold an arrow across
    // frames.
    static void control(kDzControl control, bool pressed) { dzInputDispatcher::dispatchControl(control, pressed, -1); }
    static bool shows(dzArrowButton* arrow, const std::string& frame)
    {
        return arrow->sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    // Frames until `seconds` more of the list's time have passed.
    void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }

    // Stays null until show runs.
    dzCreditsScene* credits_ = nullptr;
};

TEST_F(dzCreditsSceneTest, EntriesStandAsRoleAndNameOrAsACentredNameAndTheLimitIsTheListsHeight)
{
    show(kCredits);
    // There are nine labels. The heading and Ann with her role make three, Bo and Cy two, and Di
    // with her two-line role two more. The unknown section adds its raw key and Ed, whose "a$b"
    // title yields no role label.
    ASSERT_EQ(credits_->list->getChildrenCount(), 9u);
    struct Expected {
        std::string text;
        Vec2 anchor;
        float x;
    };
    // A name with a role is left-anchored 8 right of the centre line and its role is
    // right-anchored 8 left of it, so the pair meet across the centre. Headings and lone names are
    // centred at x 0. Section keys and title keys go through the text table
    // ("credits_section_game" becomes "Game"), and "%ENTER%" becomes a line feed.
    const Expected expected[] = {
        { "Game", { 0.5f, 1.0f }, 0.0f },
        { "Ann", { 0.0f, 1.0f }, 8.0f },
        { "Game design", { 1.0f, 0.0f }, -8.0f },
        { "Bo", { 0.5f, 1.0f }, 0.0f },
        { "Cy", { 0.5f, 1.0f }, 0.0f },
        { "Di", { 0.0f, 1.0f }, 8.0f },
        { "first\nsecond", { 1.0f, 0.0f }, -8.0f },
        { "no_such_section", { 0.5f, 1.0f }, 0.0f },
        { "Ed", { 0.5f, 1.0f }, 0.0f },
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(label(i)->getString(), expected[i].text) << i;
        EXPECT_TRUE(tvtest::same(label(i)->getAnchorPoint(), expected[i].anchor)) << i;
        EXPECT_FLOAT_EQ(label(i)->getPositionX(), expected[i].x) << i;
    }
    // Heights come from the laid-out labels, so the spacing checks stay relative and do not depend
    // on the font's size.
    const auto height = [this](size_t i) { return label(i)->getContentSize().height; };
    // The role stands level with its name's bottom.
    EXPECT_FLOAT_EQ(label(2)->getPositionY(), label(1)->getPositionY() - height(1));
    // Being taller than one and a half one-line roles shows that %ENTER% really broke the line.
    EXPECT_GT(height(6), 1.5f * height(2)) << "a two-line role";
    // Cursor steps: heading + 32, entry + 16, a section's end 32 more.
    EXPECT_FLOAT_EQ(label(0)->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(label(1)->getPositionY(), -(height(0) + 32.0f));
    EXPECT_FLOAT_EQ(label(3)->getPositionY(), label(1)->getPositionY() - (height(1) + 16.0f));
    // Di is the last entry of its section, so the next heading sits a further 32 below. Di's role
    // label adds nothing to the cursor.
    EXPECT_FLOAT_EQ(label(7)->getPositionY(), label(5)->getPositionY() - (height(5) + 16.0f + 32.0f));
    const float end = label(8)->getPositionY() - (height(8) + 16.0f + 32.0f);
    // The limit is the cursor's final depth less 32, taken as a positive number. For example, an
    // end at -400 gives a limit of |-400 + 32| = 368.
    EXPECT_FLOAT_EQ(credits_->scrollLimit, std::fabs(end + 32.0f));
}

TEST_F(dzCreditsSceneTest, AMissingOrBrokenFileGivesAnEmptyListLimitedTo32)
{
    // An empty override stands for a missing file (the shipped one would be found otherwise).
    const char* const texts[] = { "", "{not json", R"({"credits": 5})", R"({"other": []})" };
    for (const char* text : texts) {
        tvtest::LogCapture log;
        show(text);
        EXPECT_EQ(credits_->list->getChildrenCount(), 0u) << text;
        // With no labels the cursor ends at 0, so the limit is |0 + 32| = 32.
        EXPECT_FLOAT_EQ(credits_->scrollLimit, 32.0f) << text;
        if (*text == '\0') {
            // Only the empty override logs the file's path, and it does so once.
            EXPECT_EQ(log.count("misc/credits.json"), 1);
        }
        // Two seconds of drift at 25 per second is 50, more than the limit of 32, so y must rest
        // at the limit.
        seconds(2.0f);
        EXPECT_FLOAT_EQ(y(), 32.0f) << "the drift stops at the limit";
    }
}

TEST_F(dzCreditsSceneTest, TheListDriftsScrollsFastWhileHeldAndReversesWithTheLastDirection)
{
    show(kCredits);
    // A limit above 200 keeps the runs below (25 then 175) away from the end.
    ASSERT_GT(credits_->scrollLimit, 200.0f);
    seconds(1.0f);
    EXPECT_NEAR(y(), 25.0f, 0.5f);
    EXPECT_FALSE(credits_->upArrow->isDisabled());

    control(kDzControlMenuDown, true);
    EXPECT_TRUE(shows(credits_->downArrow, "TVL_menu_btn_arrow_down_pressed.png"));
    seconds(1.0f);
    // The list drifts 25 in the first second, then a held down arrow adds 150, giving 175.
    EXPECT_NEAR(y(), 175.0f, 0.5f);
    audio.clear();
    control(kDzControlMenuDown, false);
    // Releasing down drops back to the forward drift.
    EXPECT_FLOAT_EQ(credits_->scrollSpeed, 25.0f);
    EXPECT_FALSE(credits_->downArrow->isPressed());
    EXPECT_TRUE(audio.played().empty()) << "releasing down plays nothing";

    control(kDzControlMenuUp, true);
    // Up moves at -150, taking the list from 175 to 25.
    EXPECT_FLOAT_EQ(credits_->scrollSpeed, -150.0f);
    seconds(1.0f);
    EXPECT_NEAR(y(), 25.0f, 0.5f);
    control(kDzControlMenuUp, false);
    // Released after up, the drift runs backwards.
    EXPECT_FLOAT_EQ(credits_->scrollSpeed, -25.0f);
    EXPECT_EQ(audio.played().size(), 1u) << "releasing up plays the arrow's press sound";
    // At -25 per second, 1.5 s would cover 37.5 from 25, so the list stops at 0.
    seconds(1.5f);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    // At 0 only the up arrow is disabled.
    EXPECT_TRUE(credits_->upArrow->isDisabled());
    EXPECT_FALSE(credits_->downArrow->isDisabled());
}

TEST_F(dzCreditsSceneTest, TheArrowsChangeTheirDisabledLookOnceAtEachEndAndAHeldArrowStaysPressed)
{
    // An empty list gives a limit of 32, so both ends are reached quickly.
    show(R"({"credits": []})");
    // A disabled arrow cross-fades from its old look through one extra child.
    const auto mostChildren = [this](dzArrowButton* arrow, float s) {
        int most = 0;
        for (int i = 0; i < std::lround(s * 60.0f); ++i) {
            frame();
            most = std::max(most, static_cast<int>(arrow->getChildrenCount()));
        }
        return most;
    };
    // The list starts at 0, where the up arrow is already disabled.
    EXPECT_LE(mostChildren(credits_->upArrow, 0.5f), 2);
    // Holding down into the end (32 units at 150 per second) and resting there.
    control(kDzControlMenuDown, true);
    // At 150 per second the 32 units take about 0.21 s. The remaining time rests at the end, where
    // no further fades may start.
    EXPECT_LE(mostChildren(credits_->downArrow, 1.5f), 2);
    EXPECT_FLOAT_EQ(y(), 32.0f);
    EXPECT_TRUE(credits_->downArrow->isDisabled());
    // Once the fade is done, only the arrow's sprite is left.
    EXPECT_EQ(credits_->downArrow->getChildrenCount(), 1) << "no ghost per frame";
    EXPECT_TRUE(shows(credits_->downArrow, "TVL_menu_btn_arrow_down_pressed.png")) << "still held";
    control(kDzControlMenuDown, false);
    // Pressing and releasing up leaves a backward drift of -25. That covers 32 in 1.28 s, within
    // the 2 s measured next.
    control(kDzControlMenuUp, true);
    control(kDzControlMenuUp, false);
    EXPECT_LE(mostChildren(credits_->upArrow, 2.0f), 2);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    EXPECT_FALSE(credits_->downArrow->isDisabled());
    EXPECT_EQ(credits_->upArrow->getChildrenCount(), 1);
}

TEST_F(dzCreditsSceneTest, TheMouseOnAnArrowScrollsFastUntilReleasedOrMovedOff)
{
    show(kCredits);
    // Two seconds of drift puts the list at 50, away from both ends, so both arrows are enabled.
    seconds(2.0f);
    const auto mouse = [this](EventMouse::MouseEventType type, const Vec2& point) {
        tvtest::sendMouse(_director->getEventDispatcher(), type, point);
    };
    const auto centreOf = [](dzArrowButton* arrow) {
        return arrow->convertToWorldSpace(
            Vec2(arrow->getContentSize().width / 2, arrow->getContentSize().height / 2));
    };
    const Vec2 offArrows(5.0f, 5.0f);
    // Moving over an arrow only selects it. The press below is what changes the speed.
    mouse(EventMouse::MouseEventType::MOUSE_MOVE, centreOf(credits_->upArrow));
    EXPECT_TRUE(credits_->upArrow->isSelected());
    mouse(EventMouse::MouseEventType::MOUSE_DOWN, centreOf(credits_->upArrow));
    EXPECT_FLOAT_EQ(credits_->scrollSpeed, -150.0f);
    EXPECT_TRUE(credits_->upArrow->isPressed());
    // Moved off with the button held: the drift goes on backwards.
    mouse(EventMouse::MouseEventType::MOUSE_MOVE, offArrows);
    EXPECT_FLOAT_EQ(credits_->scrollSpeed, -25.0f);
    EXPECT_FALSE(credits_->upArrow->isPressed());
    EXPECT_FALSE(credits_->upArrow->isSelected());
    // Back over an arrow while still held scrolls fast again.
    mouse(EventMouse::MouseEventType::MOUSE_MOVE, centreOf(credits_->downArrow));
    EXPECT_FLOAT_EQ(credits_->scrollSpeed, 150.0f);
    // Releasing the button ends the hold. The drift then goes forward because the last arrow used
    // was down.
    mouse(EventMouse::MouseEventType::MOUSE_UP, centreOf(credits_->downArrow));
    EXPECT_FALSE(credits_->mouseHeld);
    EXPECT_FLOAT_EQ(credits_->scrollSpeed, 25.0f);
    EXPECT_FALSE(credits_->downArrow->isPressed());
}

TEST_F(dzCreditsSceneTest, BackSlidesTheMainMenuInFromTheBottomAndLeavingStopsTheScroll)
{
    show(kCredits);
    // The scene is retained so it stays alive after the transition replaces it and its schedule
    // can still be checked. The release at the end balances it.
    credits_->retain();
    // The menu music loop starts once when the scene is shown.
    EXPECT_EQ(loopStarts("event:/Interface/menu"), 1) << "the menu music";
    tap(kDzControlBack);
    frame();
    TransitionScene* transition = nullptr;
    ASSERT_NE(incoming<dzMainMenuScene>(&transition), nullptr);
    EXPECT_EQ(typeid(*transition), typeid(TransitionSlideInB));
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.3f);
    // Thirty frames is 0.5 s, longer than the 0.3 s slide, so the credits scene has left the stage
    // by now.
    frames(30);
    EXPECT_FALSE(credits_->isScheduled(schedule_selector(dzCreditsScene::updateScroll)));
    credits_->release();
}

} // namespace
