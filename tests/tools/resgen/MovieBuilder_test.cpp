/*
 * Checks that MovieBuilder turns a JSON movie description into a movie file plus a sprite sheet
 * under cutscenes/<name>.lwfdata, and that it refuses bad input without writing the movie. Each
 * build makes a fresh painter and output folder on the fixture's temp dir, writes the source to
 * in/<name>.json and passes that path to build. The first test reads the movie back with JsonCpp
 * and searches the plist as text. The second runs a list of broken sources.
 */
#include "tools/resgen/MovieBuilder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class MovieBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 8)); }

    // Returns build's result; the source file's name, without .json, becomes the movie name used
    // in the output paths below.
    bool build(const std::string& name, const std::string& source)
    {
        const resgen::FramePainter painter(_face);
        const resgen::OutputFolder output(_dir.path() / "out");
        return resgen::MovieBuilder(painter, output).build(_dir.write("in/" + name + ".json", source));
    }

    fs::path out(const std::string& relative) const { return _dir.path() / "out" / relative; }

    resgen::GlyphFace _face;
    tvtest::TempDir _dir;
};

TEST_F(MovieBuilderTest, WritesTheMovieBesideItsOwnSheetWithPrefixedFrameNames)
{
    // Each image entry is [width, height, family], the three parts the bad cases below break one
    // at a time; field is used by two layers.
    ASSERT_TRUE(build("TVL_m", R"({
        "fps": 60, "width": 100, "height": 50, "frames": 10, "loop": true,
        "images": { "field": [4, 4, "white"], "dot": [8, 8, "pickup"] },
        "layers": [ { "image": "field", "keys": [ { "frame": 1, "x": 1.5, "color": [1, 2, 3] } ] },
                    { "image": "dot", "keys": [ { "frame": 2 } ] },
                    { "image": "field", "keys": [ { "frame": 3 } ] } ],
        "events": [ { "frame": 5, "name": "go" } ], "stops": [ 1 ] })"));

    std::ifstream in(out("cutscenes/TVL_m.lwfdata/TVL_m.lwf"));
    Json::Value movie;
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &movie, &errors)) << errors;
    EXPECT_EQ(movie["movie"], "TVL_m");
    EXPECT_EQ(movie["sheet"], "TVL_m.plist");
    // The images table is dropped, and each layer's image becomes the movie name, an underscore,
    // the image name and .png.
    EXPECT_FALSE(movie.isMember("images"));
    EXPECT_EQ(movie["layers"][0]["image"], "TVL_m_field.png");
    EXPECT_EQ(movie["layers"][1]["image"], "TVL_m_dot.png");
    EXPECT_EQ(movie["layers"][2]["image"], "TVL_m_field.png");
    // Everything else as written.
    EXPECT_EQ(movie["layers"][0]["keys"][0]["x"].asDouble(), 1.5);
    EXPECT_EQ(movie["layers"][0]["keys"][0]["color"][2], 3);
    EXPECT_EQ(movie["events"][0]["name"], "go");
    EXPECT_EQ(movie["stops"][0], 1);
    EXPECT_EQ(movie["loop"], true);

    std::ifstream sheet(out("cutscenes/TVL_m.lwfdata/TVL_m.plist"));
    std::ostringstream plist;
    plist << sheet.rdbuf();
    // Each image appears once as a plist key even though field is used by two layers.
    EXPECT_NE(plist.str().find("<key>TVL_m_field.png</key>"), std::string::npos);
    EXPECT_NE(plist.str().find("<key>TVL_m_dot.png</key>"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(out("cutscenes/TVL_m.lwfdata/TVL_m.png")));
}

TEST_F(MovieBuilderTest, RefusesUndeclaredOrMalformedImagesAndBadJson)
{
    const std::string layers = R"(, "layers": [ { "image": "field", "keys": [ { "frame": 1 } ] } ] })";
    // Each source breaks one rule: an undeclared image, an unknown family, zero width, an image
    // named with a capital, an entry of two parts, an empty table, layers given as an object, a
    // layer that is a number, an array at the top, and cut-off JSON.
    const std::string cases[] = {
        R"({ "images": { "other": [4, 4, "white"] })" + layers,
        R"({ "images": { "field": [4, 4, "no such family"] })" + layers,
        R"({ "images": { "field": [0, 4, "white"] })" + layers,
        R"({ "images": { "Field": [4, 4, "white"] }, "layers": [ { "image": "Field", "keys": [] } ] })",
        R"({ "images": { "field": [4, 4] })" + layers,
        R"({ "images": {} })" + layers,
        R"({ "images": { "field": [4, 4, "white"] }, "layers": {} })",
        R"({ "images": { "field": [4, 4, "white"] }, "layers": [ 1 ] })",
        "[1]",
        "{ \"images\": ",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(build("Bad", text));
        // All cases share one temp dir, so a failed build must leave no movie behind for any case.
        EXPECT_FALSE(fs::exists(out("cutscenes/Bad.lwfdata/Bad.lwf")));
    }
}

} // namespace
