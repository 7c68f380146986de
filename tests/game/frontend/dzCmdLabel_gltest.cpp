// Typing of the command-markup label with the director's font: letters,
// pauses, speeds, pages, events and the quads drawn.

#include "game/frontend/dzCmdLabel.h"

#include "engine/rendering/TextureAtlas.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/HostileText.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cmd = dzCmdLabel::Cmd;
// Every update() in these tests advances by this step, so frame counts convert to seconds at 60
// per second.
constexpr float kFrame = 1.0f / 60.0f;

class CmdLabelTest : public tvtest::FrontEndTest {
protected:
    // Records every event as its number, adds ":name" for custom commands, and registers only
    // "pose", so "wink" has no callback. startLine() is called here, so the events of the page's
    // start are already recorded when this returns.
    dzCmdLabel* start(const std::string& markup)
    {
        dzCmdLabel* label = dzCmdLabel::create(markup);
        EXPECT_NE(label, nullptr);
        if (!label) {
            return nullptr;
        }
        label->setEventCallback([this](dzCmdLabel::Event event, const Cmd* command) {
            events.push_back(std::to_string(event));
            if (command && command->kind == Cmd::kCustom) {
                events.back() += ":" + static_cast<const dzCmdLabel::CmdCustom*>(command)->name;
            }
        });
        label->registerCustomCommand("pose", [this](const dzCmdLabel::CmdCustom* command, bool skipped) {
            customs.push_back(command->argument + (skipped ? " skipped" : ""));
        });
        label->startLine();
        return label;
    }
    // The letters shown after each of `count` frames.
    static std::vector<int> typeFrames(dzCmdLabel* label, int count)
    {
        std::vector<int> shown;
        for (int i = 0; i < count; ++i) {
            label->update(kFrame);
            shown.push_back(label->shownLetters);
        }
        return shown;
    }
    // Returns the 1-based frame on which the count reaches `letters`, or -1 if it does not within
    // `limit` frames.
    static int framesUntil(dzCmdLabel* label, int letters, int limit = 600)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            label->update(kFrame);
            if (label->shownLetters >= letters) {
                return frame;
            }
        }
        return -1;
    }

    std::vector<std::string> events;
    std::vector<std::string> customs;
};

TEST_F(CmdLabelTest, TypesALetterEveryThirdFrameAtTheDefaultSpeed)
{
    dzCmdLabel* label = start("Hello");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->shownLetters, 0);
    // One letter every three frames; the fifth and last letter shows on frame 15.
    EXPECT_EQ(typeFrames(label, 15), (std::vector<int> { 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5 }));
    EXPECT_TRUE(label->lineFinished);
    EXPECT_EQ(events, (std::vector<std::string> { "2", "1", "0" }));
}

TEST_F(CmdLabelTest, APauseKeepsTheLettersForItsLength)
{
    dzCmdLabel* label = start("Hello %pause:500% world");
    ASSERT_NE(label, nullptr);
    // The space before the command stays, the one after it goes.
    EXPECT_EQ(label->getString(), "Hello world");
    // "Hello " is 6 letters at 3 frames each, which makes 18 frames.
    ASSERT_EQ(framesUntil(label, 6), 18);
    ASSERT_EQ(label->currentCommand->kind, Cmd::kPause);
    int pausedFrames = 0;
    // The cap of 100 frames stops the loop if the pause never ends.
    while (label->currentCommand->kind == Cmd::kPause && pausedFrames < 100) {
        label->update(kFrame);
        EXPECT_EQ(label->shownLetters, 6);
        ++pausedFrames;
    }
    // 0.5 s, give or take the frame that ends the pause.
    EXPECT_NEAR(pausedFrames * kFrame, 0.5f, 1.5f * kFrame);
    // The remaining 5 letters of "world" take 5 × 3 = 15 frames.
    EXPECT_EQ(framesUntil(label, 11), 15);
    EXPECT_TRUE(label->lineFinished);
}

