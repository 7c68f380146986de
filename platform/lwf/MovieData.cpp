/*
 * Parses a movie description from JSON text into MovieData, all or nothing. parseMovieData caps
 * the text size, parses it with parseJsonText and fills a local MovieData through parseRoot,
 * copying it out only once every check passes, so a failure leaves the caller a default MovieData
 * and one reason. parseRoot checks the header fields, then the layers (sharing one key budget
 * across all of them), the events and the stops. Each helper returns an empty string or the
 * reason, which its caller prefixes with the item's index. Events and stops come out sorted by
 * frame for the searches LWF makes while playing.
 */
#include "platform/lwf/MovieData.h"

#include "platform/JsonText.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>

namespace LWF {

namespace {

// Bounds movie and event names; image and sheet names may be twice this long.
constexpr std::size_t kMaxNameLength = 64;

bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
        || c == '-';
}

bool isMovieName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaxNameLength && std::all_of(name.begin(), name.end(), isNameCharacter);
}

bool isPrintable(char c)
{
    // Printable ASCII only, so control bytes and any non-ASCII byte, UTF-8 included, are refused.
    return c >= ' ' && c <= '~';
}

bool isEventName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaxNameLength && std::all_of(name.begin(), name.end(), isPrintable);
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A file name beside the movie: printable, no folder part, no hidden or parent entry.
bool isBareSheetName(const std::string& name)
{
    // Longer than 6 means at least one character before ".plist": "a.plist" passes, ".plist"
    // fails.
    return name.size() > 6 && name.size() <= 2 * kMaxNameLength && name.front() != '.'
        && name.find_first_of("/\\") == std::string::npos && endsWith(name, ".plist")
        && std::all_of(name.begin(), name.end(), isPrintable);
}

// Reads an integer member within [low, high]; an empty string or the reason it is wrong.
std::string readInt(const Json::Value& object, const char* member, int low, int high, int* out)
{
    // A missing member reads as null and fails isInt, so absent and mistyped members give the same
    // reason.
    const Json::Value& value = object[member];
    if (!value.isInt() || value.asInt() < low || value.asInt() > high) {
        return std::string("needs \"") + member + "\" as an integer from " + std::to_string(low) + " to "
            + std::to_string(high);
    }
    *out = value.asInt();
    return {};
}

// Reads an optional number member within [low, high]; absent leaves *out as it is.
std::string readNumber(const Json::Value& object, const char* member, float low, float high, float* out)
{
    const Json::Value& value = object[member];
    if (value.isNull()) {
        return {};
    }
    // Non-numbers become NaN so that the one finiteness test rejects them as well.
    const double number = value.isNumeric() ? value.asDouble() : NAN;
    if (!std::isfinite(number) || number < low || number > high) {
        return std::string("has \"") + member + "\" that is not a number within " + std::to_string(low) + " and "
            + std::to_string(high);
    }
    *out = static_cast<float>(number);
    return {};
}

std::string parseKey(const Json::Value& item, int totalFrames, Key* key)
{
    if (!item.isObject()) {
        return "is not an object";
    }
    // Each later read runs only while reason is empty, so the first failure is reported and the
    // fields after it keep their defaults.
    std::string reason = readInt(item, "frame", 1, totalFrames, &key->frame);
    const float limit = MovieData::kMaxCoordinate;
    for (const auto& [member, field] : { std::pair { "x", &key->x }, std::pair { "y", &key->y },
             std::pair { "scaleX", &key->scaleX }, std::pair { "scaleY", &key->scaleY },
             std::pair { "rotation", &key->rotation } }) {
        if (reason.empty()) {
            reason = readNumber(item, member, -limit, limit, field);
        }
    }
    if (reason.empty()) {
        // alpha may be fractional, whereas color channels must be integers.
        reason = readNumber(item, "alpha", 0.0f, 255.0f, &key->alpha);
    }
    const Json::Value& color = item["color"];
    if (reason.empty() && !color.isNull()) {
        if (!color.isArray() || color.size() != 3) {
            return "has a \"color\" that is not [r, g, b]";
        }
        float* channels[] = { &key->red, &key->green, &key->blue };
        for (Json::ArrayIndex i = 0; i < 3; ++i) {
            const Json::Value& channel = color[i];
            if (!channel.isInt() || channel.asInt() < 0 || channel.asInt() > 255) {
                return "has a \"color\" channel outside 0 to 255";
            }
            *channels[i] = static_cast<float>(channel.asInt());
        }
    }
    return reason;
}

