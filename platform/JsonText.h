#pragma once

#include <string>

namespace Json {
class Value;
}

namespace platform {

// Parses a JSON document. False with *error "not JSON: <reason>" on one line
// (the reader's line breaks as spaces; the log escapes the rest) when the
// text is not JSON, nesting too deep included (the reader throws on that
// instead of answering false).
bool parseJsonText(const std::string& text, Json::Value* root, std::string* error);

} // namespace platform
