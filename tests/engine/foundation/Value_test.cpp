/*
 * Exercises engine::Value, a tagged value that holds nothing, a byte, an int, a float, a double, a
 * bool, a string, or a vector, string-keyed map or int-keyed map of Values. The tests cover the
 * type each constructor and assignment sets, how the as* views convert between kinds, and deep
 * copy, move, self-assignment and assignment from inside the value's own tree. They also cover
 * container views on values of another type and the layout of getDescription. Container addresses
 * are compared to tell whether an operation reused the owned container or replaced it.
 */
#include "engine/foundation/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;
using Type = engine::Value::Type;

namespace {

// Makes a BYTE value through reset. The table expects it to read as zero and false, and as a
// one-character string holding a zero byte.
Value byteValue()
{
    Value v;
    v.reset(Type::BYTE);
    return v;
}

// Builds a FLOAT value by assignment, because a literal such as 1.5 passed to the constructor is a
// double and gives Type::DOUBLE.
Value floatValue(float f)
{
    Value v;
    v = f;
    return v;
}

} // namespace

TEST(Value, ConstructorsGiveTheirTypes)
{
    EXPECT_EQ(Type::NONE, Value().getType());
    EXPECT_EQ(Type::INTEGER, Value(3).getType());
    EXPECT_EQ(Type::DOUBLE, Value(2.5).getType());
    EXPECT_EQ(Type::BOOLEAN, Value(true).getType());
    EXPECT_EQ(Type::STRING, Value("text").getType());
    EXPECT_EQ(Type::STRING, Value(std::string("text")).getType());

    // A null C string is expected to give an empty STRING, not NONE.
    const Value fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(Type::STRING, fromNull.getType());
    EXPECT_EQ("", fromNull.asString());

    ValueVector elements { Value(1), Value("two") };
    // Moving the vector in leaves the caller's vector empty. Copying the map, next, leaves the
    // caller's map with its one entry, and moving it then empties it.
    const Value vector(std::move(elements));
    EXPECT_EQ(Type::VECTOR, vector.getType());
    EXPECT_EQ(2u, vector.asValueVector().size());
    EXPECT_TRUE(elements.empty());

    ValueMap entries { { "a", Value(1) } };
    const Value copiedMap(entries);
    EXPECT_EQ(Type::MAP, copiedMap.getType());
    EXPECT_EQ(1u, entries.size());
    const Value movedMap(std::move(entries));
    EXPECT_EQ(1, movedMap.asValueMap().at("a").asInt());
    EXPECT_TRUE(entries.empty());
}

TEST(Value, ScalarViewsConvertBetweenKinds)
{
    struct Case {
        const char* name;
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Floats print with seven decimals and doubles with sixteen, so -3.99 shows its binary value
    // as -3.9900000000000002. asInt truncates toward zero, turning -2.7 into -2. Text is read from
    // its leading number, so "12abc" gives 12, and "3.14159265" gives 3.1415926, the same
    // seven-decimal cut as utils::atof. Containers read as 0, false and "".
    const Case cases[] = {
        { "none", Value(), 0, 0.0, false, "" },
        { "byte", byteValue(), 0, 0.0, false, std::string(1, '\0') },
        { "integer", Value(-12), -12, -12.0, true, "-12" },
        { "zero", Value(0), 0, 0.0, false, "0" },
        { "float", floatValue(1.5f), 1, 1.5, true, "1.5000000" },
        { "negative float", floatValue(-2.7f), -2, static_cast<double>(-2.7f), true, "-2.7000000" },
        { "double", Value(0.25), 0, 0.25, true, "0.2500000000000000" },
        { "negative double", Value(-3.99), -3, -3.99, true, "-3.9900000000000002" },
        { "true", Value(true), 1, 1.0, true, "true" },
        { "false", Value(false), 0, 0.0, false, "false" },
        { "numeric text", Value("12abc"), 12, 12.0, true, "12abc" },
        { "text", Value("abc"), 0, 0.0, true, "abc" },
        { "decimal text", Value("3.14159265"), 3, 3.1415926, true, "3.14159265" },
        { "vector", Value(ValueVector { Value(1) }), 0, 0.0, false, "" },
        { "map", Value(ValueMap { { "k", Value(1) } }), 0, 0.0, false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.asInt, c.value.asInt());
        EXPECT_DOUBLE_EQ(c.asDouble, c.value.asDouble());
        // The float view is compared with the row's double narrowed to float.
        EXPECT_FLOAT_EQ(static_cast<float>(c.asDouble), c.value.asFloat());
        EXPECT_EQ(c.asBool, c.value.asBool());
        EXPECT_EQ(c.asString, c.value.asString());
    }
}

TEST(Value, TextIsFalseOnlyForZeroAndFalse)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Only the exact texts "0" and "false" are false. The empty string, "00" and "False" are all
    // true.
    const Case cases[] = {
        { "", true },
        { "0", false },
        { "false", false },
        { "False", true },
        { "00", true },
        { "1", true },
        { "true", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, Value(c.text).asBool());
    }
}

