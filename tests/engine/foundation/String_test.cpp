/*
 * Checks the engine's string helpers with GoogleTest: the reference-counted __String object and
 * its autorelease pool registration, printf-style formatting with its length cap, conversion among
 * UTF-8, UTF-16 and UTF-32 with the rules for illegal input, and the Unicode class, trim and
 * search helpers. Most tests are tables of named cases run in a loop, with the case name streamed
 * into each failure message so the failing row can be found. The conversion tables fill the output
 * with a sentinel first, so they also check whether a failed call leaves the output alone or
 * clears it.
 */
#include "engine/foundation/String.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/AutoreleasePool.h"

using namespace engine;

namespace {

// Builds a std::string from raw byte values so the UTF cases can hold bytes above 0x7F without
// escapes in literals; bytes({0xC3, 0xA9}) gives a two-character string.
std::string bytes(std::initializer_list<unsigned char> list)
{
    return std::string(list.begin(), list.end());
}

} // namespace

TEST(StringObject, CreateFormatAndCompare)
{
    // The pool is made before any create call so that the test can ask it, with contains, whether
    // the new object was registered, while the object still reports a reference count of 1.
    AutoreleasePool pool;
    __String* a = __String::createWithFormat("frame_%02d.png", 7);
    EXPECT_STREQ(a->getCString(), "frame_07.png");
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_TRUE(pool.contains(a));

    __String* b = __String::create("frame_07.png");
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_FALSE(a->isEqual(__String::create("other")));
    // isEqual has to accept nullptr and answer false.
    EXPECT_FALSE(a->isEqual(nullptr));

    // clone must return a distinct object with equal content; copy is only checked for equal
    // content, not for identity.
    __String* c = a->clone();
    EXPECT_NE(c, a);
    EXPECT_TRUE(c->isEqual(a));
    EXPECT_TRUE(a->copy()->isEqual(a));
}

TEST(StringFormat, ShortAndLongOutputs)
{
    EXPECT_EQ(StringUtils::format("%s=%d", "x", 42), "x=42");
    EXPECT_EQ(StringUtils::format("%s", ""), "");

    // Past the small stack buffer, and past the cap.
    const std::string medium(5000, 'm');
    // 5000 characters is longer than the small stack buffer, so this checks that a longer result
    // still comes back whole.
    EXPECT_EQ(StringUtils::format("%s", medium.c_str()), medium);
    // The input is 500 characters over the cap, so the result must be exactly kMaxFormatLength
    // long and be the leading part of the input.
    const std::string huge(StringUtils::kMaxFormatLength + 500, 'h');
    const std::string cut = StringUtils::format("%s", huge.c_str());
    EXPECT_EQ(cut.size(), StringUtils::kMaxFormatLength);
    EXPECT_EQ(cut, huge.substr(0, StringUtils::kMaxFormatLength));

    AutoreleasePool pool;
    // createWithFormat has to apply the same cap as StringUtils::format.
    EXPECT_EQ(__String::createWithFormat("%s", huge.c_str())->getString().size(), StringUtils::kMaxFormatLength);
}

// One row of the UTF-8 to UTF-16 table: ok is the expected return value, and utf16 is the expected
// output, used only when ok is true.
struct Utf8Case {
    const char* name;
    std::string utf8;
    bool ok;
    std::u16string utf16;
};

