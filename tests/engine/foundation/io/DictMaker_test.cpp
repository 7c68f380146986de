/*
 * Tests SAXParser's event reporting and DictMaker's conversion of plist XML into ValueMap and
 * ValueVector trees, then the FileUtils write and read round trip built on them. dictOf and
 * arrayOf wrap a body in a plist root and parse it with a fresh DictMaker. sameValue, sameMap and
 * sameVector compare the resulting trees recursively. The tables pair each input with its expected
 * tree, and empty containers stand for rejected input. Further tests cover containers that have
 * been replaced, the nesting limit, and reals and white space surviving files.
 */
#include "engine/foundation/io/DictMaker.h"

#include <climits>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/foundation/io/FileUtils.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Forward declaration, needed because sameMap and sameVector recurse into sameValue and sameValue
// calls them back.
bool sameValue(const Value& a, const Value& b);

// Equal sizes plus every key of a being found in b with an equal value means both maps have the
// same keys.
bool sameMap(const ValueMap& a, const ValueMap& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (const auto& [key, value] : a) {
        const auto it = b.find(key);
        if (it == b.end() || !sameValue(value, it->second)) {
            return false;
        }
    }
    return true;
}

bool sameVector(const ValueVector& a, const ValueVector& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameValue(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

bool sameValue(const Value& a, const Value& b)
{
    if (a.getType() != b.getType()) {
        return false;
    }
    switch (a.getType()) {
    case Value::Type::VECTOR: return sameVector(a.asValueVector(), b.asValueVector());
    case Value::Type::MAP: return sameMap(a.asValueMap(), b.asValueMap());
    // Doubles match within an absolute 1e-12. Tests that need exact reals compare asDouble
    // directly with EXPECT_EQ.
    case Value::Type::DOUBLE: return std::fabs(a.asDouble() - b.asDouble()) < 1e-12;
    // All other types, already known to be equal types, match when their string forms are equal.
    default: return a.asString() == b.asString();
    }
}

ValueMap dictOf(const std::string& body)
{
    // dictOf adds an XML declaration and arrayOf does not, so both forms are exercised.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + body + "</plist>";
    DictMaker maker;
    return maker.dictionaryWithContentsOfData(xml.data(), xml.size());
}

ValueVector arrayOf(const std::string& body)
{
    const std::string xml = "<plist version=\"1.0\">" + body + "</plist>";
    DictMaker maker;
    return maker.arrayWithContentsOfData(xml.data(), xml.size());
}

ValueMap map(std::initializer_list<std::pair<const std::string, Value>> entries)
{
    return ValueMap(entries);
}

Value vec(std::initializer_list<Value> values)
{
    return Value(ValueVector(values));
}

// Records the walk's events as text.
class Recorder : public SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override
    {
        log += std::string("<") + name;
        // The attributes arrive as name and value pairs ending in a null entry.
        for (const char** a = atts; *a != nullptr; a += 2) {
            log += std::string(" ") + a[0] + "=" + a[1];
        }
        log += ">";
    }
    void endElement(void*, const char* name) override { log += std::string("</") + name + ">"; }
    void textHandler(void*, const char* s, std::size_t len) override { log += "[" + std::string(s, len) + "]"; }
    std::string log;
};

} // namespace

TEST(SAXParser, ReportsElementsAttributesAndText)
{
    Recorder recorder;
    SAXParser parser;
    parser.setDelegator(&recorder);
    const std::string xml = "<a x=\"1\" y=\"&lt;2\"><b/>t &amp; u<c>v</c></a>";
    EXPECT_TRUE(parser.parse(xml.data(), xml.size()));
    // Entities are decoded in both attributes and text, and the self-closing b is reported as a
    // start followed by an end.
    EXPECT_EQ(recorder.log, "<a x=1 y=<2><b></b>[t & u]<c>[v]</c></a>");

    Recorder broken;
    parser.setDelegator(&broken);
    const std::string bad = "<a><b></a>";
    EXPECT_FALSE(parser.parse(bad.data(), bad.size()));
    // A malformed document fails, and no event at all reaches the delegator.
    EXPECT_EQ(broken.log, "");
    EXPECT_FALSE(parser.parse(nullptr, 0));
}