TEST_F(CmdLabelTest, SpeedsLastToTheEndOfTheirPage)
{
    dzCmdLabel* label = start("%speed:0%Hello%speed:100%ab%end_line%cd");
    ASSERT_NE(label, nullptr);
    // With speed 0 a single update shows the whole of "Hello".
    label->update(kFrame);
    EXPECT_EQ(label->shownLetters, 5);
    // One letter per 100 ms or more.
    const int first = framesUntil(label, 6);
    const int second = framesUntil(label, 7);
    EXPECT_GE(first * kFrame, 0.1f - 1e-4f);
    EXPECT_GE(second * kFrame, 0.1f - 1e-4f);
    // Turning the page resets the speed to the default 0.03 s per letter, so the next page types
    // at the three-frame pace again.
    label->advance();
    ASSERT_EQ(label->currentLine, 1);
    EXPECT_FLOAT_EQ(label->secondsPerLetter, 0.03f);
    EXPECT_EQ(typeFrames(label, 6), (std::vector<int> { 0, 0, 1, 1, 1, 2 }));
}

TEST_F(CmdLabelTest, APageOfOnlySpeedAndCustomCommandsReportsEachThenFinishedThenStarted)
{
    dzCmdLabel* label = start("%speed:10%%pose:point%%wink%");
    ASSERT_NE(label, nullptr);
    // The label reports its events during start() itself, before any update is run.
    EXPECT_EQ(events, (std::vector<std::string> { "2", "2:pose", "2:wink", "0", "1" }));
    // A custom command at the start of a page runs before any letter; one without a callback does nothing.
    EXPECT_EQ(customs, (std::vector<std::string> { "point" }));
    EXPECT_TRUE(label->lineFinished);
}

TEST_F(CmdLabelTest, AdvanceWhileTypingCompletesThePageAndSkipsItsCustomCommands)
{
    dzCmdLabel* label = start("%pose:a%Hello%pose:b%%pause:1000%World%pose:c%%end_line%%pose:d%Next");
    ASSERT_NE(label, nullptr);
    // Four frames show one letter, so the page is still typing when advance() is called.
    typeFrames(label, 4);
    events.clear();
    label->advance();
    // "a" ran at the start of the page; "b" and "c" lie in the unshown part, so they are reported
    // as skipped.
    EXPECT_EQ(customs, (std::vector<std::string> { "a", "b skipped", "c skipped" }));
    EXPECT_EQ(events, (std::vector<std::string> { "0" }));
    EXPECT_TRUE(label->lineFinished);
    // Completing the page shows all 10 letters of "HelloWorld".
    EXPECT_EQ(label->shownLetters, 10);

    events.clear();
    label->advance();
    EXPECT_EQ(label->currentLine, 1);
    EXPECT_EQ(label->getString(), "Next");
    EXPECT_EQ(label->shownLetters, 0);
    EXPECT_EQ(events, (std::vector<std::string> { "2:pose", "2", "1" }));
    EXPECT_EQ(customs.back(), "d");

    // This advance ends the page "Next"; each advance after that reports 3 and leaves the text
    // finished.
    label->advance();
    events.clear();
    for (int i = 0; i < 3; ++i) {
        label->advance();
    }
    EXPECT_EQ(events, (std::vector<std::string> { "3", "3", "3" }));
    EXPECT_TRUE(label->textFinished);
}

TEST_F(CmdLabelTest, TextsWithoutPagesShowNothingAndFinishOnTheFirstAdvance)
{
    // An empty text, a single page break, and only spaces followed by two breaks: none of them has
    // a letter to show.
    for (const char* markup : { "", "%end_line%", "  %end_line%%end_line%" }) {
        events.clear();
        dzCmdLabel* label = start(markup);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "") << markup;
        EXPECT_EQ(events, (std::vector<std::string> { "0", "1" })) << markup;
        typeFrames(label, 10);
        label->advance();
        EXPECT_EQ(events.back(), "3") << markup;
    }
}