std::string parseLayer(const Json::Value& item, const MovieData& movie, std::size_t* keysLeft, Layer* layer)
{
    if (!item.isObject()) {
        return "is not an object";
    }
    const Json::Value& image = item["image"];
    const std::string prefix = movie.name + "_";
    // The image must start with the movie name and an underscore plus at least one more character:
    // for movie "intro", "intro_bg" passes, while "intro_" and "outro_bg" fail.
    if (!image.isString() || image.asString().size() <= prefix.size() || image.asString().rfind(prefix, 0) != 0
        || image.asString().size() > 2 * kMaxNameLength) {
        return "needs an \"image\" beginning \"" + prefix + "\"";
    }
    layer->image = image.asString();
    const std::string quoted = "'" + layer->image + "'";
    const Json::Value& keys = item["keys"];
    if (!keys.isArray() || keys.empty()) {
        return quoted + " needs a list of \"keys\"";
    }
    // keysLeft is shared by all layers and is charged for the whole layer before any key is
    // parsed, so a layer that would pass the budget fails at once.
    if (keys.size() > *keysLeft) {
        return quoted + " makes more than " + std::to_string(MovieData::kMaxKeys) + " keys";
    }
    *keysLeft -= keys.size();
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
        Key key;
        std::string reason = parseKey(keys[i], movie.totalFrames, &key);
        // Frames must strictly increase, which the upper_bound search in layerState relies on.
        if (reason.empty() && !layer->keys.empty() && key.frame <= layer->keys.back().frame) {
            reason = "comes on a frame not after the key before it";
        }
        if (!reason.empty()) {
            return quoted + " key " + std::to_string(i) + " " + reason;
        }
        layer->keys.push_back(key);
    }
    return {};
}

