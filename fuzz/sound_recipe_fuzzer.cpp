// Feeds arbitrary bytes to the sound generator's recipe reader: a sounds file
// ({"sounds": {name: recipe, ...}}, as the build reads it) or a single recipe.
// Accepted recipes of a few seconds are rendered, and every sample stays in
// the buffer the renderer made.

#include "fuzz/FuzzSupport.h"
#include "tools/soundgen/SoundRecipe.h"

#include <json/reader.h>
#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Longer recipes are accepted but not rendered: the time goes to parsing.
constexpr int64_t kLongestRenderedMs = 3000;
constexpr int kSampleRate = 8000;

void tryRecipe(const Json::Value& json)
{
    soundgen::SoundRecipe recipe;
    std::string error;
    if (!soundgen::parseSoundRecipe(json, &recipe, &error)) {
        fuzz::check(!error.empty(), "a refused recipe says why");
        return;
    }
    for (const soundgen::ToneLayer& layer : recipe.layers) {
        fuzz::check(layer.startMs >= 0 && layer.lengthMs > 0, "an accepted layer has a start and a length");
        if (int64_t(layer.startMs) + int64_t(layer.lengthMs) > kLongestRenderedMs) {
            return;
        }
    }
    const auto samples = soundgen::renderSound(recipe, kSampleRate, 1);
    fuzz::check(int64_t(samples.size()) == int64_t(recipe.lengthMs()) * kSampleRate / 1000,
        "a rendered sound is as long as its recipe");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(text, text + size, &root, &errors)) {
            return 0;
        }
    } catch (const Json::Exception&) {
        // The JSON library's own nesting limit: not the recipe reader's concern.
        return 0;
    }
    if (root.isObject() && root["sounds"].isObject()) {
        for (const std::string& name : root["sounds"].getMemberNames()) {
            tryRecipe(root["sounds"][name]);
        }
    } else {
        tryRecipe(root);
    }
    return 0;
}
