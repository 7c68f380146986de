#pragma once

#include "engine/foundation/Data.h"

#include <string>

// The game's tuning data ships as JSON scrambled with a repeating-key XOR
// (byte i of a ".dat" file is byte i of the JSON text XOR key[i % 25]); no
// header, length or checksum. The build's packing tool (tools/datpack) makes
// the files from the readable sources with the same key. Obfuscation only,
// not security: the key is in the program.

// output = input XOR key, repeating the key from the first byte. The output's
// previous bytes are released; an empty input gives an empty output. The key
// must not be empty (an empty key leaves the output empty, with a log line).
void xorScramble(const engine::Data& input, engine::Data& output, const std::string& key);

// The data-file key: the TOVSHOLT_DATA_KEY build setting, 25 characters.
const std::string& dataFileKey();

// The unscrambled text of a data file found through the resource search
// paths, exactly as many characters as the file has bytes. Empty when the
// file is missing, unreadable, too large or empty, after one log line that
// says which: an empty text needs no parser's line on top.
std::string readScrambledDataFile(const std::string& fileName);

// Reads a data file and hands its text to a parser of the form
// bool parse(const char* text, Record& out, const char* source), with the file
// name as the source of its log lines. The parser's result; false, with `out`
// untouched, when the file gave no text.
template <typename Record>
bool loadDataFile(const std::string& fileName, bool (*parse)(const char*, Record&, const char*), Record& out)
{
    const std::string text = readScrambledDataFile(fileName);
    return !text.empty() && parse(text.c_str(), out, fileName.c_str());
}
