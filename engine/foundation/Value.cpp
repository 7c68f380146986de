#include "engine/foundation/Value.h"

#include "engine/foundation/Log.h"
#include "engine/foundation/Utils.h"
#include "engine/foundation/math/MathBase.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// atoi without its undefined behaviour on overflow: out-of-range text saturates.
int parseInt(const std::string& text)
{
    // strtol skips leading whitespace and stops at the first non-digit, so "12abc" gives 12 and
    // text with no digits gives 0.
    const long parsed = std::strtol(text.c_str(), nullptr, 10);
    if (parsed < INT_MIN) {
        return INT_MIN;
    }
    if (parsed > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(parsed);
}

template <typename T> std::string fixedText(T v, int decimals)
{
    // Large enough for the widest double in fixed notation (309 digits + sign + point + decimals).
    char buffer[400];
    // Fixed notation with the given number of decimals; any failure gives the empty string.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        return std::string();
    }
    return std::string(buffer, result.ptr);
}

template <typename T> T* copyOf(const T* source)
{
    // A null source gives an empty object, so the owned pointer is never left null after a copy.
    return source ? new T(*source) : new T();
}

// Replaces the contents of an owned string or container that is still in use. The
// copy is built first because the source may lie inside the target.
template <typename T> void replaceContents(T& target, const T* source)
{
    T copy = source ? T(*source) : T();
    target = std::move(copy);
}

const char* typeName(Value::Type type)
{
    switch (type) {
    case Value::Type::NONE:
        return "NONE";
    case Value::Type::BYTE:
        return "BYTE";
    case Value::Type::INTEGER:
        return "INTEGER";
    case Value::Type::FLOAT:
        return "FLOAT";
    case Value::Type::DOUBLE:
        return "DOUBLE";
    case Value::Type::BOOLEAN:
        return "BOOLEAN";
    case Value::Type::STRING:
        return "STRING";
    case Value::Type::VECTOR:
        return "VECTOR";
    case Value::Type::MAP:
        return "MAP";
    case Value::Type::INT_KEY_MAP:
        return "INT_KEY_MAP";
    }
    return "unknown";
}

void logWrongContainer(const char* view, Value::Type actual)
{
    logMessage("Value::%s: the value is of type %s; an empty container is returned", view, typeName(actual));
}

// Shared stand-ins handed out by the container views on a type mismatch.
template <typename T> T& scratchContainer()
{
    // Each container type has one object shared by every mismatched call, and it is emptied at
    // each handout; anything written through an earlier reference is lost and never reaches a
    // Value.
    static T scratch;
    scratch.clear();
    return scratch;
}

template <typename T> const T& emptyContainer()
{
    static const T empty;
    return empty;
}

} // namespace

Value::Value()
    : _type(Type::NONE)
{
    // All bytes zero, so each pointer member reads as null and each scalar as 0 until a
    // constructor sets one.
    std::memset(&_field, 0, sizeof(_field));
}

Value::Value(int v)
    : Value()
{
    _field.intVal = v;
    _type = Type::INTEGER;
}

Value::Value(double v)
    : Value()
{
    _field.doubleVal = v;
    _type = Type::DOUBLE;
}

Value::Value(bool v)
    : Value()
{
    _field.boolVal = v;
    _type = Type::BOOLEAN;
}

Value::Value(const char* v)
    : Value()
{
    _field.strVal = new std::string(v ? v : "");
    _type = Type::STRING;
}

Value::Value(const std::string& v)
    : Value()
{
    _field.strVal = new std::string(v);
    _type = Type::STRING;
}

Value::Value(ValueVector&& v)
    : Value()
{
    _field.vectorVal = new ValueVector(std::move(v));
    // Emptied explicitly, since a moved-from vector has no guaranteed contents.
    v.clear();
    _type = Type::VECTOR;
}

Value::Value(const ValueMap& v)
    : Value()
{
    _field.mapVal = new ValueMap(v);
    _type = Type::MAP;
}

Value::Value(ValueMap&& v)
    : Value()
{
    _field.mapVal = new ValueMap(std::move(v));
    v.clear();
    _type = Type::MAP;
}

// Delegating to the default constructor first means the assignment's clear() finds NONE and frees
// nothing.
Value::Value(const Value& other)
    : Value()
{
    *this = other;
}

Value::Value(Value&& other) noexcept
    : Value()
{
    *this = std::move(other);
}

Value::~Value()
{
    clear();
}

