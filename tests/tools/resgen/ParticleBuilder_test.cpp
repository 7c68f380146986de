/*
 * Checks that ParticleBuilder writes a JSON particle definition as a plist under particles/, with
 * each value tagged by its JSON type, keys in name order and a file of the texture's name beside
 * it. It also checks that nested values, unknown textures and broken JSON give false and no plist.
 */
#include "tools/resgen/ParticleBuilder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads a whole file into a string; a file that cannot be opened yields an empty string.
std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ParticleBuilder, KeepsIntegersRealsStringsAndBooleansApart)
{
    tvtest::TempDir dir;
    const std::string definition = dir.write("in/Smoke.json",
        "{ \"maxParticles\": 60, \"speed\": 20.0, \"angle\": 90.5, \"rotationIsDir\": true,"
        "  \"textureFileName\": \"TVL_particle_puff.png\" }");
    const resgen::OutputFolder output(dir.path() / "out");
    ASSERT_TRUE(resgen::ParticleBuilder(output).build(definition));
    const std::string plist = contents(dir.path() / "out/particles/Smoke.plist");
    EXPECT_NE(plist.find("<key>maxParticles</key>\n\t<integer>60</integer>"), std::string::npos) << plist;
    // 20.0 comes out as a real written 20, so a whole-valued JSON real keeps its real type while
    // 60 stays an integer.
    EXPECT_NE(plist.find("<key>speed</key>\n\t<real>20</real>"), std::string::npos) << plist;
    EXPECT_NE(plist.find("<key>angle</key>\n\t<real>90.5</real>"), std::string::npos) << plist;
    EXPECT_NE(plist.find("<key>rotationIsDir</key>\n\t<true/>"), std::string::npos) << plist;
    // Keys in name order, so the file is the same on every run.
    EXPECT_LT(plist.find("angle"), plist.find("maxParticles"));
    // The texture named by textureFileName must exist as a file after the build.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "out/particles/TVL_particle_puff.png"));
}

TEST(ParticleBuilder, RejectsNestedValuesUnknownTexturesAndBadJson)
{
    // The cases are an array value, a texture name the builder does not know, cut-off JSON and an
    // array at the top.
    const char* const cases[] = {
        "{ \"maxParticles\": [1, 2], \"textureFileName\": \"TVL_particle_puff.png\" }",
        "{ \"maxParticles\": 1, \"textureFileName\": \"someone_elses.png\" }",
        "{ \"maxParticles\": 1, ",
        "[1, 2]",
    };
    for (const char* text : cases) {
        // A fresh dir per case, so a plist left by an earlier case cannot hide a failure.
        tvtest::TempDir dir;
        const resgen::OutputFolder output(dir.path() / "out");
        EXPECT_FALSE(resgen::ParticleBuilder(output).build(dir.write("Bad.json", text))) << text;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out/particles/Bad.plist")) << text;
    }
}

} // namespace
