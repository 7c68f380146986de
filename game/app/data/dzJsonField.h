#pragma once

#include <json/value.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A member of a parsed data file being read, together with its path from the
// root ("carts.rocket.levels", "layers[2].data") for error lines.
//
// Reads follow the JSON library's own conversions: a missing member reads as
// 0, 0.0, false or the empty string, an integer read as a float converts.
// A member the conversions refuse (text where a number is read, an array
// where text is read, a member looked up inside a number) throws
// dzDataError naming the path; dzReadDataText turns that into a log line and
// a false result. A field refers to its value: it must not outlive the
// document it was taken from.
class dzJsonField {
public:
    dzJsonField(const Json::Value& value, std::string path);

    // The named member; a null field when it is missing. Throws when this
    // field is neither an object nor null.
    dzJsonField operator[](const char* member) const;

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    bool isNull() const { return _value.isNull(); }
    bool isContainer() const { return _value.isArray() || _value.isObject(); }
    const Json::Value& value() const { return _value; }
    const std::string& path() const { return _path; }

    // Calls visit for the elements of an array (index order, name empty) or
    // the members of an object (member-name order); nothing for null.
    // Throws for any other kind.
    void forEach(const std::function<void(const std::string& name, const dzJsonField& child)>& visit) const;
    // The member names of an object in sorted order; none for null. Throws
    // for any other kind.
    std::vector<std::string> memberNames() const;

private:
    [[noreturn]] void fail(const char* expected) const;
    void requireObject() const;

    const Json::Value& _value;
    std::string _path;
};

// A member of the wrong kind; what() names the member and the kind expected.
class dzDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses text as a JSON object and hands its root to read. False, with a log
// line naming the source (a file name or a description), when the text is
// null or empty, is not a JSON object (nesting deeper than the JSON reader's
// limit included), or read throws dzDataError or a JSON library error. Parsers fill a scratch record inside read and commit it only
// after a true result, so a failed parse leaves the caller's record as it was.
bool dzReadDataText(
    const char* text, const char* source, const std::function<void(const dzJsonField& root)>& read);