TEST_F(CmdLabelTest, EmptyPagesBetweenAndAfterPagesAreSkipped)
{
    dzCmdLabel* label = start("One%end_line%%end_line%Two%end_line%");
    ASSERT_NE(label, nullptr);
    std::vector<std::string> shown;
    // The loop ends on textFinished, so an empty page would appear here as an extra empty entry.
    while (!label->textFinished) {
        shown.push_back(label->getString());
        typeFrames(label, 30);
        label->advance();
    }
    EXPECT_EQ(shown, (std::vector<std::string> { "One", "Two" }));
}

TEST_F(CmdLabelTest, WrappedLinesTypeEveryLetterOfThePage)
{
    dzCmdLabel* label = start("The greatest show on earth has the %pause:10%finest traps of all the arenas");
    ASSERT_NE(label, nullptr);
    // The text must wrap onto more than one line, so that typing is tested across line breaks.
    ASSERT_GT(label->getStringNumLines(), 1);
    for (int frame = 0; frame < 600 && !label->lineFinished; ++frame) {
        label->update(kFrame);
    }
    ASSERT_TRUE(label->lineFinished);
    // Every quad in the atlas is a letter, so the counts match only if the wrapped lines lost no
    // letter.
    EXPECT_EQ(label->shownLetters, label->getTextureAtlas()->getTotalQuads());
}

TEST_F(CmdLabelTest, TypingOnlyChangesTheNumberOfQuadsDrawn)
{
    dzCmdLabel* label = start("%pose:x%Hello world, this is a page%end_line%And one more page");
    ASSERT_NE(label, nullptr);
    label->setPosition(engine::Vec2(100.0f, 300.0f));
    _scene->addChild(label);
    label->scheduleUpdate();
    frame();
    // The layout count is taken after the first frame; typing must not raise it.
    const unsigned int layouts = label->getLayoutCount();
    int changes = 0;
    int shown = label->shownLetters;
    for (int i = 0; i < 60; ++i) {
        frame();
        EXPECT_EQ(label->getDrawnQuadLimit(), label->shownLetters);
        // Six indices a letter quad, nothing else on stage.
        EXPECT_EQ(_renderer->getDrawnVertices(), label->shownLetters * 6);
        changes += label->shownLetters != shown ? 1 : 0;
        shown = label->shownLetters;
    }
    EXPECT_GT(changes, 10);
    EXPECT_EQ(label->getLayoutCount(), layouts);
    // The first advance completes the page and the second turns to the next page; only the page
    // turn lays the text out again.
    label->advance();
    label->advance();
    frame();
    EXPECT_EQ(label->getLayoutCount(), layouts + 1);
}

// The conversation's text and commands come from a language table: the
// listing shows them escaped.
TEST_F(CmdLabelTest, TheListingShowsFileTextEscaped)
{
    for (const tvtest::HostileText& text : tvtest::kHostileTexts) {
        // The raw text is put into the read text, the command name and the argument.
        dzCmdLabel* label = start("Say " + text.raw + "%cmd" + text.raw + ":arg" + text.raw + "%");
        ASSERT_NE(label, nullptr) << text.what;
        const std::string listing = label->listCommands();
        // The listing must contain the escaped form of each text, never the raw form.
        EXPECT_NE(listing.find("READ_TEXT:Say " + text.logged + "\n"), std::string::npos) << listing;
        EXPECT_NE(
            listing.find("CUSTOM COMMAND:cmd" + text.logged + ":arg" + text.logged + "\n"), std::string::npos)
            << listing;
    }
}

// A command the label has no callback for is logged by its name, which comes
// from a language table: the line shows it escaped.
TEST_F(CmdLabelTest, AnUnknownCommandIsLoggedWithItsNameEscaped)
{
    for (const tvtest::HostileText& text : tvtest::kHostileTexts) {
        tvtest::LogCapture log;
        // The name with no callback is logged exactly once, and the text that follows it still
        // starts.
        ASSERT_NE(start("%cmd" + text.raw + ":arg%Hi"), nullptr) << text.what;
        EXPECT_EQ(log.count("dzCmdLabel: no command 'cmd" + text.logged + "'; skipped\n"), 1)
            << text.what << ": " << testing::PrintToString(log.lines);
    }
}

} // namespace