TEST(DictMaker, DictionaryTable)
{
    struct Case {
        const char* name;
        std::string body;
        ValueMap expected;
    };
    // Per the table, 12.9 truncates to 12, integers beyond int clamp to INT_MAX or INT_MIN, a key
    // with no value is replaced by the next key, a repeated key keeps its later value, and unknown
    // elements such as data are skipped. A root that is not a dict, a malformed body, or a value
    // outside any container gives an empty map.
    const Case cases[] = {
        {"scalars",
         "<dict><key>s</key><string>text</string><key>i</key><integer>12.9</integer>"
         "<key>r</key><real>0.123456789</real><key>t</key><true/><key>f</key><false/>"
         "<key>e</key><string></string></dict>",
         map({{"s", Value("text")}, {"i", Value(12)}, {"r", Value(0.123456789)}, {"t", Value(true)},
              {"f", Value(false)}, {"e", Value("")}})},
        {"dangling key is replaced", "<dict><key>lost</key><key>kept</key><integer>1</integer></dict>",
         map({{"kept", Value(1)}})},
        {"out-of-range integers saturate",
         "<dict><key>hi</key><integer>99999999999</integer><key>lo</key><integer>-99999999999</integer></dict>",
         map({{"hi", Value(INT_MAX)}, {"lo", Value(INT_MIN)}})},
        {"later value replaces", "<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>",
         map({{"k", Value(2)}})},
        {"nesting restores outer containers",
         "<dict><key>list</key><array><integer>1</integer><dict><key>in</key><string>x</string></dict>"
         "<integer>2</integer></array><key>after</key><true/></dict>",
         map({{"list", vec({Value(1), Value(map({{"in", Value("x")}})), Value(2)})}, {"after", Value(true)}})},
        {"entities and unknown elements", "<dict><key>a&amp;b</key><string>&lt;x&gt;</string><data>zz</data></dict>",
         map({{"a&b", Value("<x>")}})},
        {"root is an array", "<array><integer>1</integer></array>", ValueMap()},
        {"malformed", "<dict><key>a</key><string>x</dict>", ValueMap()},
        {"value outside containers", "<string>x</string>", ValueMap()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameMap(dictOf(c.body), c.expected)) << c.name;
    }
}

TEST(DictMaker, ArrayTable)
{
    struct Case {
        const char* name;
        std::string body;
        ValueVector expected;
    };
    const Case cases[] = {
        {"flat", "<array><string>a</string><integer>2</integer><true/></array>",
         ValueVector{Value("a"), Value(2), Value(true)}},
        {"nested", "<array><array><integer>1</integer></array><dict><key>k</key><array/></dict></array>",
         ValueVector{vec({Value(1)}), Value(map({{"k", vec({})}}))}},
        {"root is a dict", "<dict><key>k</key><integer>1</integer></dict>", ValueVector()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameVector(arrayOf(c.body), c.expected)) << c.name;
    }
}

// Containers that are closed and then replaced must not be written to again.
TEST(DictMaker, ReplacedAndDetachedContainersAreSafe)
{
    // The array under the first k is replaced by the string, and a second top-level array follows.
    // Its string must not land in the replaced array or in the result.
    const ValueMap replaced = dictOf(
        "<dict><key>k</key><array/><key>k</key><string>x</string></dict>"
        "<array><string>stray</string></array>");
    EXPECT_TRUE(sameMap(replaced, map({{"k", Value("x")}})));

    // The dict's inner dict is replaced by true. The top-level array that follows becomes the
    // result, holding only 7.
    const ValueVector detached = arrayOf(
        "<dict><key>k</key><dict/><key>k</key><true/></dict><array><integer>7</integer></array>");
    EXPECT_TRUE(sameVector(detached, ValueVector{Value(7)}));
}

namespace {

// Nested arrays `depth` deep with an integer in the innermost one.
std::string nestedArrays(std::size_t depth)
{
    std::string body;
    for (std::size_t i = 0; i < depth; ++i) {
        body += "<array>";
    }
    body += "<integer>1</integer>";
    for (std::size_t i = 0; i < depth; ++i) {
        body += "</array>";
    }
    return body;
}

} // namespace

TEST(DictMaker, NestingDeeperThanTheLimitReadsAsEmpty)
{
    // Exactly kMaxNesting levels still load. The loop starts at the second level and descends
    // kMaxNesting - 2 times to the innermost array. For example, with a limit of 3 it steps once,
    // from level 2 to level 3.
    const ValueVector atLimit = arrayOf(nestedArrays(DictMaker::kMaxNesting));
    const Value* inner = atLimit.empty() ? nullptr : &atLimit.front();
    for (std::size_t depth = 2; inner != nullptr && depth < DictMaker::kMaxNesting; ++depth) {
        inner = inner->asValueVector().empty() ? nullptr : &inner->asValueVector().front();
    }
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(sameVector(inner->asValueVector(), ValueVector{Value(1)}));

    // One level over the limit rejects the whole document.
    EXPECT_TRUE(arrayOf(nestedArrays(DictMaker::kMaxNesting + 1)).empty());
    // The surrounding dict counts as a level, so kMaxNesting arrays inside it exceed the limit.
    EXPECT_TRUE(dictOf("<dict><key>k</key>" + nestedArrays(DictMaker::kMaxNesting) + "</dict>").empty());
    // Deep enough that freeing the tree recursively would overflow the stack.
    EXPECT_TRUE(arrayOf(nestedArrays(1000000)).empty());
}

