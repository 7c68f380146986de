// Makes the game's sound banks from resources/sounds/sounds.json:
//
//   soundgen <sounds.json> <output folder>
//
// "sounds" (name -> recipe, tools/soundgen/SoundRecipe.h) become <output>/sounds/<name>.wav
// (mono 16-bit PCM); "banks" (a list of {"file", "buses", "bus", "events"}) become bank
// manifests <output>/<file> in the audio layer's format (platform/fmod/BankManifest.h), each
// event {"path", "kind", "sound"} getting the length of its sound and the bank's "bus".
// The same input gives the same bytes on every run. Exit status 1 when anything failed,
// with every cause on stderr.

#include "tools/soundgen/SoundRecipe.h"

#include <json/reader.h>
#include <json/writer.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Used both to render and in the WAV header, so the two always agree.
constexpr int kSampleRate = 22050;

void reportError(const std::string& message)
{
    std::cerr << "soundgen: " << message << "\n";
}

// Seeding from the name keeps each sound's noise the same however the sounds are ordered or added
// to.
uint32_t nameSeed(const std::string& name)
{
    uint32_t hash = 2166136261u; // FNV-1a
    for (unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

bool writeWav(const fs::path& path, const std::vector<int16_t>& samples)
{
    SF_INFO info {};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // The sounds folder must already exist; main creates it before any sound is built.
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        // Given a null handle, sf_strerror reports the error of the failed open.
        reportError("cannot write '" + path.string() + "': " + sf_strerror(nullptr));
        return false;
    }
    // No date or software strings: the bytes depend on the samples only.
    const sf_count_t written = sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closed before the count is checked, so the handle is released on both paths.
    sf_close(file);
    if (written != static_cast<sf_count_t>(samples.size())) {
        reportError("short write to '" + path.string() + "'");
        return false;
    }
    return true;
}

bool writeText(const fs::path& path, const std::string& text)
{
    // Binary mode writes "\n" unchanged, so manifests have the same bytes on every platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        reportError("cannot write '" + path.string() + "'");
        return false;
    }
    return true;
}

// Renders every sound; *lengths gets each sound's length in milliseconds.
bool buildSounds(const Json::Value& sounds, const fs::path& output, std::map<std::string, int>* lengths)
{
    bool ok = true;
    // A failing sound is reported and skipped, and the loop goes on so every cause reaches stderr.
    for (const std::string& name : sounds.getMemberNames()) {
        soundgen::SoundRecipe recipe;
        std::string error;
        if (!soundgen::parseSoundRecipe(sounds[name], &recipe, &error)) {
            reportError("sound '" + name + "': " + error);
            ok = false;
            continue;
        }
        // writeWav comes before "&& ok" so it still runs after an earlier failure. The length is
        // recorded even when the write fails, so bank events still resolve; only a recipe that
        // fails to parse is left out of *lengths.
        ok = writeWav(output / "sounds" / (name + ".wav"), soundgen::renderSound(recipe, kSampleRate, nameSeed(name)))
            && ok;
        (*lengths)[name] = recipe.lengthMs();
    }
    return ok;
}

bool buildBank(const Json::Value& bank, const std::map<std::string, int>& lengths, const fs::path& output)
{
    const std::string file = bank["file"].asString();
    // Rejecting '/' keeps the manifest directly inside the output folder.
    if (file.empty() || file.find('/') != std::string::npos) {
        reportError("a bank needs a plain \"file\" name");
        return false;
    }
    Json::Value manifest(Json::objectValue);
    if (bank.isMember("buses")) {
        manifest["buses"] = bank["buses"];
    }
    Json::Value events(Json::arrayValue);
    bool ok = true;
    // An event naming a sound missing from lengths, including one whose recipe failed to parse, is
    // left out of the manifest and fails the run.
    for (const Json::Value& event : bank["events"]) {
        const std::string sound = event["sound"].asString();
        const auto length = lengths.find(sound);
        if (length == lengths.end()) {
            reportError(file + ": event '" + event["path"].asString() + "' names the unknown sound '" + sound + "'");
            ok = false;
            continue;
        }
        Json::Value entry(Json::objectValue);
        entry["path"] = event["path"];
        // "kind" defaults to "oneshot"; the bank's "bus" is copied into every entry.
        entry["kind"] = event.get("kind", "oneshot");
        entry["length"] = length->second;
        entry["sound"] = "sounds/" + sound + ".wav";
        if (bank.isMember("bus")) {
            entry["bus"] = bank["bus"];
        }
        events.append(entry);
    }
    // A bank with no valid events gets no "events" member at all.
    if (!events.empty()) {
        manifest["events"] = events;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    // The manifest is written even when some events failed; the result is false if either the
    // events or the write failed.
    return writeText(output / file, Json::writeString(writer, manifest) + "\n") && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        reportError("usage: soundgen <sounds.json> <output folder>");
        return 1;
    }
    const fs::path input = argv[1];
    const fs::path output = argv[2];
    // The whole file is read into a string before parsing; "!in" below catches a file that could
    // not be opened.
    std::ifstream in(input, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json::Value root;
    std::string errors;
    std::istringstream stream(text.str());
    if (!in || !Json::parseFromStream(Json::CharReaderBuilder(), stream, &root, &errors) || !root.isObject()) {
        reportError("cannot read '" + input.string() + "' as a JSON object: " + errors);
        return 1;
    }
    std::error_code error;
    // Created up front because writeWav does not create folders.
    fs::create_directories(output / "sounds", error);
    if (error) {
        reportError("cannot create '" + (output / "sounds").string() + "': " + error.message());
        return 1;
    }
    std::map<std::string, int> lengths;
    // Sounds are built before any bank because banks look up their lengths.
    bool ok = buildSounds(root["sounds"], output, &lengths);
    // Every bank is attempted; with buildBank before "&& ok", later banks still run after a
    // failure.
    for (const Json::Value& bank : root["banks"]) {
        ok = buildBank(bank, lengths, output) && ok;
    }
    return ok ? 0 : 1;
}