std::string parseEvents(const Json::Value& events, MovieData* movie)
{
    if (events.isNull()) {
        return {};
    }
    if (!events.isArray() || events.size() > MovieData::kMaxEvents) {
        return "\"events\" is not a list of at most " + std::to_string(MovieData::kMaxEvents);
    }
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        const Json::Value& item = events[i];
        FrameEvent event;
        std::string reason = item.isObject() ? readInt(item, "frame", 1, movie->totalFrames, &event.frame)
                                             : "is not an object";
        // For a non-object item the null singleton is used, so nothing indexes into it; its reason
        // is already set.
        const Json::Value& name = item.isObject() ? item["name"] : Json::Value::nullSingleton();
        if (reason.empty() && (!name.isString() || !isEventName(name.asString()))) {
            reason = "needs a \"name\" of 1 to 64 printable characters";
        }
        if (!reason.empty()) {
            return "event " + std::to_string(i) + " " + reason;
        }
        const auto known = std::find(movie->eventNames.begin(), movie->eventNames.end(), name.asString());
        // The index is taken before any push: with names [a, b], a new name c gets 2, which is
        // where the push puts it.
        event.name = static_cast<std::size_t>(known - movie->eventNames.begin());
        if (known == movie->eventNames.end()) {
            movie->eventNames.push_back(name.asString());
        }
        const auto same = [&](const FrameEvent& other) { return other.frame == event.frame && other.name == event.name; };
        // The same name on the same frame is kept once, so its handlers run once when that frame
        // is entered.
        if (std::none_of(movie->events.begin(), movie->events.end(), same)) {
            movie->events.push_back(event);
        }
    }
    // The sort is stable to keep file order within a frame, the order in which LWF raises events.
    std::stable_sort(movie->events.begin(), movie->events.end(),
        [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
    return {};
}

std::string parseStops(const Json::Value& stops, MovieData* movie)
{
    if (stops.isNull()) {
        return {};
    }
    if (!stops.isArray() || stops.size() > static_cast<Json::ArrayIndex>(movie->totalFrames)) {
        return "\"stops\" is not a list of at most one entry per frame";
    }
    for (const Json::Value& stop : stops) {
        if (!stop.isInt() || stop.asInt() < 1 || stop.asInt() > movie->totalFrames) {
            return "\"stops\" holds an entry that is not a frame from 1 to " + std::to_string(movie->totalFrames);
        }
        movie->stops.push_back(stop.asInt());
    }
    std::sort(movie->stops.begin(), movie->stops.end());
    // Sorting then unique leaves each stop frame once for binary_search.
    movie->stops.erase(std::unique(movie->stops.begin(), movie->stops.end()), movie->stops.end());
    return {};
}

std::string parseRoot(const Json::Value& root, MovieData* movie)
{
    if (!root.isObject()) {
        return "the movie is not a JSON object";
    }
    const Json::Value& name = root["movie"];
    if (!name.isString() || !isMovieName(name.asString())) {
        return "needs a \"movie\" name of 1 to 64 characters from [A-Za-z0-9_.-]";
    }
    movie->name = name.asString();
    int width = 0;
    int height = 0;
    std::string reason = readInt(root, "fps", 1, MovieData::kMaxFps, &movie->fps);
    for (const auto& [member, field] : { std::pair { "width", &width }, std::pair { "height", &height } }) {
        if (reason.empty()) {
            reason = readInt(root, member, 1, MovieData::kMaxSide, field);
        }
    }
    if (reason.empty()) {
        reason = readInt(root, "frames", 1, MovieData::kMaxFrames, &movie->totalFrames);
    }
    if (!reason.empty()) {
        return reason;
    }
    movie->width = static_cast<float>(width);
    movie->height = static_cast<float>(height);
    const Json::Value& loop = root["loop"];
    if (!loop.isNull() && !loop.isBool()) {
        return "\"loop\" is not true or false";
    }
    // An absent loop means the movie does not loop.
    movie->loop = loop.isBool() && loop.asBool();
    const Json::Value& sheet = root["sheet"];
    if (!sheet.isString() || !isBareSheetName(sheet.asString())) {
        return "needs a \"sheet\" that is a bare \".plist\" file name";
    }
    movie->sheet = sheet.asString();

    const Json::Value& layers = root["layers"];
    // Layers may be absent; a null value has size 0, so the loop below then reads none.
    if (!layers.isNull() && (!layers.isArray() || layers.size() > MovieData::kMaxLayers)) {
        return "\"layers\" is not a list of at most " + std::to_string(MovieData::kMaxLayers);
    }
    std::size_t keysLeft = MovieData::kMaxKeys;
    for (Json::ArrayIndex i = 0; i < layers.size(); ++i) {
        Layer layer;
        reason = parseLayer(layers[i], *movie, &keysLeft, &layer);
        if (!reason.empty()) {
            return "layer " + std::to_string(i) + " " + reason;
        }
        movie->layers.push_back(std::move(layer));
    }
    reason = parseEvents(root["events"], movie);
    // Events are parsed before stops, and the first failure is the one reported.
    return reason.empty() ? parseStops(root["stops"], movie) : reason;
}

} // namespace

bool parseMovieData(const std::string& text, MovieData* movie, std::string* error)
{
    *movie = MovieData();
    // Oversized text is refused before JSON parsing, so parsing work stays bounded.
    if (text.size() > MovieData::kMaxTextBytes) {
        *error = "the file is larger than " + std::to_string(MovieData::kMaxTextBytes) + " bytes";
        return false;
    }
    Json::Value root;
    if (!platform::parseJsonText(text, &root, error)) {
        return false;
    }
    // Filling a local copy keeps a half-read movie out of *movie.
    MovieData read;
    const std::string reason = parseRoot(root, &read);
    if (!reason.empty()) {
        *error = reason;
        return false;
    }
    *movie = std::move(read);
    return true;
}

} // namespace LWF