TEST(DictMaker, WriteAndReadBack)
{
    tvtest::TempDir temp;
    FileUtils* files = FileUtils::getInstance();
    ASSERT_NE(files, nullptr);

    ValueMap inner = map({{"deep", Value(-3)}, {"flag", Value(false)}});
    const ValueMap original = map({
        {"name", Value("a <b> & \"c\"")},
        {"count", Value(42)},
        {"ratio", Value(0.25)},
        {"on", Value(true)},
        {"list", vec({Value(1), Value("two"), Value(inner)})},
        {"inner", Value(inner)},
        {"none", Value()},
    });
    const std::string path = temp.str() + "out.plist";
    // The Value() entry is null. The checks below expect the file to leave out both its key and
    // its value.
    ASSERT_TRUE(files->writeToFile(original, path));

    const std::string text = files->getStringFromFile(path);
    // The text must start with the XML declaration and a DOCTYPE line, and the root dict is
    // indented by four spaces.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC", 0), 0u);
    EXPECT_NE(text.find("<plist version=\"1.0\">\n    <dict>\n"), std::string::npos);
    EXPECT_EQ(text.find("<key>none</key>"), std::string::npos) << "a key without a value breaks other readers";
    EXPECT_NE(text.find("<true/>"), std::string::npos);

    ValueMap expected = original;
    expected.erase("none");
    EXPECT_TRUE(sameMap(files->getValueMapFromFile(path), expected));

    // Writing into a directory that does not exist fails.
    EXPECT_FALSE(files->writeToFile(original, temp.str() + "no/such/dir/out.plist"));
    EXPECT_TRUE(files->getValueMapFromFile(temp.str() + "missing.plist").empty());
    // This file's root is a dict, so reading it as an array gives an empty vector.
    EXPECT_TRUE(files->getValueVectorFromFile(path).empty());
    // Destroying the singleton keeps its state from reaching later tests.
    FileUtils::destroyInstance();
}

TEST(DictMaker, ReadsWhatPlistlibWrote)
{
    // plistlib.dumps of a dictionary with white-space-only keys and strings, a string
    // ending in a line break and reals that need all their digits.
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>	</key>
	<string>tab key</string>
	<key>big</key>
	<real>1.7976931348623157e+308</real>
	<key>blank</key>
	<string>   </string>
	<key>list</key>
	<array>
		<string> </string>
		<real>0.1</real>
		<real>-2.5e-07</real>
	</array>
	<key>mixed</key>
	<string> a &amp;
</string>
	<key>third</key>
	<real>0.3333333333333333</real>
	<key>tiny</key>
	<real>1e-20</real>
</dict>
</plist>
)";
    DictMaker maker;
    // White-space-only keys and strings must be kept as written, and each real must come back as
    // exactly the same double.
    const ValueMap read = maker.dictionaryWithContentsOfData(xml.data(), xml.size());
    ASSERT_EQ(read.size(), 7u);
    EXPECT_EQ(read.at("\t").asString(), "tab key");
    EXPECT_EQ(read.at("blank").asString(), "   ");
    EXPECT_EQ(read.at("mixed").asString(), " a &\n");
    EXPECT_EQ(read.at("big").asDouble(), 1.7976931348623157e308);
    EXPECT_EQ(read.at("third").asDouble(), 1.0 / 3.0);
    EXPECT_EQ(read.at("tiny").asDouble(), 1e-20);
    const ValueVector& list = read.at("list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asString(), " ");
    EXPECT_EQ(list[1].asDouble(), 0.1);
    EXPECT_EQ(list[2].asDouble(), -2.5e-7);
}

TEST(DictMaker, RealsAndWhiteSpaceSurviveAWriteAndRead)
{
    tvtest::TempDir temp;
    FileUtils* files = FileUtils::getInstance();
    ASSERT_NE(files, nullptr);

    // The list covers reals needing all 17 digits, the largest finite double, the smallest
    // denormal and zero.
    const double reals[] = { 1e-20, 0.1, 1.0 / 3.0, -2.5e-7, 6.02214076e23, 1.7976931348623157e308, 5e-324, 0.0 };
    ValueVector realList;
    for (double r : reals) {
        realList.push_back(Value(r));
    }
    const ValueMap original = map({
        {"reals", Value(std::move(realList))},
        {"blank", Value("   ")},
        {"\t", Value("tab key")},
        {" ", Value("\n")},
        {"gone", Value()},
    });
    const std::string path = temp.str() + "reals.plist";
    ASSERT_TRUE(files->writeToFile(original, path));
    const std::string text = files->getStringFromFile(path);
    // The writer uses the short form of each real, and the loop below checks that reading it back
    // gives the same bits.
    EXPECT_NE(text.find("<real>1e-20</real>"), std::string::npos) << text;
    EXPECT_NE(text.find("<real>0.1</real>"), std::string::npos) << text;

    const ValueMap read = files->getValueMapFromFile(path);
    // Five entries were written, but the null "gone" is dropped, leaving four.
    ASSERT_EQ(read.size(), 4u);
    const ValueVector& back = read.at("reals").asValueVector();
    ASSERT_EQ(back.size(), std::size(reals));
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].asDouble(), reals[i]) << i;
    }
    EXPECT_EQ(read.at("blank").asString(), "   ");
    EXPECT_EQ(read.at("\t").asString(), "tab key");
    EXPECT_EQ(read.at(" ").asString(), "\n");
    FileUtils::destroyInstance();
}