TEST(Value, IntegerViewSaturatesInsteadOfOverflowing)
{
    // Out-of-range text and doubles clamp to INT_MAX or INT_MIN instead of wrapping, and NaN gives
    // 0.
    EXPECT_EQ(INT_MAX, Value("99999999999999").asInt());
    EXPECT_EQ(INT_MIN, Value("-99999999999999").asInt());
    EXPECT_EQ(INT_MAX, Value(1e300).asInt());
    EXPECT_EQ(INT_MIN, floatValue(-1e30f).asInt());
    EXPECT_EQ(0, Value(std::numeric_limits<double>::quiet_NaN()).asInt());
}

TEST(Value, AssignmentChangesTheType)
{
    Value v;
    v = 7;
    EXPECT_EQ(Type::INTEGER, v.getType());
    v = 2.5f;
    EXPECT_EQ(Type::FLOAT, v.getType());
    EXPECT_EQ(2.5f, v.asFloat());
    v = 0.5;
    EXPECT_EQ(Type::DOUBLE, v.getType());
    v = true;
    EXPECT_EQ(Type::BOOLEAN, v.getType());
    v = std::string("words");
    EXPECT_EQ(Type::STRING, v.getType());
    EXPECT_EQ("words", v.asString());
    // A literal must not fall to the bool overload.
    v = "literal";
    EXPECT_EQ(Type::STRING, v.getType());
    EXPECT_EQ("literal", v.asString());

    // Assigning a scalar over a map switches the type to the scalar's type.
    Value map(ValueMap { { "a", Value(1) } });
    map = 5;
    EXPECT_EQ(Type::INTEGER, map.getType());
    EXPECT_EQ(5, map.asInt());
}

TEST(Value, ResetKeepsASameTypeContainerAndClearEmpties)
{
    // reset to the current container type keeps both the same map object and its entries. reset to
    // a different type gives an empty container of the new type.
    Value v(ValueMap { { "a", Value(1) } });
    ValueMap* owned = &v.asValueMap();
    v.reset(Type::MAP);
    EXPECT_EQ(owned, &v.asValueMap());
    EXPECT_EQ(1u, v.asValueMap().size());

    v.reset(Type::VECTOR);
    EXPECT_EQ(Type::VECTOR, v.getType());
    EXPECT_TRUE(v.asValueVector().empty());

    v.reset(Type::INT_KEY_MAP);
    v.asIntKeyMap()[3] = Value("three");
    EXPECT_EQ("three", v.asIntKeyMap().at(3).asString());

    v.clear();
    EXPECT_EQ(Type::NONE, v.getType());
    EXPECT_EQ(0, v.asInt());
}

TEST(Value, CopyIsDeepAndReusesTheTargetContainer)
{
    Value inner(ValueVector { Value(1), Value(2) });
    Value original(ValueMap { { "list", inner }, { "name", Value("x") } });

    // The nested vector is changed only through the copy, so the original's sizes show that nested
    // containers were copied too.
    Value copy(original);
    copy.asValueMap()["list"].asValueVector().push_back(Value(3));
    copy.asValueMap()["name"] = std::string("y");
    EXPECT_EQ(2u, original.asValueMap().at("list").asValueVector().size());
    EXPECT_EQ("x", original.asValueMap().at("name").asString());
    EXPECT_EQ(3u, copy.asValueMap().at("list").asValueVector().size());

    // Assigning into a value that already holds a map keeps the target's map object (same address)
    // but replaces all its entries, so "old" is gone.
    Value target(ValueMap { { "old", Value(0) } });
    const ValueMap* targetMap = &target.asValueMap();
    target = original;
    EXPECT_EQ(targetMap, &target.asValueMap());
    EXPECT_EQ(0u, target.asValueMap().count("old"));
    EXPECT_EQ("x", target.asValueMap().at("name").asString());

    Value intKeys;
    intKeys.reset(Type::INT_KEY_MAP);
    intKeys.asIntKeyMap()[7] = Value(true);
    // An int-keyed map is also copied into a map of its own, as the address check shows.
    const Value intKeysCopy(intKeys);
    EXPECT_EQ(Type::INT_KEY_MAP, intKeysCopy.getType());
    EXPECT_TRUE(intKeysCopy.asIntKeyMap().at(7).asBool());
    EXPECT_NE(&intKeys.asIntKeyMap(), &intKeysCopy.asIntKeyMap());

    const Value byteCopy(byteValue());
    EXPECT_EQ(Type::BYTE, byteCopy.getType());
}

TEST(Value, MoveTakesTheOwnedObject)
{
    // Move construction hands over the container itself, at the same address, and leaves the
    // source NONE. Move assignment of a string likewise leaves the source NONE, reading as "".
    Value source(ValueVector { Value(1) });
    const ValueVector* owned = &source.asValueVector();
    Value target(std::move(source));
    EXPECT_EQ(Type::NONE, source.getType());
    EXPECT_EQ(owned, &target.asValueVector());

    Value text("moved");
    Value other(5);
    other = std::move(text);
    EXPECT_EQ(Type::NONE, text.getType());
    EXPECT_EQ("", text.asString());
    EXPECT_EQ(Type::STRING, other.getType());
    EXPECT_EQ("moved", other.asString());
}

