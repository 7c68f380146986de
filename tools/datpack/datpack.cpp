// Packs the game's readable JSON data into scrambled ".dat" files, and back.
//
//   datpack <input.json> <output.dat>            check the JSON, then scramble it
//   datpack --unpack <input.dat> <output.json>   unscramble a shipped file
//
// The key is TOVSHOLT_DATA_KEY, the CMake cache variable the game is built
// with too. Packing refuses text that is not strict JSON (comments, trailing
// commas, duplicate member names), so a broken source fails the build instead
// of the game. Exit status 1 on any failure, with the cause on stderr; no
// output file is left behind then.

#include "game/app/data/dzXorScramble.h"

#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#ifndef TOVSHOLT_DATA_KEY
#error "TOVSHOLT_DATA_KEY is set by the CMake cache variable of that name"
#endif

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "datpack: %s\n", message.c_str());
    return 1;
}

bool readFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes beside the target first so that a failed run leaves no partial file.
bool writeFile(const std::string& path, const std::string& bytes)
{
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

bool isStrictJson(const std::string& text, std::string& errors)
{
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
}

void scramble(std::string& bytes)
{
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    xorScrambleBytes(data, bytes.size(), data, TOVSHOLT_DATA_KEY);
}

} // namespace

int main(int argc, char** argv)
{
    const bool unpack = argc == 4 && std::string(argv[1]) == "--unpack";
    if (argc != 3 && !unpack) {
        return fail("usage: datpack <input.json> <output.dat> | datpack --unpack <input.dat> <output.json>");
    }
    const std::string input = argv[unpack ? 2 : 1];
    const std::string output = argv[unpack ? 3 : 2];

    std::string bytes;
    if (!readFile(input, bytes)) {
        return fail("cannot read '" + input + "'");
    }
    if (!unpack) {
        std::string errors;
        if (!isStrictJson(bytes, errors)) {
            return fail("'" + input + "' is not valid JSON: " + errors);
        }
    }
    scramble(bytes);
    if (unpack) {
        std::string errors;
        if (!isStrictJson(bytes, errors)) {
            return fail("'" + input + "' does not unscramble to JSON with this key: " + errors);
        }
    }
    if (!writeFile(output, bytes)) {
        return fail("cannot write '" + output + "'");
    }
    return 0;
}