TEST(StringUtf, Utf8ToUtf16Table)
{
    // A four-byte sequence must become a surrogate pair, and the highest scalar the pair DBFF
    // DFFF. A zero byte ends the text with success, yet the last row shows that bytes after the
    // zero are still checked, since an overlong pair there makes the whole call fail.
    const Utf8Case cases[] = {
        {"ascii", "Abc", true, u"Abc"},
        {"two bytes", bytes({0xC3, 0xA9}), true, u"\u00E9"},
        {"three bytes", bytes({0xE2, 0x82, 0xAC}), true, u"\u20AC"},
        {"four bytes", bytes({0xF0, 0x9F, 0x98, 0x80}), true, std::u16string{char16_t(0xD83D), char16_t(0xDE00)}},
        {"highest scalar", bytes({0xF4, 0x8F, 0xBF, 0xBF}), true, std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}},
        {"zero byte ends text", std::string("ab\0cd", 5), true, u"ab"},
        {"overlong three", bytes({0xE0, 0x80, 0x80}), false, u""},
        {"encoded surrogate", bytes({0xED, 0xA0, 0x80}), false, u""},
        {"above 10FFFF", bytes({0xF4, 0x90, 0x80, 0x80}), false, u""},
        {"overlong two", bytes({0xC0, 0xAF}), false, u""},
        {"lone continuation", bytes({0x80}), false, u""},
        {"five byte lead", bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), false, u""},
        {"truncated", bytes({0x41, 0xE2, 0x82}), false, u""},
        {"bad continuation", bytes({0xE2, 0x28, 0xA1}), false, u""},
        {"illegal after zero byte", std::string("a\0\xC0\xAF", 4), false, u""},
    };
    for (const Utf8Case& c : cases) {
        // The sentinel shows whether a failed conversion wrote to out; every failing row expects
        // it unchanged.
        std::u16string out = u"untouched";
        EXPECT_EQ(StringUtils::UTF8ToUTF16(c.utf8, out), c.ok) << c.name;
        EXPECT_EQ(out, c.ok ? c.utf16 : u"untouched") << c.name;
    }
    // Empty input succeeds and empties an output that held text.
    std::u16string out = u"x";
    EXPECT_TRUE(StringUtils::UTF8ToUTF16("", out));
    EXPECT_TRUE(out.empty());
}

struct Utf32Case {
    const char* name;
    std::string utf8;
    bool ok;
    std::u32string utf32;
};

TEST(StringUtf, Utf8ToUtf32AndWholeStringLegality)
{
    // Unlike the UTF-16 conversion, a zero byte here is kept as a code point and the text goes on
    // after it. Each row is also run through isLegalUTF8String, so the legality check and the
    // UTF-32 conversion must agree on every row.
    const Utf32Case cases[] = {
        {"empty", "", true, U""},
        {"one to four bytes", bytes({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}), true,
            U"A\u00E9\u20AC\U0001F600"},
        {"highest scalar", bytes({0xF4, 0x8F, 0xBF, 0xBF}), true, U"\U0010FFFF"},
        {"zero byte kept", std::string("a\0b", 3), true, std::u32string(U"a\0b", 3)},
        {"overlong two", bytes({0xC0, 0xAF}), false, U""},
        {"overlong three", bytes({0xE0, 0x80, 0x80}), false, U""},
        {"overlong four", bytes({0xF0, 0x80, 0x80, 0x80}), false, U""},
        {"encoded surrogate", bytes({0xED, 0xA0, 0x80}), false, U""},
        {"above 10FFFF", bytes({0xF4, 0x90, 0x80, 0x80}), false, U""},
        {"F5 lead", bytes({0xF5, 0x80, 0x80, 0x80}), false, U""},
        {"lone continuation", bytes({0x41, 0x80}), false, U""},
        {"truncated", bytes({0x41, 0xF0, 0x9F, 0x98}), false, U""},
    };
    for (const Utf32Case& c : cases) {
        std::u32string out = U"untouched";
        EXPECT_EQ(StringUtils::UTF8ToUTF32(c.utf8, out), c.ok) << c.name;
        EXPECT_EQ(out, c.ok ? c.utf32 : U"untouched") << c.name;
        EXPECT_EQ(StringUtils::isLegalUTF8String(c.utf8), c.ok) << c.name;
    }
}

struct Utf16Case {
    const char* name;
    std::u16string utf16;
    bool ok;
    std::string utf8;
};

