#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One voice of a sound: a wave swept from one frequency to another (or stepping
// through a list of notes) under a simple envelope, starting at an offset.
struct ToneLayer {
    Wave wave = Wave::Sine;
    int startMs = 0;
    int lengthMs = 0;
    double fromHz = 440.0; // for noise: how often a new random value is drawn
    double toHz = 440.0;
    std::vector<double> notesHz; // played one after another, stepMs each; 0 is a rest
    int stepMs = 0;
    double volume = 0.5; // 0..1
    int attackMs = 5;
    bool decays = true; // fades out over the whole layer, else holds and fades in the last 10 ms
};

// A sound made of layers mixed together; its length ends with the last layer.
struct SoundRecipe {
    std::vector<ToneLayer> layers;

    int lengthMs() const;
};

// Reads a recipe: {"layers": [{"wave": "square", "start": 0, "length": 300, "freq": [200, 800],
// "volume": 0.4, "attack": 5, "envelope": "decay" | "hold"}, ...]}; a layer with
// "notes": [Hz...] and "step": ms takes its length from them. Times ("start",
// "length", "attack", "step", and "notes" times "step") are at most 60000 ms. On
// failure returns false with *error naming the member.
bool parseSoundRecipe(const Json::Value& json, SoundRecipe* recipe, std::string* error);

// Mono 16-bit samples of the recipe; the same recipe and seed give the same samples.
std::vector<int16_t> renderSound(const SoundRecipe& recipe, int sampleRate, uint32_t seed);

} // namespace soundgen
