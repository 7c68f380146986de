/*
 * Tests soundgen's recipe parsing and rendering. The json helper turns text into a Json::Value and
 * fails the test on a syntax error. The parse helper runs parseSoundRecipe on that value and
 * expects success. The tests check the derived lengths, that the same seed renders the same
 * samples, that rests are silent, and that each rejected recipe names its faulty member in the
 * error and keeps its layers empty.
 */
#include "tools/soundgen/SoundRecipe.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <algorithm>
#include <sstream>

namespace {

Json::Value json(const std::string& text)
{
    Json::Value root;
    std::string errors;
    std::istringstream stream(text);
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), stream, &root, &errors)) << errors;
    return root;
}

soundgen::SoundRecipe parse(const std::string& text)
{
    soundgen::SoundRecipe recipe;
    std::string error;
    EXPECT_TRUE(soundgen::parseSoundRecipe(json(text), &recipe, &error)) << error;
    return recipe;
}

TEST(SoundRecipeTest, LengthEndsWithTheLastLayerAndNotesSetTheirLayersLength)
{
    const soundgen::SoundRecipe recipe = parse(R"({"layers": [
        {"wave": "square", "length": 300, "freq": [200, 800]},
        {"wave": "noise", "start": 250, "length": 100},
        {"wave": "triangle", "notes": [440, 0, 660], "step": 120}]})");
    ASSERT_EQ(recipe.layers.size(), 3u);
    // The triangle layer's three notes at 120 ms each make 360 ms. The square layer ends at 300 ms
    // and the noise at 250 + 100 = 350 ms, so the third layer ends last and sets the recipe's
    // length.
    EXPECT_EQ(recipe.layers[2].lengthMs, 360);
    EXPECT_EQ(recipe.lengthMs(), 360);
    // At 22050 samples a second, 360 ms gives 360 * 22050 / 1000 = 7938 samples.
    EXPECT_EQ(soundgen::renderSound(recipe, 22050, 1).size(), 360u * 22050 / 1000);
}

TEST(SoundRecipeTest, RenderingIsDeterministicAndStaysInRange)
{
    const soundgen::SoundRecipe recipe = parse(R"({"layers": [
        {"wave": "noise", "length": 200, "volume": 1},
        {"wave": "saw", "length": 200, "volume": 1, "envelope": "hold"}]})");
    const std::vector<int16_t> first = soundgen::renderSound(recipe, 22050, 7);
    // The same recipe, rate and seed must give identical samples, while seed 8 instead of 7 must
    // change them.
    EXPECT_EQ(first, soundgen::renderSound(recipe, 22050, 7));
    EXPECT_NE(first, soundgen::renderSound(recipe, 22050, 8)) << "the seed drives the noise";
    // With both layers at volume 1, some sample must pass 16000, about half of the int16 range.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](int16_t s) { return s > 16000; }));
    // A held layer fades out in its last 10 ms, so the sound ends near silence.
    EXPECT_LT(std::abs(first.back()), 2000);
}

TEST(SoundRecipeTest, RestsAreSilent)
{
    // A note of 0 is a rest. At a step of 100 ms the two notes make 200 ms, and the first 100 ms
    // are the rest.
    const soundgen::SoundRecipe recipe = parse(R"({"layers": [{"wave": "sine", "notes": [0, 440], "step": 100}]})");
    const std::vector<int16_t> samples = soundgen::renderSound(recipe, 10000, 1);
    // 200 ms at 10000 samples a second is 2000 samples, so the rest fills the first 1000 of them.
    ASSERT_EQ(samples.size(), 2000u);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + 1000, [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::any_of(samples.begin() + 1000, samples.end(), [](int16_t s) { return s != 0; }));
}

TEST(SoundRecipeTest, FaultyRecipesNameTheirMember)
{
    // Each pair holds a recipe and a word its error must contain: an empty layer list, unknown or
    // non-string waves and envelopes, zero, negative or huge lengths, a volume of 2, a one-value
    // freq, notes without a step, and huge start, attack or step values. The last case, two notes
    // at a 40000 ms step, must name notes.
    const std::pair<const char*, const char*> cases[] = {
        { R"({"layers": []})", "layers" },
        { R"({"layers": [{"wave": "organ", "length": 10}]})", "wave" },
        { R"({"layers": [{"length": 0}]})", "length" },
        { R"({"layers": [{"length": 10, "volume": 2}]})", "volume" },
        { R"({"layers": [{"length": 10, "freq": [100]}]})", "freq" },
        { R"({"layers": [{"notes": [440]}]})", "notes" },
        { R"({"layers": [{"length": 10, "envelope": "swell"}]})", "envelope" },
        { R"({"layers": [{"length": -5}]})", "length" },
        { R"({"layers": [{"length": 10, "wave": ["sine"]}]})", "wave" },
        { R"({"layers": [{"length": 10, "envelope": {}}]})", "envelope" },
        { R"({"layers": [{"length": 1e100}]})", "length" },
        { R"({"layers": [{"length": 10, "start": 1e100}]})", "start" },
        { R"({"layers": [{"length": 10, "attack": 3e9}]})", "attack" },
        { R"({"layers": [{"notes": [440], "step": 1e12}]})", "step" },
        { R"({"layers": [{"notes": [440, 440], "step": 40000}]})", "notes" },
    };
    for (const auto& [text, member] : cases) {
        soundgen::SoundRecipe recipe;
        std::string error;
        EXPECT_FALSE(soundgen::parseSoundRecipe(json(text), &recipe, &error)) << text;
        EXPECT_NE(error.find(member), std::string::npos) << text << ": " << error;
        // A failed parse must also leave recipe.layers empty.
        EXPECT_TRUE(recipe.layers.empty());
    }
}

} // namespace