TEST(StringUtf, Utf16ToUtf8Table)
{
    // A leading FEFF is dropped. A leading FFFE marks the following units as byte-swapped, so
    // 0x4100 reads as 0x0041, 'A'. Any unpaired surrogate, at the start, the end or before a
    // letter, fails.
    const Utf16Case cases[] = {
        {"empty", u"", true, ""},
        {"bom skipped", std::u16string{0xFEFF, 0x0041}, true, "A"},
        {"swapped bom", std::u16string{0xFFFE, 0x4100}, true, "A"},
        {"swapped text", std::u16string{0xFFFE, 0xE900, 0xAC20}, true, "\xC3\xA9\xE2\x82\xAC"},
        {"bom only", std::u16string{0xFEFF}, true, ""},
        {"pair", std::u16string{0xD83D, 0xDE00}, true, "\xF0\x9F\x98\x80"},
        {"one two three bytes", u"a\u00E9\u20AC", true, "a\xC3\xA9\xE2\x82\xAC"},
        {"high alone", std::u16string{0xD800}, false, ""},
        {"low alone", std::u16string{0xDC00}, false, ""},
        {"high then letter", std::u16string{0xD800, 0x0041}, false, ""},
        {"letter then high", std::u16string{0x0041, 0xD800}, false, ""},
    };
    for (const Utf16Case& c : cases) {
        // Every row expects "stale" to be replaced, so here a failed conversion leaves out empty
        // rather than untouched, unlike the UTF-8 tables above.
        std::string out = "stale";
        EXPECT_EQ(StringUtils::UTF16ToUTF8(c.utf16, out), c.ok) << c.name;
        EXPECT_EQ(out, c.utf8) << c.name;
    }
}

TEST(StringUtf, RoundTripOfEveryPlaneBoundary)
{
    // The units sit on each side of a UTF-8 length change (0x7F/0x80, 0x7FF/0x800) and around the
    // surrogate range (0xD7FF, 0xE000). The two pairs D800 DC00 and DBFF DFFF are the lowest and
    // highest supplementary code points. The round trip must give back identical units.
    const std::u16string text{0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xD800, 0xDC00, 0xDBFF, 0xDFFF};
    std::string utf8;
    ASSERT_TRUE(StringUtils::UTF16ToUTF8(text, utf8));
    std::u16string back;
    ASSERT_TRUE(StringUtils::UTF8ToUTF16(utf8, back));
    EXPECT_EQ(back, text);
}

TEST(StringUnicode, CharacterClasses)
{
    // 0x200B is expected not to count as a space, though it sits just past the 0x2000 to 0x200A
    // run.
    for (char16_t space : {0x09, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000}) {
        EXPECT_TRUE(StringUtils::isUnicodeSpace(space)) << int(space);
    }
    for (char16_t other : {0x08, 0x0E, 0x41, 0x200B, 0x3001}) {
        EXPECT_FALSE(StringUtils::isUnicodeSpace(other)) << int(other);
    }
    // Each range end is paired with its neighbour in the next loop: for example 0x2FDF is CJK and
    // 0x2FE0 is not, while 0x2FF0 is again, so the set has a gap there.
    for (char16_t cjk : {0x2E80, 0x2FDF, 0x2FF0, 0x30FF, 0x4E00, 0x9FBF, 0xAC00, 0xD7AF, 0xF900, 0xFE4F}) {
        EXPECT_TRUE(StringUtils::isCJKUnicode(cjk)) << int(cjk);
    }
    for (char16_t other : {0x2E7F, 0x2FE0, 0x9FC0, 0xD7B0, 0xFE50, 0x0041}) {
        EXPECT_FALSE(StringUtils::isCJKUnicode(other)) << int(other);
    }
}

TEST(StringUnicode, TrimAndLastNotChar)
{
    // Trailing tab and U+3000 are removed as well as plain spaces. A space between letters stays,
    // and a vector made only of spaces ends up empty.
    std::vector<char16_t> letterThenSpaces{u'a', u' ', u'\t', 0x3000};
    StringUtils::trimUTF16Vector(letterThenSpaces);
    EXPECT_EQ(letterThenSpaces, std::vector<char16_t>{u'a'});

    std::vector<char16_t> blanks{u' ', u' '};
    StringUtils::trimUTF16Vector(blanks);
    EXPECT_TRUE(blanks.empty());

    std::vector<char16_t> inner{u'a', u' ', u'b'};
    StringUtils::trimUTF16Vector(inner);
    EXPECT_EQ(inner, (std::vector<char16_t>{u'a', u' ', u'b'}));

    // The result is the index of the last element that differs from the given character: for {a,
    // b, \n, \n} that is 1. It is -1 when every element matches or the vector is empty.
    EXPECT_EQ(StringUtils::getIndexOfLastNotChar16({u'a', u'b', u'\n', u'\n'}, u'\n'), 1);
    EXPECT_EQ(StringUtils::getIndexOfLastNotChar16({u'\n', u'\n'}, u'\n'), -1);
    EXPECT_EQ(StringUtils::getIndexOfLastNotChar16({}, u'\n'), -1);
}