TEST(Value, SelfCopyAndSelfMoveChangeNothing)
{
    // Self-copy and self-move through a reference must keep the type, the entry and the container
    // address.
    Value v(ValueMap { { "a", Value("b") } });
    const ValueMap* owned = &v.asValueMap();
    Value& alias = v;
    v = alias;
    EXPECT_EQ(owned, &v.asValueMap());
    EXPECT_EQ("b", v.asValueMap().at("a").asString());
    v = std::move(alias);
    EXPECT_EQ(Type::MAP, v.getType());
    EXPECT_EQ(owned, &v.asValueMap());
}

TEST(Value, AssigningFromInsideItsOwnTreeIsSafe)
{
    // The right-hand side is an element owned by v itself, so the assignment has to read it before
    // v's old map is discarded; the test expects the child's contents to survive. The vector, move
    // and map-key cases below repeat this with other kinds of source.
    Value v(ValueMap { { "child", Value(ValueMap { { "leaf", Value(4) } }) }, { "n", Value(9) } });
    v = v.asValueMap()["child"];
    EXPECT_EQ(4, v.asValueMap().at("leaf").asInt());

    v = v.asValueMap()["leaf"];
    EXPECT_EQ(Type::INTEGER, v.getType());
    EXPECT_EQ(4, v.asInt());

    Value nested(ValueVector { Value(ValueVector { Value("deep") }) });
    nested = nested.asValueVector()[0];
    ASSERT_EQ(1u, nested.asValueVector().size());
    EXPECT_EQ("deep", nested.asValueVector()[0].asString());

    Value moved(ValueMap { { "child", Value(ValueVector { Value(1), Value(2) }) } });
    moved = std::move(moved.asValueMap()["child"]);
    EXPECT_EQ(Type::VECTOR, moved.getType());
    EXPECT_EQ(2u, moved.asValueVector().size());

    Value keyed(ValueMap { { "key", Value(1) } });
    keyed = keyed.asValueMap().begin()->first;
    EXPECT_EQ("key", keyed.asString());
}

TEST(Value, ContainerViewsOfAnotherTypeGiveAnEmptyContainer)
{
    // Container views of a non-container value return an empty container. Writes through these
    // views on a NONE value are not kept: the type stays NONE and the next view is empty again.
    const Value number(3);
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asIntKeyMap().empty());

    Value none;
    none.asValueVector().push_back(Value(1));
    none.asValueMap()["k"] = Value(2);
    none.asIntKeyMap()[1] = Value(3);
    EXPECT_EQ(Type::NONE, none.getType());
    // What the previous caller left in the stand-in is gone.
    EXPECT_TRUE(none.asValueVector().empty());
    EXPECT_TRUE(none.asValueMap().empty());
    EXPECT_TRUE(none.asIntKeyMap().empty());

    // A map value gives empty views for the other two container kinds and still shows its own
    // entry.
    Value map(ValueMap { { "a", Value(1) } });
    EXPECT_TRUE(map.asValueVector().empty());
    EXPECT_TRUE(map.asIntKeyMap().empty());
    EXPECT_EQ(1u, map.asValueMap().size());
}

TEST(Value, DescriptionShowsTheTree)
{
    // Each description starts and ends with a newline. Containers sit in [ ] or { }, and each
    // entry is indented by one tab per level as "key: value", with vector entries keyed by index.
    // A nested container follows "key: " on its own indented lines. Doubles print with sixteen
    // decimals, and int-keyed maps use braces like string maps, showing a negative key as -4.
    Value emptyVector(ValueVector {});
    EXPECT_EQ("\n[\n]\n", emptyVector.getDescription());

    EXPECT_EQ("\n7\n", Value(7).getDescription());

    const Value single(ValueMap { { "a", Value(1) } });
    EXPECT_EQ("\n{\n\ta: 1\n}\n", single.getDescription());

    const Value list(ValueVector { Value(1), Value(true) });
    EXPECT_EQ("\n[\n\t0: 1\n\t1: true\n]\n", list.getDescription());

    const Value nested(ValueMap { { "m", Value(ValueMap { { "k", Value("x") } }) } });
    EXPECT_EQ("\n{\n\tm: \n\t{\n\t\tk: x\n\t}\n}\n", nested.getDescription());

    const Value vectorInVector(ValueVector { Value(ValueVector { Value(2.5) }) });
    EXPECT_EQ("\n[\n\t0: \n\t[\n\t\t0: 2.5000000000000000\n\t]\n]\n", vectorInVector.getDescription());

    Value intKeys;
    intKeys.reset(Type::INT_KEY_MAP);
    intKeys.asIntKeyMap()[-4] = Value("minus four");
    EXPECT_EQ("\n{\n\t-4: minus four\n}\n", intKeys.getDescription());
}