Value& Value::operator=(const Value& other)
{
    if (this == &other) {
        return *this;
    }
    const Type type = other._type;
    // Owned payloads: reuse a container of the same type, else copy then swap in.
    const auto assignOwned = [&](auto Payload::*member) {
        const auto* source = other._field.*member;
        // Same type with a live payload: the heap object keeps its address and only its contents
        // are replaced.
        if (_type == type && _field.*member) {
            replaceContents(*(_field.*member), source);
        } else {
            // Copied before clearing: the other may lie inside this Value's tree.
            auto* copy = copyOf(source);
            clear();
            _field.*member = copy;
            _type = type;
        }
    };
    switch (type) {
    case Type::STRING:
        assignOwned(&Payload::strVal);
        break;
    case Type::VECTOR:
        assignOwned(&Payload::vectorVal);
        break;
    case Type::MAP:
        assignOwned(&Payload::mapVal);
        break;
    case Type::INT_KEY_MAP:
        assignOwned(&Payload::intKeyMapVal);
        break;
    default: {
        // Scalars and NONE: the payload is read before clearing for the same reason.
        const Payload payload = other._field;
        clear();
        _field = payload;
        _type = type;
        break;
    }
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this == &other) {
        return *this;
    }
    // The other is emptied before this Value is cleared, so that moving a Value out
    // of this Value's own tree neither reads freed memory nor frees its payload.
    const Payload payload = other._field;
    const Type type = other._type;
    std::memset(&other._field, 0, sizeof(other._field));
    other._type = Type::NONE;
    // Example: v = std::move(v.asValueVector()[0]) takes the element's payload and leaves the
    // element NONE, so deleting the vector here frees nothing the new payload uses.
    clear();
    _field = payload;
    _type = type;
    return *this;
}

Value& Value::operator=(int v)
{
    // reset returns at once when the type already matches and otherwise frees the old payload; the
    // scalar is then written over it.
    reset(Type::INTEGER);
    _field.intVal = v;
    return *this;
}

Value& Value::operator=(float v)
{
    reset(Type::FLOAT);
    _field.floatVal = v;
    return *this;
}

Value& Value::operator=(double v)
{
    reset(Type::DOUBLE);
    _field.doubleVal = v;
    return *this;
}

Value& Value::operator=(bool v)
{
    reset(Type::BOOLEAN);
    _field.boolVal = v;
    return *this;
}

Value& Value::operator=(const std::string& v)
{
    // An existing string is reassigned in place; std::string copes with v being that very string.
    if (_type == Type::STRING && _field.strVal) {
        *_field.strVal = v;
        return *this;
    }
    // Copied before clearing: the text may be a key or value inside this Value.
    std::string* copy = new std::string(v);
    clear();
    _field.strVal = copy;
    _type = Type::STRING;
    return *this;
}

Value& Value::operator=(const char* v)
{
    return *this = std::string(v ? v : "");
}

int Value::asInt() const
{
    switch (_type) {
    case Type::BYTE:
        return _field.byteVal;
    case Type::INTEGER:
        return _field.intVal;
    case Type::FLOAT:
        return truncateToInt(_field.floatVal);
    case Type::DOUBLE:
        return truncateToInt(_field.doubleVal);
    case Type::BOOLEAN:
        return _field.boolVal ? 1 : 0;
    case Type::STRING:
        // Text goes through parseInt, so it saturates instead of overflowing; NONE and the
        // containers give 0.
        return _field.strVal ? parseInt(*_field.strVal) : 0;
    default:
        return 0;
    }
}

float Value::asFloat() const
{
    switch (_type) {
    case Type::BYTE:
        return static_cast<float>(_field.byteVal);
    case Type::INTEGER:
        return static_cast<float>(_field.intVal);
    case Type::FLOAT:
        return _field.floatVal;
    case Type::DOUBLE:
        return static_cast<float>(_field.doubleVal);
    case Type::BOOLEAN:
        return _field.boolVal ? 1.0f : 0.0f;
    case Type::STRING:
        // Text goes through utils::atof, which reads at most seven decimals: "3.14159265" is read
        // as 3.1415926 before narrowing to float.
        return _field.strVal ? static_cast<float>(utils::atof(_field.strVal->c_str())) : 0.0f;
    default:
        return 0.0f;
    }
}

double Value::asDouble() const
{
    switch (_type) {
    case Type::BYTE:
        return static_cast<double>(_field.byteVal);
    case Type::INTEGER:
        return static_cast<double>(_field.intVal);
    case Type::FLOAT:
        return static_cast<double>(_field.floatVal);
    case Type::DOUBLE:
        return _field.doubleVal;
    case Type::BOOLEAN:
        return _field.boolVal ? 1.0 : 0.0;
    case Type::STRING:
        return _field.strVal ? utils::atof(_field.strVal->c_str()) : 0.0;
    default:
        return 0.0;
    }
}

bool Value::asBool() const
{
    switch (_type) {
    case Type::BYTE:
        return _field.byteVal != 0;
    case Type::INTEGER:
        return _field.intVal != 0;
    case Type::FLOAT:
        return _field.floatVal != 0.0f;
    case Type::DOUBLE:
        return _field.doubleVal != 0.0;
    case Type::BOOLEAN:
        return _field.boolVal;
    case Type::STRING:
        // Only the exact texts "0" and "false" read as false; the empty text, "FALSE" and "no" all
        // read as true.
        return _field.strVal && *_field.strVal != "0" && *_field.strVal != "false";
    default:
        return false;
    }
}

