/*
 * Tests the log escaping and formatting in base/LogText. Control bytes, bytes that are not valid
 * UTF-8, NUL and backslashes must come out as backslash escapes, while valid printable UTF-8
 * passes through. A formatted line loses one trailing newline and is cut to `kMaxLogTextBytes`
 * before escaping. `logLine` writes each line to standard error with exactly one newline.
 */
#include "base/LogText.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace {

TEST(LogText, EscapesEveryControlEveryByteThatIsNotUtf8AndTheBackslash)
{
    const struct {
        const char* what;
        std::string text;
        std::string escaped;
    } cases[] = {
        { "plain text", "save.sav 'x' 100%", "save.sav 'x' 100%" },
        { "line breaks and tab", "a\nb\r\tc", "a\\nb\\r\\tc" },
        { "ESC and DEL", "\x1b[2J\x7f", "\\x1b[2J\\x7f" },
        { "an OSC title", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07" },
        { "U+009B, the 8-bit CSI", "a\xc2\x9b" "2Jb", "a\\xc2\\x9b2Jb" },
        { "U+0080 and U+009F", "\xc2\x80\xc2\x9f", "\\xc2\\x80\\xc2\\x9f" },
        { "a raw CSI byte", "\x9b" "31m", "\\x9b31m" },
        { "letters, signs and emoji stay", "\xc3\xbc \xc2\xa0\xe2\x82\xac \xf0\x9f\x8e\xae",
            "\xc3\xbc \xc2\xa0\xe2\x82\xac \xf0\x9f\x8e\xae" },
        { "an overlong slash", "\xc0\xaf", "\\xc0\\xaf" },
        { "an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf" },
        { "a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80" },
        { "beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80" },
        { "a sequence cut short at the end", "x\xe2\x82", "x\\xe2\\x82" },
        { "a sequence cut short by a letter", "\xe2\x82z", "\\xe2\\x82z" },
        { "a zero byte", std::string("a\0b", 3), "a\\x00b" },
        { "a backslash", "C:\\x1b\\", "C:\\\\x1b\\\\" },
        { "a backslash before an escaped byte", "\\\x1b", "\\\\\\x1b" },
    };
    // `what` labels the failing case in the test output.
    for (const auto& c : cases) {
        EXPECT_EQ(base::escapedForLog(c.text), c.escaped) << c.what;
    }
}

// Forwards the variable arguments to `formatLogLine` through a `va_list` and expects it to
// succeed.
std::string formatted(const char* format, ...)
{
    std::string line;
    va_list args;
    va_start(args, format);
    EXPECT_TRUE(base::formatLogLine(&line, format, args));
    va_end(args);
    return line;
}

// Whatever the arguments hold, the line is one escaped line: only a newline
// ending the text is taken for the line's end, and a backslash is escaped once.
TEST(LogText, FormatsOneEscapedLineOfTheArguments)
{
    const std::string hostile = "\x1b]0;owned\x07\xc2\x9b"
                                "2J\\";
    const std::string escaped = "\\x1b]0;owned\\x07\\xc2\\x9b2J\\\\";
    EXPECT_EQ(formatted("name '%s' at %d", hostile.c_str(), 7), "name '" + escaped + "' at 7");
    EXPECT_EQ(formatted("ends\n"), "ends");
    EXPECT_EQ(formatted("%s", "two\nlines\n"), "two\\nlines");
    // Only the final newline is taken as the line's end; the first one is escaped.
    EXPECT_EQ(formatted("%s", "\n\n"), "\\n");
    EXPECT_EQ(formatted("%s", ""), "");
    // The text is cut before it is escaped, so a letter cut in two shows as bytes.
    const std::string longText = std::string(base::kMaxLogTextBytes - 1, 'a') + "\xe2\x82\xac" + "tail";
    // The cut keeps `kMaxLogTextBytes` bytes: all the 'a's plus the first byte of the three-byte
    // character, which is then escaped alone and drops the tail.
    EXPECT_EQ(formatted("%s", longText.c_str()), std::string(base::kMaxLogTextBytes - 1, 'a') + "\\xe2");
}

TEST(LogText, LogLineWritesTheLineWithOneNewlineToStandardError)
{
    testing::internal::CaptureStderr();
    // The format's own trailing newline is dropped, so the captured output holds one newline per
    // line.
    base::logLine("stats '%s': %s\n", "a\x1b[2J\\b", "damaged");
    base::logLine("%s", "plain");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "stats 'a\\x1b[2J\\\\b': damaged\nplain\n");
}

} // namespace
