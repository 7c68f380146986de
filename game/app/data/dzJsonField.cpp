/*
 * Wraps JSON values in fields that track their path and runs data-file parsers over them.
 * dzReadDataText parses the text, checks that the root is an object, and calls the parser with a
 * root field. Each operator[] or forEach step extends the path. When a conversion fails, fail
 * throws dzDataError with the full path, and dzReadDataText catches it and logs it with the source
 * name.
 */
#include "game/app/data/dzJsonField.h"

#include "engine/foundation/Log.h"

#include <json/reader.h>

#include <cstring>
#include <memory>

dzJsonField::dzJsonField(const Json::Value& value, std::string path)
    : _value(value)
    , _path(std::move(path))
{
}

void dzJsonField::fail(const char* expected) const
{
    // An empty path means the root itself, e.g. "member '(root)' is not an object".
    throw dzDataError("member '" + (_path.empty() ? std::string("(root)") : _path) + "' is not " + expected);
}

void dzJsonField::requireObject() const
{
    // Null passes so that a lookup inside a missing member yields another null instead of an
    // error: root["a"]["b"] reads as missing when "a" is absent.
    if (!_value.isObject() && !_value.isNull()) {
        fail("an object");
    }
}

dzJsonField dzJsonField::operator[](const char* member) const
{
    requireObject();
    // Paths join with dots: "carts" then "rocket" gives "carts.rocket"; a child of the root gets
    // no leading dot.
    std::string childPath = _path.empty() ? std::string(member) : _path + "." + member;
    // Json::Value's const lookup answers a missing member with a shared null.
    return dzJsonField(_value[member], std::move(childPath));
}

int dzJsonField::asInt() const
{
    // Json::Value refuses a conversion by throwing Json::Exception; each reader turns that into
    // dzDataError so the message names the member. fail never returns, so nothing is returned
    // after the catch.
    try {
        return _value.asInt();
    } catch (const Json::Exception&) {
        fail("an integer");
    }
}

float dzJsonField::asFloat() const
{
    try {
        return _value.asFloat();
    } catch (const Json::Exception&) {
        fail("a number");
    }
}

double dzJsonField::asDouble() const
{
    try {
        return _value.asDouble();
    } catch (const Json::Exception&) {
        fail("a number");
    }
}

bool dzJsonField::asBool() const
{
    try {
        return _value.asBool();
    } catch (const Json::Exception&) {
        fail("a flag");
    }
}

std::string dzJsonField::asString() const
{
    try {
        return _value.asString();
    } catch (const Json::Exception&) {
        fail("text");
    }
}

void dzJsonField::forEach(const std::function<void(const std::string&, const dzJsonField&)>& visit) const
{
    if (_value.isArray()) {
        for (Json::ArrayIndex i = 0; i < _value.size(); ++i) {
            // Elements get an index suffix, e.g. "layers[2]", and an empty name.
            visit(std::string(), dzJsonField(_value[i], _path + "[" + std::to_string(i) + "]"));
        }
    } else if (_value.isObject()) {
        // Json::Value keeps members sorted by name.
        for (const std::string& name : _value.getMemberNames()) {
            // Going through operator[] builds the member's dotted path the same way a direct
            // lookup would.
            visit(name, (*this)[name.c_str()]);
        }
    } else if (!_value.isNull()) {
        fail("an array or an object");
    }
}

std::vector<std::string> dzJsonField::memberNames() const
{
    requireObject();
    return _value.getMemberNames();
}

bool dzReadDataText(const char* text, const char* source, const std::function<void(const dzJsonField&)>& read)
{
    // Rejected before parsing, so a missing file gives one clear line rather than a JSON syntax
    // error.
    if (text == nullptr || *text == '\0') {
        engine::logMessage("data file '%s': no text (missing, unreadable or empty)", source);
        return false;
    }
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    bool parsed = false;
    try {
        // The end pointer comes from strlen, so the text ends at its first zero byte.
        parsed = reader->parse(text, text + std::strlen(text), &root, &errors);
    } catch (const Json::Exception& error) {
        // The reader throws instead of answering false for nesting beyond its stack limit.
        engine::logMessage("data file '%s': not valid JSON: %s", source, error.what());
        return false;
    }
    if (!parsed) {
        engine::logMessage(
            "data file '%s': not valid JSON (scrambled with another key?): %s", source, errors.c_str());
        return false;
    }
    // A top-level array or scalar is refused here, so every parser can look up members in the
    // root.
    if (!root.isObject()) {
        engine::logMessage("data file '%s': the document is not a JSON object", source);
        return false;
    }
    try {
        read(dzJsonField(root, std::string()));
    } catch (const dzDataError& error) {
        engine::logMessage("data file '%s': %s", source, error.what());
        return false;
    } catch (const Json::Exception& error) {
        engine::logMessage("data file '%s': %s", source, error.what());
        return false;
    }
    return true;
}
