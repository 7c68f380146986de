// Feeds arbitrary bytes to the Base64 decoder and compares it with a plain
// reference of the same rules: characters outside the alphabet are skipped,
// the first '=' ends the data (one character before it is an error), and an
// incomplete last group without '=' is dropped.

#include "engine/foundation/io/Base64.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// False for malformed input.
bool referenceDecode(const uint8_t* data, size_t size, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> sextets;
    bool padded = false;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '=') {
            padded = true;
            break;
        }
        const size_t found = data[i] == 0 ? std::string::npos : kAlphabet.find(static_cast<char>(data[i]));
        if (found != std::string::npos) {
            sextets.push_back(static_cast<uint8_t>(found));
        }
    }
    const size_t rest = sextets.size() % 4;
    if (padded && rest == 1) {
        return false;
    }
    // Every group of four, and with '=' the last two or three, taken as bits.
    const size_t used = padded ? sextets.size() : sextets.size() - rest;
    uint32_t bits = 0;
    int held = 0;
    for (size_t i = 0; i < used; ++i) {
        bits = (bits << 6) | sextets[i];
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<uint8_t>(bits >> held));
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned char* decoded = nullptr;
    const int length = engine::base64Decode(data, static_cast<unsigned>(size), &decoded);
    std::vector<uint8_t> expected;
    const bool wellFormed = referenceDecode(data, size, expected);
    fuzz::check((length > 0) == (decoded != nullptr), "a buffer is handed out exactly on success");
    if (!wellFormed || expected.empty()) {
        fuzz::check(length == 0, "malformed or empty data decodes to nothing");
    } else {
        fuzz::check(length == static_cast<int>(expected.size()), "the decoded length matches the reference");
        fuzz::check(std::memcmp(decoded, expected.data(), expected.size()) == 0, "the bytes match the reference");
    }
    std::free(decoded);
    return 0;
}
