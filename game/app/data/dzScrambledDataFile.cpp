/*
 * Loads a data file through the resource reader and undoes its repeating-key XOR with a key fixed
 * at build time, yielding the JSON text a parser expects. The build stops if the key macro is not
 * defined. Every failure path returns empty text or an empty Data, which callers such as
 * loadDataFile treat as no file.
 */
#include "game/app/data/dzScrambledDataFile.h"

#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/io/ResourceText.h"
#include "game/app/data/dzXorScramble.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef TOVSHOLT_DATA_KEY
#error "TOVSHOLT_DATA_KEY is set by the CMake cache variable of that name"
#endif

void xorScramble(const engine::Data& input, engine::Data& output, const std::string& key)
{
    // Checked before the null test, so an empty key is always logged, even for empty input.
    if (key.empty()) {
        engine::logMessage("xorScramble: empty key, %d bytes left unscrambled", input.getSize());
        output.clear();
        return;
    }
    if (input.isNull()) {
        output.clear();
        return;
    }
    const auto size = static_cast<std::size_t>(input.getSize());
    // The buffer is filled and then handed to output through fastSet; if allocation fails, output
    // is cleared instead.
    auto* bytes = static_cast<unsigned char*>(std::malloc(size));
    if (bytes == nullptr) {
        engine::logMessage("xorScramble: cannot allocate %zu bytes", size);
        output.clear();
        return;
    }
    xorScrambleBytes(input.getBytes(), size, bytes, key);
    output.fastSet(bytes, input.getSize());
}

const std::string& dataFileKey()
{
    // Built once on the first call and shared by every later caller.
    static const std::string key = TOVSHOLT_DATA_KEY;
    return key;
}

std::string readScrambledDataFile(const std::string& fileName)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Without a file system there is no text, and no log line is written.
    if (files == nullptr) {
        return std::string();
    }
    const engine::Data scrambled = engine::readResourceData(fileName);
    if (scrambled.isNull()) {
        // The reader has said why it read nothing, except for an empty file.
        std::error_code error;
        const std::string path = files->fullPathForFilename(fileName);
        // The error_code overloads make a missing path give false instead of throwing; only an
        // existing zero-length file gets the extra line.
        if (std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0) {
            engine::logMessage("data file '%s': empty", fileName.c_str());
        }
        return std::string();
    }
    engine::Data plain;
    xorScramble(scrambled, plain, dataFileKey());
    if (plain.isNull()) {
        return std::string();
    }
    // Built with the explicit size rather than as a C string, so the result has one character per
    // file byte.
    return std::string(
        reinterpret_cast<const char*>(plain.getBytes()), static_cast<std::size_t>(plain.getSize()));
}
