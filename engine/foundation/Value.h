#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// The engine's tagged value: one scalar, one text or one container of further
// Values. A plain value type: copying copies the whole tree below it. A Value of
// type STRING, VECTOR, MAP or INT_KEY_MAP owns exactly one heap object of that
// kind, deleted when the Value is cleared, changes type or is destroyed.
// Assigning (by copy or move) a Value that lies inside the target's own tree is
// safe: the source is taken before the target lets go of its contents.
class Value {
public:
    enum class Type : int {
        NONE = 0,
        BYTE = 1,
        INTEGER = 2,
        FLOAT = 3,
        DOUBLE = 4,
        BOOLEAN = 5,
        STRING = 6,
        VECTOR = 7,
        MAP = 8,
        INT_KEY_MAP = 9,
    };

    // NONE with a zero payload.
    Value();
    Value(int v);
    Value(double v);
    Value(bool v);
    // A null pointer gives the empty string.
    Value(const char* v);
    Value(const std::string& v);
    // Takes the elements; the argument is left empty.
    Value(ValueVector&& v);
    Value(const ValueMap& v);
    // Takes the entries; the argument is left empty.
    Value(ValueMap&& v);
    Value(const Value& other);
    // The other is left NONE.
    Value(Value&& other) noexcept;
    ~Value();

    // Deep copy. When this Value already owns a container of the other's type,
    // that container object is kept and its contents replaced.
    Value& operator=(const Value& other);
    // Takes the other's payload without allocating; the other is left NONE.
    Value& operator=(Value&& other) noexcept;
    Value& operator=(int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    Value& operator=(const std::string& v);
    // A null pointer gives the empty string. Without it a literal would pick the
    // bool overload.
    Value& operator=(const char* v);

    // Scalar and text views; a type without a conversion gives 0, 0.0, false or
    // the empty text. Text is parsed with utils::atof (seven decimals count).
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // A STRING is false only when it is exactly "0" or "false".
    bool asBool() const;
    // FLOAT in fixed notation with 7 decimals, DOUBLE with 16.
    std::string asString() const;

    // The owned container. Asked of a Value of another type they log the mismatch
    // and return a shared empty container: the const forms one that never changes,
    // the mutable forms a scratch container emptied at each such call, whose
    // contents belong to no Value.
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    Type getType() const { return _type; }

    // Frees what the Value owns; leaves NONE with a zero payload.
    void clear();
    // Nothing when the type is already t (an owned container keeps its contents);
    // otherwise clear and, for STRING and the containers, a new empty object.
    void reset(Type t);

    // A multi-line text of the whole tree, starting with a line feed.
    std::string getDescription() const;

private:
    union Payload {
        unsigned char byteVal;
        int intVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
    };

    void describe(std::string& out, int depth) const;

    Payload _field;
    Type _type;
};

} // namespace engine
