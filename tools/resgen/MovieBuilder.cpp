/*
 * Reads a movie source JSON, checks its declared images and layers, and writes a sprite sheet plus
 * the rewritten movie file. readImages turns each image entry into a FrameSpec named after the
 * movie. build then swaps each layer's short image name for that frame name, drops "images", adds
 * "movie" and "sheet", and builds the sheet before writing the JSON. All checks run before
 * anything is written.
 */
#include "tools/resgen/MovieBuilder.h"

#include "tools/resgen/SheetBuilder.h"

#include <json/json.h>

#include <algorithm>
#include <map>

namespace resgen {

namespace {

bool isShortName(const std::string& name)
{
    // Allows lower-case letters, digits and underscores only, and at least one character:
    // "plate_2" passes, "Plate" does not.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Reads "images" into frames of the sheet, keyed by short name; false with the cause reported.
bool readImages(const Json::Value& images, const std::string& movie, const std::string& source,
    std::map<std::string, FrameSpec>& frames)
{
    if (!images.isObject() || images.empty()) {
        reportError(source + ": \"images\" must be an object of [width, height, family]");
        return false;
    }
    for (const std::string& name : images.getMemberNames()) {
        const Json::Value& image = images[name];
        // asInt is only called once the types are confirmed, so a malformed entry gets sizes of 0
        // and fails the check below.
        const bool sized = image.isArray() && image.size() == 3 && image[0].isInt() && image[1].isInt()
            && image[2].isString();
        const int width = sized ? image[0].asInt() : 0;
        const int height = sized ? image[1].asInt() : 0;
        if (!isShortName(name) || !sized || width < 1 || height < 1 || width > SheetBuilder::kMaxAtlasSide
            || height > SheetBuilder::kMaxAtlasSide || !FramePainter::isKnownFamily(image[2].asString())) {
            reportError(source + ": image '" + name + "' needs a name of [a-z0-9_] and [width, height, family] "
                + "with sizes from 1 to " + std::to_string(SheetBuilder::kMaxAtlasSide) + " and a known family");
            return false;
        }
        FrameSpec frame;
        // Prefixing the movie name keeps frame names apart across movies: movie "intro" with image
        // "field" gives "intro_field.png".
        frame.name = movie + "_" + name + ".png";
        frame.width = width;
        frame.height = height;
        frame.family = image[2].asString();
        frames[name] = frame;
    }
    return true;
}

} // namespace

bool MovieBuilder::build(const std::filesystem::path& source) const
{
    Json::Value movie;
    if (!readJsonFile(source, movie)) {
        return false;
    }
    // The file stem names everything, so "intro.json" gives movie "intro".
    const std::string name = source.stem().string();
    const std::string where = "'" + source.string() + "'";
    if (!movie.isObject()) {
        reportError(where + " must hold one JSON object");
        return false;
    }
    std::map<std::string, FrameSpec> frames;
    if (!readImages(movie["images"], name, where, frames)) {
        return false;
    }
    Json::Value& layers = movie["layers"];
    if (!layers.isArray()) {
        reportError(where + ": \"layers\" must be a list");
        return false;
    }
    for (Json::Value& layer : layers) {
        const Json::Value& image = layer.isObject() ? layer["image"] : Json::Value::nullSingleton();
        if (!image.isString() || frames.count(image.asString()) == 0) {
            reportError(where + ": every layer needs an \"image\" declared in \"images\"");
            return false;
        }
        // Rewritten in place so the written movie names the sheet frame instead of the short name.
        layer["image"] = frames[image.asString()].name;
    }
    movie.removeMember("images");
    movie["movie"] = name;
    movie["sheet"] = name + ".plist";

    const std::string folder = "cutscenes/" + name + ".lwfdata/";
    SheetSpec sheet { folder + name, {} };
    // std::map iterates by short name, so the sheet lists frames in that order whatever the JSON
    // order was.
    for (const auto& [shortName, frame] : frames) {
        sheet.frames.push_back(frame);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    // The movie file is only written after the sheet builds; for "intro" it lands at
    // cutscenes/intro.lwfdata/intro.lwf.
    return SheetBuilder(_painter, _output).build(sheet)
        && _output.writeText(folder + name + ".lwf", Json::writeString(writer, movie) + "\n");
}

} // namespace resgen
