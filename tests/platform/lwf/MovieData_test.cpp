/*
 * Tests parseMovieData, which reads JSON text into a MovieData and returns false with a message in
 * error when it refuses the text. movieText builds one accepted movie from three replaceable
 * parts, so each refusal case can change only layers, events or the header and stay otherwise
 * valid. Accepted input is checked member by member, including the defaults for optional key
 * members and the ordering of events and stops. Refused input must name the part at fault and
 * leave the MovieData empty, even when it held data before the call.
 */
#include "platform/lwf/MovieData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using LWF::MovieData;
using LWF::parseMovieData;

// A valid movie; each refusal case below replaces one part of it.
std::string movieText(const std::string& layers = R"([
        { "image": "M_field.png", "keys": [ { "frame": 1, "x": 50, "y": 25, "scaleX": 25, "scaleY": 12.5,
                                              "color": [200, 20, 30] } ] },
        { "image": "M_dot.png", "keys": [ { "frame": 2, "x": 10, "y": 5, "rotation": 90, "alpha": 0 },
                                          { "frame": 6, "x": 90, "y": 45 } ] } ])",
    const std::string& events = R"([ { "frame": 5, "name": "late" }, { "frame": 3, "name": "early" },
                                      { "frame": 5, "name": "early" }, { "frame": 3, "name": "early" } ])",
    const std::string& header = R"("fps": 24, "width": 100, "height": 50, "frames": 6, "loop": true)")
{
    // "comment" is not a MovieData member; the first test passing shows unknown members are
    // accepted.
    return R"({ "movie": "M", "sheet": "M.plist", "comment": "ignored", )" + header + R"(,
        "layers": )" + layers + R"(, "events": )" + events + R"(, "stops": [ 4, 2, 4 ] })";
}

TEST(MovieData, ReadsEveryMemberWithDefaultsForOptionalOnes)
{
    MovieData movie;
    std::string error;
    // ASSERT stops the test on refusal so nothing reads a half-filled movie; the streamed error
    // explains why.
    ASSERT_TRUE(parseMovieData(movieText(), &movie, &error)) << error;
    EXPECT_EQ(movie.name, "M");
    EXPECT_EQ(movie.sheet, "M.plist");
    EXPECT_EQ(movie.fps, 24);
    EXPECT_EQ(movie.width, 100.0f);
    EXPECT_EQ(movie.height, 50.0f);
    EXPECT_EQ(movie.totalFrames, 6);
    EXPECT_TRUE(movie.loop);
    ASSERT_EQ(movie.layers.size(), 2u);
    const LWF::Key& field = movie.layers[0].keys.at(0);
    EXPECT_EQ(movie.layers[0].image, "M_field.png");
    EXPECT_EQ(field.scaleY, 12.5f);
    // The field key gives no rotation or alpha, so they default to 0 and 255; its three-number
    // "color" fills red, green and blue.
    EXPECT_EQ(field.rotation, 0.0f);
    EXPECT_EQ(field.alpha, 255.0f);
    EXPECT_EQ(field.red, 200.0f);
    EXPECT_EQ(field.blue, 30.0f);
    ASSERT_EQ(movie.layers[1].keys.size(), 2u);
    EXPECT_EQ(movie.layers[1].keys[0].alpha, 0.0f);
    EXPECT_EQ(movie.layers[1].keys[1].scaleX, 1.0f);
    EXPECT_EQ(movie.layers[1].keys[1].green, 255.0f);
    // Events by frame, file order within a frame, each (frame, name) once.
    EXPECT_EQ(movie.eventNames, (std::vector<std::string> { "late", "early" }));
    ASSERT_EQ(movie.events.size(), 3u);
    EXPECT_EQ(movie.events[0].frame, 3);
    EXPECT_EQ(movie.eventNames[movie.events[0].name], "early");
    EXPECT_EQ(movie.eventNames[movie.events[1].name], "late");
    EXPECT_EQ(movie.eventNames[movie.events[2].name], "early");
    // The stops [4, 2, 4] come back sorted with the repeat removed.
    EXPECT_EQ(movie.stops, (std::vector<int> { 2, 4 }));
}