std::string Value::asString() const
{
    switch (_type) {
    case Type::BYTE:
        // A byte becomes the one character with that code, not its digits: 65 gives "A".
        return std::string(1, static_cast<char>(_field.byteVal));
    case Type::INTEGER:
        return std::to_string(_field.intVal);
    case Type::FLOAT:
        // Example: 1.5f gives "1.5000000", and the double 2.0 gives "2.0000000000000000".
        return fixedText(_field.floatVal, 7);
    case Type::DOUBLE:
        return fixedText(_field.doubleVal, 16);
    case Type::BOOLEAN:
        return _field.boolVal ? "true" : "false";
    case Type::STRING:
        return _field.strVal ? *_field.strVal : std::string();
    default:
        return std::string();
    }
}

ValueVector& Value::asValueVector()
{
    if (_type == Type::VECTOR && _field.vectorVal) {
        return *_field.vectorVal;
    }
    logWrongContainer("asValueVector", _type);
    // The non-const views return the shared scratch object; the const ones below return a fixed
    // empty one.
    return scratchContainer<ValueVector>();
}

const ValueVector& Value::asValueVector() const
{
    if (_type == Type::VECTOR && _field.vectorVal) {
        return *_field.vectorVal;
    }
    logWrongContainer("asValueVector", _type);
    return emptyContainer<ValueVector>();
}

ValueMap& Value::asValueMap()
{
    if (_type == Type::MAP && _field.mapVal) {
        return *_field.mapVal;
    }
    logWrongContainer("asValueMap", _type);
    return scratchContainer<ValueMap>();
}

const ValueMap& Value::asValueMap() const
{
    if (_type == Type::MAP && _field.mapVal) {
        return *_field.mapVal;
    }
    logWrongContainer("asValueMap", _type);
    return emptyContainer<ValueMap>();
}

ValueMapIntKey& Value::asIntKeyMap()
{
    if (_type == Type::INT_KEY_MAP && _field.intKeyMapVal) {
        return *_field.intKeyMapVal;
    }
    logWrongContainer("asIntKeyMap", _type);
    return scratchContainer<ValueMapIntKey>();
}

const ValueMapIntKey& Value::asIntKeyMap() const
{
    if (_type == Type::INT_KEY_MAP && _field.intKeyMapVal) {
        return *_field.intKeyMapVal;
    }
    logWrongContainer("asIntKeyMap", _type);
    return emptyContainer<ValueMapIntKey>();
}

void Value::clear()
{
    switch (_type) {
    case Type::STRING:
        // Deleting a container destroys its Values, each of which clears its own payload, so a
        // whole tree goes with its root.
        delete _field.strVal;
        break;
    case Type::VECTOR:
        delete _field.vectorVal;
        break;
    case Type::MAP:
        delete _field.mapVal;
        break;
    case Type::INT_KEY_MAP:
        delete _field.intKeyMapVal;
        break;
    default:
        break;
    }
    // Leaves NONE with a zeroed field, so a second clear() deletes nothing.
    std::memset(&_field, 0, sizeof(_field));
    _type = Type::NONE;
}

void Value::reset(Type t)
{
    // Same type: the payload stays as it is, so reset(Type::STRING) on a STRING keeps its text.
    if (_type == t) {
        return;
    }
    clear();
    switch (t) {
    case Type::STRING:
        _field.strVal = new std::string();
        break;
    case Type::VECTOR:
        _field.vectorVal = new ValueVector();
        break;
    case Type::MAP:
        _field.mapVal = new ValueMap();
        break;
    case Type::INT_KEY_MAP:
        _field.intKeyMapVal = new ValueMapIntKey();
        break;
    default:
        break;
    }
    _type = t;
}

std::string Value::getDescription() const
{
    // The leading newline puts a top-level container's opening bracket on its own line.
    std::string out = "\n";
    describe(out, 0);
    return out;
}

void Value::describe(std::string& out, int depth) const
{
    const auto openContainer = [&](const char* bracket) {
        // A nested container follows a "key: " prefix, so it starts a new line first. Example: the
        // map {a: 1} at the top prints "{", a tab with "a: 1", then "}", each on its own line.
        if (depth > 0) {
            out += '\n';
        }
        out.append(depth, '\t');
        out += bracket;
        out += '\n';
    };
    const auto describeEntry = [&](const std::string& key, const Value& value) {
        out.append(depth + 1, '\t');
        out += key;
        out += ": ";
        value.describe(out, depth + 1);
    };
    const auto closeContainer = [&](const char* bracket) {
        out.append(depth, '\t');
        out += bracket;
        out += '\n';
    };

    switch (_type) {
    case Type::VECTOR: {
        openContainer("[");
        int index = 0;
        // Vector entries are keyed by their position, from 0.
        for (const Value& element : asValueVector()) {
            describeEntry(std::to_string(index++), element);
        }
        closeContainer("]");
        break;
    }
    case Type::MAP:
        openContainer("{");
        for (const auto& [key, value] : asValueMap()) {
            describeEntry(key, value);
        }
        closeContainer("}");
        break;
    case Type::INT_KEY_MAP:
        openContainer("{");
        for (const auto& [key, value] : asIntKeyMap()) {
            describeEntry(std::to_string(key), value);
        }
        closeContainer("}");
        break;
    default:
        // Scalars, strings and NONE print through asString; NONE prints an empty line.
        out += asString();
        out += '\n';
        break;
    }
}

} // namespace engine
