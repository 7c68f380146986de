/*
 * Turns a JSON sound recipe into ToneLayer values and renders them as 16-bit mono samples.
 * parseSoundRecipe checks each layer through parseLayer, which reads members with readWord and
 * readNumber and leaves a field at its ToneLayer default when its member is missing. renderSound
 * sizes one buffer of doubles from SoundRecipe::lengthMs and lets mixLayer add every layer into
 * it, each layer with its own noise seed. It then clamps the sum and converts it to 16-bit
 * samples. Rendering depends on parsing having kept every time within kMaxMs and every frequency
 * at zero or above.
 */
#include "tools/soundgen/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace soundgen {

namespace {

// Only an exact lowercase match is accepted; on no match *wave is left unchanged and the caller
// reports the word.
bool parseWave(const std::string& name, Wave* wave)
{
    static const std::pair<const char*, Wave> kWaves[] = { { "sine", Wave::Sine }, { "square", Wave::Square },
        { "saw", Wave::Saw }, { "triangle", Wave::Triangle }, { "noise", Wave::Noise } };
    for (const auto& [waveName, value] : kWaves) {
        if (name == waveName) {
            *wave = value;
            return true;
        }
    }
    return false;
}

// Times in a recipe are whole milliseconds of at most a minute, so they and
// their sums stay far inside the integer conversions and the sample buffer.
constexpr double kMaxMs = 60000.0;

// Default stream formatting drops trailing zeros, so error texts read "60000" and "1" rather than
// "60000.000000".
std::string shortNumber(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// A missing member is not an error and leaves *out at the caller's default; a present one must be
// numeric and within low..high inclusive, so a "volume" of 1.2 fails and 1 passes.
bool readNumber(const Json::Value& layer, const char* key, double low, double high, double* out, std::string* error)
{
    if (!layer.isMember(key)) {
        return true;
    }
    if (!layer[key].isNumeric() || layer[key].asDouble() < low || layer[key].asDouble() > high) {
        *error = std::string("\"") + key + "\" must be a number from " + shortNumber(low) + " to "
            + shortNumber(high);
        return false;
    }
    *out = layer[key].asDouble();
    return true;
}

// A member naming one of a few words; `fallback` when it is missing.
bool readWord(const Json::Value& layer, const char* key, const char* fallback, std::string* out, std::string* error)
{
    const Json::Value& value = layer[key];
    // A member that is absent or written as null takes the fallback; any other non-text value is
    // an error.
    if (!value.isNull() && !value.isString()) {
        *error = std::string("\"") + key + "\" must be text";
        return false;
    }
    *out = value.isNull() ? fallback : value.asString();
    return true;
}

bool parseLayer(const Json::Value& json, ToneLayer* layer, std::string* error)
{
    if (!json.isObject()) {
        *error = "a layer must be an object";
        return false;
    }
    std::string wave;
    if (!readWord(json, "wave", "sine", &wave, error)) {
        return false;
    }
    if (!parseWave(wave, &layer->wave)) {
        *error = "unknown \"wave\" '" + wave + "'";
        return false;
    }
    // Defaults for absent members. A length of 0 means a layer must give "length" or "notes".
    double start = 0, length = 0, attack = 5, step = 0;
    if (!readNumber(json, "start", 0, kMaxMs, &start, error) || !readNumber(json, "length", 0, kMaxMs, &length, error)
        || !readNumber(json, "volume", 0, 1, &layer->volume, error)
        || !readNumber(json, "attack", 0, kMaxMs, &attack, error) || !readNumber(json, "step", 0, kMaxMs, &step, error)) {
        return false;
    }
    // Without "freq" the layer keeps the 440 Hz default at both ends.
    const Json::Value& freq = json["freq"];
    if (!freq.isNull()) {
        if (!freq.isArray() || freq.size() != 2 || !freq[0].isNumeric() || !freq[1].isNumeric()
            || freq[0].asDouble() <= 0 || freq[1].asDouble() <= 0) {
            *error = "\"freq\" must be two positive numbers";
            return false;
        }
        layer->fromHz = freq[0].asDouble();
        layer->toHz = freq[1].asDouble();
    }
    const Json::Value& notes = json["notes"];
    if (!notes.isNull()) {
        // A note list needs a positive step because the step alone decides the layer's length.
        if (!notes.isArray() || notes.empty() || step <= 0) {
            *error = "\"notes\" must be a list of frequencies with a positive \"step\"";
            return false;
        }
        for (const Json::Value& note : notes) {
            if (!note.isNumeric() || note.asDouble() < 0) {
                *error = "\"notes\" must hold frequencies of 0 (rest) or more";
                return false;
            }
            layer->notesHz.push_back(note.asDouble());
        }
        // The step is truncated to whole milliseconds before the length is worked out, so "step":
        // 125.9 with 4 notes gives stepMs 125 and 500 ms, which replaces any "length" member.
        layer->stepMs = static_cast<int>(step);
        length = static_cast<double>(layer->stepMs) * notes.size();
        // Each value is in range on its own, but the product is checked separately: 300 notes of
        // 250 ms would be 75000 ms.
        if (length > kMaxMs) {
            *error = "\"notes\" times \"step\" must be at most " + shortNumber(kMaxMs) + " ms";
            return false;
        }
    }
    if (length <= 0) {
        *error = "a layer needs a positive \"length\" or \"notes\"";
        return false;
    }
    std::string envelope;
    if (!readWord(json, "envelope", "decay", &envelope, error)) {
        return false;
    }
    if (envelope != "decay" && envelope != "hold") {
        *error = "\"envelope\" must be \"decay\" or \"hold\"";
        return false;
    }
    layer->decays = envelope == "decay";
    // Times are truncated to whole milliseconds; the range checks above keep them well within int.
    layer->startMs = static_cast<int>(start);
    layer->lengthMs = static_cast<int>(length);
    layer->attackMs = static_cast<int>(attack);
    return true;
}

// A value of the wave at phase (0..1 of a period).
double waveValue(Wave wave, double phase)
{
    // Each shape spans -1..1 over one period; for the triangle, phase 0 gives -1, 0.25 gives 0,
    // 0.5 gives 1 and 0.75 gives 0. Noise yields 0 here, so callers draw noise from NoiseSource
    // instead.
    switch (wave) {
    case Wave::Sine:
        return std::sin(2.0 * std::numbers::pi * phase);
    case Wave::Square:
        return phase < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
        return 2.0 * phase - 1.0;
    case Wave::Triangle:
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Noise:
        break;
    }
    return 0.0;
}

// Deterministic noise, independent of the C library.
struct NoiseSource {
    // renderSound seeds this for each layer; the same seed always gives the same sequence.
    uint32_t state;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits run from 0 to 2^24-1; dividing by 2^23 and subtracting 1 maps them onto
        // -1 up to just under 1.
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

// Adds rather than assigns, so overlapping layers sum. It writes first..first+count, which stays
// inside a buffer sized by renderSound because floor(start*rate/1000) + floor(length*rate/1000)
// never exceeds floor((start+length)*rate/1000).
void mixLayer(const ToneLayer& layer, int sampleRate, uint32_t seed, std::vector<double>& mix)
{
    // At 22050 Hz a layer starting at 100 ms begins at sample 2205.
    const int64_t first = static_cast<int64_t>(layer.startMs) * sampleRate / 1000;
    const int64_t count = static_cast<int64_t>(layer.lengthMs) * sampleRate / 1000;
    const int64_t attack = std::max<int64_t>(1, static_cast<int64_t>(layer.attackMs) * sampleRate / 1000);
    // About 10 ms, which is 220 samples at 22050 Hz; the floor of 1 sample keeps the divisions
    // below from dividing by zero.
    const int64_t fade = std::max<int64_t>(1, sampleRate / 100);
    NoiseSource noise { seed };
    double phase = 0.0;
    double noiseValue = noise.next();
    for (int64_t i = 0; i < count; ++i) {
        // A linear sweep: with freq [200, 800] the pitch is 500 Hz halfway through.
        double hz = layer.fromHz + (layer.toHz - layer.fromHz) * static_cast<double>(i) / static_cast<double>(count);
        if (!layer.notesHz.empty()) {
            const int64_t stepSamples = std::max<int64_t>(1, static_cast<int64_t>(layer.stepMs) * sampleRate / 1000);
            // The note index is i / stepSamples, capped at the last note in case rounding leaves
            // trailing samples.
            hz = layer.notesHz[std::min<size_t>(layer.notesHz.size() - 1, static_cast<size_t>(i / stepSamples))];
            if (hz <= 0.0) {
                // A rest adds nothing and leaves phase unchanged, so the next note continues from
                // it.
                continue; // a rest
            }
            // Each note gets its own short attack and decay.
            const int64_t inNote = i % stepSamples;
            // The first factor rises from 0 to 1 over the fade samples. The second falls linearly
            // from 1 to 0.3 across the step, so halfway through a 2756-sample step the envelope is
            // 1 × 0.65.
            const double noteEnvelope
                = std::min(1.0, static_cast<double>(inNote) / static_cast<double>(fade))
                * (1.0 - 0.7 * static_cast<double>(inNote) / static_cast<double>(stepSamples));
            // Each sample advances the phase by hz/sampleRate of a period, wrapped back into 0..1.
            phase = std::fmod(phase + hz / sampleRate, 1.0);
            // In note mode noise draws a new value on every sample rather than once per period.
            mix[first + i] += layer.volume * noteEnvelope
                * (layer.wave == Wave::Noise ? noise.next() : waveValue(layer.wave, phase));
            continue;
        }
        const double previous = phase;
        phase = std::fmod(phase + hz / sampleRate, 1.0);
        // A phase below its previous value means it wrapped, so one period of hz has passed.
        if (phase < previous) {
            noiseValue = noise.next(); // noise takes a new value once a period
        }
        // The attack ramp reaches 1 after attack samples; the 5 ms default is 110 samples at 22050
        // Hz.
        double envelope = std::min(1.0, static_cast<double>(i) / static_cast<double>(attack));
        // Decay falls linearly to 0 at the end and is 0.5 halfway. Hold stays at 1 until the last
        // fade samples, then ramps down to 1/fade on the final sample.
        envelope *= layer.decays ? 1.0 - static_cast<double>(i) / static_cast<double>(count)
                                 : std::min(1.0, static_cast<double>(count - i) / static_cast<double>(fade));
        mix[first + i] += layer.volume * envelope * (layer.wave == Wave::Noise ? noiseValue : waveValue(layer.wave, phase));
    }
}

} // namespace

int SoundRecipe::lengthMs() const
{
    // After parsing, both summands are at most 60000, so the sum fits an int; a recipe with no
    // layers has length 0.
    int length = 0;
    for (const ToneLayer& layer : layers) {
        length = std::max(length, layer.startMs + layer.lengthMs);
    }
    return length;
}

bool parseSoundRecipe(const Json::Value& json, SoundRecipe* recipe, std::string* error)
{
    // Cleared on entry and again on failure, so a false return never leaves a partial recipe.
    recipe->layers.clear();
    if (!json.isObject() || !json["layers"].isArray() || json["layers"].empty()) {
        *error = "a sound needs a non-empty \"layers\" list";
        return false;
    }
    for (Json::ArrayIndex i = 0; i < json["layers"].size(); ++i) {
        ToneLayer layer;
        if (!parseLayer(json["layers"][i], &layer, error)) {
            *error = "layer " + std::to_string(i) + ": " + *error;
            recipe->layers.clear();
            return false;
        }
        recipe->layers.push_back(layer);
    }
    return true;
}

std::vector<int16_t> renderSound(const SoundRecipe& recipe, int sampleRate, uint32_t seed)
{
    // A 300 ms recipe at 22050 Hz gives 6615 samples.
    std::vector<double> mix(static_cast<size_t>(static_cast<int64_t>(recipe.lengthMs()) * sampleRate / 1000), 0.0);
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        // Each layer gets a distinct seed from its index, so two noise layers in one sound differ
        // while the whole sound stays reproducible.
        mixLayer(recipe.layers[i], sampleRate, seed + static_cast<uint32_t>(i) * 7919u, mix);
    }
    std::vector<int16_t> samples(mix.size());
    // Sums outside -1..1 are clipped; 0.5 becomes lround(16383.5) = 16384.
    std::transform(mix.begin(), mix.end(), samples.begin(),
        [](double value) { return static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0)); });
    return samples;
}

} // namespace soundgen