TEST(MovieData, OptionalListsMayBeLeftOut)
{
    MovieData movie;
    std::string error;
    ASSERT_TRUE(parseMovieData(
        R"({ "movie": "M", "sheet": "M.plist", "fps": 60, "width": 1, "height": 1, "frames": 1 })", &movie, &error))
        << error;
    // loop defaults to false when left out.
    EXPECT_FALSE(movie.loop);
    EXPECT_TRUE(movie.layers.empty());
    EXPECT_TRUE(movie.events.empty());
    EXPECT_TRUE(movie.stops.empty());
}

TEST(MovieData, RefusesMistakesAndOutOfRangeCountsNamingThem)
{
    const std::string header = R"("fps": 60, "width": 100, "height": 50, "frames": 6)";
    const std::string layer = R"([ { "image": "M_dot.png", "keys": [ { "frame": 1 } ] } ])";
    const std::string noEvents = "[]";
    std::string manyLayers = "[";
    // i runs from 0 to kMaxLayers inclusive, making one layer more than the bound allows.
    for (std::size_t i = 0; i <= MovieData::kMaxLayers; ++i) {
        manyLayers += std::string(i ? "," : "") + R"({ "image": "M_dot.png", "keys": [ { "frame": 1 } ] })";
    }
    manyLayers += "]";
    // Each case is refused for one reason: empty or cut-off text, lists nested 1100 deep, more
    // than kMaxTextBytes, a root that is not an object, a movie or sheet name the parser rejects,
    // fps, sizes or frame counts out of range or not whole, keys or events past frame 6, keys not
    // in rising frame order, values out of range or of the wrong type, or too many layers.
    const struct {
        std::string text;
        const char* expected; // part of the error
    } cases[] = {
        { "", "not JSON" },
        { "{ \"movie\": ", "not JSON" },
        { R"({"layers":)" + std::string(1100, '[') + std::string(1100, ']') + "}", "not JSON" },
        { "[]", "not a JSON object" },
        { std::string(MovieData::kMaxTextBytes + 1, ' '), "larger than" },
        { R"({ "movie": "../M", "sheet": "M.plist", )" + header + " }", "\"movie\"" },
        { R"({ "movie": "M", "sheet": "M.plist", "fps": 0, "width": 100, "height": 50, "frames": 6 })",
            "\"fps\"" },
        { R"({ "movie": "M", "sheet": "M.plist", "fps": 121, "width": 100, "height": 50, "frames": 6 })",
            "\"fps\"" },
        { R"({ "movie": "M", "sheet": "M.plist", "fps": 60, "width": 16385, "height": 50, "frames": 6 })",
            "\"width\"" },
        { R"({ "movie": "M", "sheet": "M.plist", "fps": 60, "width": 100, "height": 0, "frames": 6 })",
            "\"height\"" },
        { R"({ "movie": "M", "sheet": "M.plist", "fps": 60, "width": 100, "height": 50, "frames": 0 })",
            "\"frames\"" },
        { R"({ "movie": "M", "sheet": "M.plist", "fps": 60, "width": 100, "height": 50, "frames": 36001 })",
            "\"frames\"" },
        { R"({ "movie": "M", "sheet": "M.plist", "fps": 60.5, "width": 100, "height": 50, "frames": 6 })",
            "\"fps\"" },
        { R"({ "movie": "M", "sheet": "M.plist", "loop": 1, )" + header + " }", "\"loop\"" },
        { R"({ "movie": "M", "sheet": "../M.plist", )" + header + " }", "\"sheet\"" },
        { R"({ "movie": "M", "sheet": "M.png", )" + header + " }", "\"sheet\"" },
        { movieText(R"([ { "image": "N_dot.png", "keys": [ { "frame": 1 } ] } ])", noEvents, header),
            "layer 0 needs an \"image\" beginning \"M_\"" },
        { movieText(R"([ { "image": "M_dot.png", "keys": [] } ])", noEvents, header), "\"keys\"" },
        // The file's own text is quoted as it is: the log line escapes it.
        { movieText(R"([ { "image": "M_a\nb\r\u0001\u001b[2J\u007f.png", "keys": [] } ])", noEvents, header),
            "layer 0 'M_a\nb\r\x01\x1b[2J\x7f.png' needs a list of \"keys\"" },
        { movieText(R"([ { "image": "M_a\nb.png", "keys": [ { "frame": 9 } ] } ])", noEvents, header),
            "layer 0 'M_a\nb.png' key 0 needs \"frame\"" },
        { R"({ "movie": "M", "sheet": "M\n.plist", )" + header + " }", "\"sheet\"" },
        { movieText(R"([ { "image": "M_dot.png", "keys": [ { "frame": 7 } ] } ])", noEvents, header),
            "key 0 needs \"frame\"" },
        { movieText(R"([ { "image": "M_dot.png", "keys": [ { "frame": 3 }, { "frame": 3 } ] } ])", noEvents,
              header),
            "key 1 comes on a frame not after" },
        { movieText(
              R"([ { "image": "M_dot.png", "keys": [ { "frame": 1, "alpha": 256 } ] } ])", noEvents, header),
            "\"alpha\"" },
        { movieText(
              R"([ { "image": "M_dot.png", "keys": [ { "frame": 1, "x": 1e300 } ] } ])", noEvents, header),
            "\"x\"" },
        { movieText(
              R"([ { "image": "M_dot.png", "keys": [ { "frame": 1, "y": "up" } ] } ])", noEvents, header),
            "\"y\"" },
        { movieText(R"([ { "image": "M_dot.png", "keys": [ { "frame": 1, "color": [1, 2] } ] } ])", noEvents,
              header),
            "\"color\"" },
        { movieText(R"([ { "image": "M_dot.png", "keys": [ { "frame": 1, "color": [1, 2, 300] } ] } ])",
              noEvents, header),
            "\"color\"" },
        { movieText(manyLayers, noEvents, header), "\"layers\"" },
        { movieText(layer, R"([ { "frame": 7, "name": "late" } ])", header), "event 0 needs \"frame\"" },
        { movieText(layer, R"([ { "frame": 1, "name": "" } ])", header), "event 0 needs a \"name\"" },
        { movieText(layer, R"([ { "frame": 1 } ])", header), "event 0 needs a \"name\"" },
        { R"({ "movie": "M", "sheet": "M.plist", "stops": [ 7 ], )" + header + " }", "\"stops\"" },
        { R"({ "movie": "M", "sheet": "M.plist", "stops": 1, )" + header + " }", "\"stops\"" },
    };
    for (const auto& c : cases) {
        // Some texts run to kMaxTextBytes or past it, so only their first 160 characters go into
        // the trace.
        SCOPED_TRACE(c.text.substr(0, 160));
        MovieData movie;
        // A filled name checks that refusal clears what the movie held before the call.
        movie.name = "left over";
        std::string error;
        EXPECT_FALSE(parseMovieData(c.text, &movie, &error));
        // Only a fragment must match, so the rest of the message may change freely.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(movie.name.empty());
        EXPECT_TRUE(movie.layers.empty());
    }
}

TEST(MovieData, KeysAcrossLayersAreBounded)
{
    // Two layers of half the bound each, plus one key more.
    const int frames = static_cast<int>(MovieData::kMaxKeys / 2) + 1;
    std::string keys;
    for (int frame = 1; frame <= frames; ++frame) {
        keys += std::string(frame > 1 ? "," : "") + R"({"frame":)" + std::to_string(frame) + "}";
    }
    const std::string layer = R"({ "image": "M_dot.png", "keys": [)" + keys + "] }";
    MovieData movie;
    std::string error;
    // "frames" is set to the key count so every key's frame is in range and the total key count is
    // the only cause of refusal.
    EXPECT_FALSE(parseMovieData(movieText("[" + layer + "," + layer + "]", "[]",
                                    R"("fps": 60, "width": 9, "height": 9, "frames": )" + std::to_string(frames)),
        &movie, &error));
    // The expected message names 65536 as the bound on keys across all layers.
    EXPECT_NE(error.find("more than 65536 keys"), std::string::npos) << error;
}

} // namespace
