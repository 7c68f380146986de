/*
 * Parses text with a jsoncpp reader from default builder settings, folding both a false return and
 * a thrown exception into one error message.
 */
#include "platform/JsonText.h"

#include <json/json.h>

#include <algorithm>
#include <memory>

namespace platform {

bool parseJsonText(const std::string& text, Json::Value* root, std::string* error)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string reasons;
    bool parsed = false;
    try {
        // The reader gets the whole byte range, so embedded NUL bytes stay part of the text.
        parsed = reader->parse(text.data(), text.data() + text.size(), root, &reasons);
    } catch (const Json::Exception& failure) {
        reasons = failure.what();
    }
    if (parsed) {
        return true;
    }
    // The reader's message spans lines; a log line needs one.
    std::replace(reasons.begin(), reasons.end(), '\n', ' ');
    *error = "not JSON: " + reasons;
    return false;
}

} // namespace platform
