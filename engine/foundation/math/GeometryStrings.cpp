/*
 * Parses brace-delimited number pairs. splitWithForm checks the shape and cuts the text at its
 * single comma, pairFromString converts the two pieces with utils::atof, and the public parsers
 * fall back to zero values whenever the shape check fails. RectFromString first isolates the text
 * inside the outer braces and splits it into two pair texts, each parsed by pairFromString.
 */
#include "engine/foundation/math/GeometryStrings.h"

#include "engine/foundation/Utils.h"

namespace engine {

namespace {

// Splits "{a,b}" into its two pieces: the text between the first '{' and the
// first '}' must hold no other brace and exactly one ',' with text on both sides.
bool splitWithForm(const std::string& str, std::string& first, std::string& second)
{
    const std::size_t left = str.find('{');
    const std::size_t right = str.find('}');
    // Text before the first '{' and after the first '}' is ignored, so "x{1,2}y" parses as {1,2}.
    if (left == std::string::npos || right == std::string::npos || right < left) {
        return false;
    }
    const std::string content = str.substr(left + 1, right - left - 1);
    // Rejects nesting such as "{{1,2}", whose content up to the first '}' is "{1,2".
    if (content.empty() || content.find_first_of("{}") != std::string::npos) {
        return false;
    }
    const std::size_t comma = content.find(',');
    // A second comma rejects "{1,2,3}". "{,2}" passes here but fails the empty-piece test below.
    if (comma == std::string::npos || content.find(',', comma + 1) != std::string::npos) {
        return false;
    }
    first = content.substr(0, comma);
    second = content.substr(comma + 1);
    return !first.empty() && !second.empty();
}

bool pairFromString(const std::string& str, float& a, float& b)
{
    std::string first;
    std::string second;
    if (!splitWithForm(str, first, second)) {
        return false;
    }
    // Pieces reach atof as cut, spaces included: "{3, 4}" hands over " 4".
    a = static_cast<float>(utils::atof(first.c_str()));
    b = static_cast<float>(utils::atof(second.c_str()));
    return true;
}

} // namespace

Vec2 PointFromString(const std::string& str)
{
    float x = 0.0f;
    float y = 0.0f;
    return pairFromString(str, x, y) ? Vec2(x, y) : Vec2(0.0f, 0.0f);
}

Size SizeFromString(const std::string& str)
{
    float width = 0.0f;
    float height = 0.0f;
    return pairFromString(str, width, height) ? Size(width, height) : Size(0.0f, 0.0f);
}

Rect RectFromString(const std::string& str)
{
    // The content runs from the first '{' to the third '}'.
    const std::size_t left = str.find('{');
    // Example: in "{{1,2},{3,4}}" the braces close at positions 5, 11 and 12, so right ends at 12
    // and the content is "{1,2},{3,4}". Fewer than three closing braces gives a default Rect.
    std::size_t right = str.find('}');
    for (int i = 1; i < 3 && right != std::string::npos; ++i) {
        right = str.find('}', right + 1);
    }
    if (left == std::string::npos || right == std::string::npos || right < left) {
        return Rect();
    }
    const std::string content = str.substr(left + 1, right - left - 1);
    const std::size_t pointEnd = content.find('}');
    if (pointEnd == std::string::npos) {
        return Rect();
    }
    // The separating comma is searched for only from the point's closing brace, because the
    // content's first comma belongs to the point. In "{1,2},{3,4}", pointEnd is 4 and the
    // separator is at 5.
    const std::size_t comma = content.find(',', pointEnd);
    if (comma == std::string::npos) {
        return Rect();
    }
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // Each half goes back through pairFromString, so "{1,2}" and "{3,4}" must each hold exactly
    // one comma and no nested brace.
    if (!pairFromString(content.substr(0, comma), x, y) || !pairFromString(content.substr(comma + 1), width, height)) {
        return Rect();
    }
    return Rect(x, y, width, height);
}

} // namespace engine
