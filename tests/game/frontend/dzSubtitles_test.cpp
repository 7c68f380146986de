/*
 * Tests parseSubtitles on cue text in the common time-arrow format. A cue's time line is
 * hours:minutes:seconds,milliseconds on each side of " --> ", and its key is the first text line,
 * or the text after the times on the same line. cuesOf reduces each parsed subtitle to a Cue so
 * that the results compare as whole vectors. Cues that are malformed or whose time does not fit in
 * 32 bits are skipped and logged, and the good cues around them are kept. After the first few,
 * skipped cues are only counted in one closing log line.
 */
#include "game/frontend/dzSubtitles.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Cue {
    int32_t startMs;
    int32_t endMs;
    std::string key;
    // A defaulted equality, so vectors of cues compare with EXPECT_EQ.
    bool operator==(const Cue&) const = default;
};

std::vector<Cue> cuesOf(const std::string& text)
{
    std::vector<Cue> cues;
    for (const dzSubtitle& subtitle : parseSubtitles(text)) {
        cues.push_back({ subtitle.startMs, subtitle.endMs, subtitle.textKey });
    }
    return cues;
}

TEST(dzSubtitlesTest, CuesAreReadFromTheTimeLineAndTheFirstTextLine)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Cue> cues;
    };
    const Case cases[] = {
        { "two cues with numbers and blank lines",
            "1\n0:00:01,000 --> 0:00:03,000\nline_one\n\n2\n0:00:05,000 --> 0:00:06,000\nline_two\n",
            { { 1000, 3000, "line_one" }, { 5000, 6000, "line_two" } } },
        { "carriage returns end the key", "1\r\n00:00:00,500 --> 00:00:02,800\r\nkey_a\r\n\r\n",
            { { 500, 2800, "key_a" } } },
        { "only the first text line counts", "0:00:01,000 --> 0:00:02,000\nfirst\nsecond\n",
            { { 1000, 2000, "first" } } },
        { "no field is limited", "0:00:75,000 --> 1:90:00,1500\nk\n", { { 75000, 3600000 + 5400000 + 1500, "k" } } },
        { "the key may follow on the same line and keeps its inner spaces",
            "0:0:1,0 --> 0:0:2,0   a key with spaces\n", { { 1000, 2000, "a key with spaces" } } },
        { "a text without a line end", "0:00:01,000 --> 0:00:02,000\nlast", { { 1000, 2000, "last" } } },
        { "empty", "", {} },
        { "no cue at all", "hello\nworld\n", {} },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cuesOf(c.text), c.cues) << c.name;
    }
}

TEST(dzSubtitlesTest, MalformedAndOutOfRangeCuesAreSkippedWithALogLineAndTheRestKept)
{
    struct Case {
        const char* name;
        std::string badCue;
    };
    const Case cases[] = {
        { "two spaces before the arrow", "0:00:01,000  --> 0:00:02,000\nbad\n" },
        { "a missing millisecond field", "0:00:01 --> 0:00:02,000\nbad\n" },
        { "hours beyond any integer", "99999999999999999999999:00:01,000 --> 0:00:02,000\nbad\n" },
        { "a time beyond 32 bits of milliseconds", "0:00:01,000 --> 600:00:00,000\nbad\n" },
        { "a field just beyond 32 bits", "0:00:01,000 --> 0:00:00,2147483648\nbad\n" },
    };
    for (const Case& c : cases) {
        tvtest::LogCapture log;
        // The bad cue sits between two good ones, each separated by a blank line, so skipping must
        // resume at the next cue.
        const std::string text = "0:00:00,100 --> 0:00:00,200\ngood\n\n" + c.badCue + "\n\n0:00:09,000 --> 0:00:10,000\nafter\n";
        const std::vector<Cue> expected = { { 100, 200, "good" }, { 9000, 10000, "after" } };
        EXPECT_EQ(cuesOf(text), expected) << c.name;
        // Exactly one log line for the one bad cue.
        EXPECT_EQ(log.count("subtitles:"), 1) << c.name;
    }
    // A time line at the end of the file has no text.
    tvtest::LogCapture log;
    EXPECT_EQ(cuesOf("0:00:00,100 --> 0:00:00,200\ngood\n\n0:00:01,000 --> 0:00:02,000\n"),
        (std::vector<Cue> { { 100, 200, "good" } }));
    EXPECT_EQ(log.count("subtitles:"), 1);
    // The largest time that fits is kept.
    EXPECT_EQ(cuesOf("0:00:00,0 --> 0:00:00,2147483647\nk\n"), (std::vector<Cue> { { 0, 2147483647, "k" } }));
}

TEST(dzSubtitlesTest, AFileOfBadCuesLogsTheFirstFewWithTheirLinesAndCountsTheRest)
{
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += i % 2 == 0 ? "-->\n" : "0:0:1,0 --> 9999:0:0,0\nk\n";
    }
    text += "0:00:01,000 --> 0:00:02,000\nlast\n";
    tvtest::LogCapture log;
    EXPECT_EQ(cuesOf(text), (std::vector<Cue> { { 1000, 2000, "last" } }));
    // The first five bad cues are logged with their line numbers; the other 95 of the 100 go into
    // one count.
    const std::vector<std::string> expected = {
        "subtitles: the cue on line 1 is malformed; skipped\n",
        "subtitles: a time on line 2 is out of range; the cue is skipped\n",
        "subtitles: the cue on line 4 is malformed; skipped\n",
        "subtitles: a time on line 5 is out of range; the cue is skipped\n",
        "subtitles: the cue on line 7 is malformed; skipped\n",
        "subtitles: 95 more malformed or out-of-range cues skipped\n",
    };
    EXPECT_EQ(log.lines, expected);
}

} // namespace
