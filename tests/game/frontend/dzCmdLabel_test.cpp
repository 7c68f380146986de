// The command markup of the director's conversations, parsed without a font.

#include "game/frontend/dzCmdLabel.h"

#include "engine/foundation/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cmd = dzCmdLabel::Cmd;

// The parse as one string per page, a command as "text'...'", "speed N",
// "pause N" or "name:argument".
std::vector<std::string> pages(const std::string& markup)
{
    std::vector<std::string> out;
    for (const dzCmdLabel::Line& line : dzCmdLabel::parse(markup)) {
        std::string page;
        for (const auto& command : line) {
            page += page.empty() ? "" : " | ";
            switch (command->kind) {
            case Cmd::kText: {
                std::string text;
                engine::StringUtils::UTF16ToUTF8(command->text, text);
                page += "text'" + text + "'";
                break;
            }
            case Cmd::kSpeed:
                page += "speed " + std::to_string(command->msPerLetter);
                break;
            case Cmd::kPause:
                page += "pause " + std::to_string(static_cast<int>(command->pauseMs));
                break;
            default: {
                const auto* custom = static_cast<const dzCmdLabel::CmdCustom*>(command.get());
                page += custom->name + ":" + custom->argument;
                break;
            }
            }
        }
        out.push_back(page);
    }
    return out;
}

struct ParseCase {
    const char* markup;
    std::vector<std::string> pages;
};

TEST(CmdLabelParse, TableOfMarkup)
{
    const ParseCase cases[] = {
        // The space after a command goes, the one before it stays.
        { "Hello %pause:500% world", { "text'Hello ' | pause 500 | text'world'" } },
        { "%pose:point%Look!%end_line%%pose:laugh%Ha", { "pose:point | text'Look!'", "pose:laugh | text'Ha'" } },
        // Line feeds are not there.
        { "Hel\nlo%end_\nline%wor\nld", { "text'Hello'", "text'world'" } },
        { "%speed:100%a%speed:0%b%speed:x%%speed:-5%", { "speed 100 | text'a' | speed 0 | text'b' | speed 0 | speed -5" } },
        { "%speed:12abc%%pause:2.5e2%", { "speed 12 | pause 250" } },
        // Names and arguments are taken as they stand; a second colon belongs to the argument.
        { "% pose : a:b %", { " pose : a:b " } },
        { "%%%read_text:  spoken %", { ": | text'spoken '" } },
        // An unclosed "%" is text; only a partner makes a command.
        { "100% sure", { "text'100% sure'" } },
        { "a%b%c%d", { "text'a' | b: | text'c%d'" } },
        { "   ", {} },
        { "  x  ", { "text'x  '" } },
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(pages(c.markup), c.pages) << c.markup;
    }
}

TEST(CmdLabelParse, PagesWithoutCommandsAreDropped)
{
    const ParseCase cases[] = {
        { "", {} },
        { "%end_line%", {} },
        { "One%end_line%", { "text'One'" } },
        { "%end_line%One", { "text'One'" } },
        { "One%end_line%%end_line%Two", { "text'One'", "text'Two'" } },
        { "One%end_line%   %end_line%Two%end_line%%end_line%", { "text'One'", "text'Two'" } },
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(pages(c.markup), c.pages) << c.markup;
    }
}

TEST(CmdLabelParse, TextThatIsNotUtf8BecomesAnEmptyTextCommand)
{
    const auto lines = dzCmdLabel::parse("ok%pause:1%\xff\xfe bad");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 3u);
    EXPECT_EQ(lines[0][2]->kind, Cmd::kText);
    EXPECT_TRUE(lines[0][2]->text.empty());
}

TEST(CmdLabelParse, LongAndUnclosedCommandsParseWithoutRecursion)
{
    // A megabyte of one unclosed command, and a hundred thousand tiny ones.
    const std::string unclosed = "say %" + std::string(1 << 20, 'x');
    const auto lines = dzCmdLabel::parse(unclosed);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 1u);
    EXPECT_EQ(lines[0][0]->text.size(), unclosed.size());

    std::string many;
    for (int i = 0; i < 100000; ++i) {
        many += "%c%";
    }
    const auto customs = dzCmdLabel::parse(many);
    ASSERT_EQ(customs.size(), 1u);
    EXPECT_EQ(customs[0].size(), 100000u);
}

} // namespace
