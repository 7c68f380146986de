/*
 * Turns Base64 text into bytes. Each alphabet character adds six bits to a running quantum, and
 * every fourth one flushes three bytes. A '=' flushes the one or two whole bytes that a partial
 * quantum holds, then ends the scan. Skipped characters never reset the quantum, so line breaks
 * may fall anywhere in the input.
 */
#include "engine/foundation/io/Base64.h"

#include <climits>
#include <cstddef>
#include <cstdlib>

#include "engine/foundation/Log.h"

namespace engine {

namespace {

// 0-63 for alphabet characters, -1 for everything else.
int base64Value(unsigned char c)
{
    // Maps the three letter and digit ranges and the two symbols onto 0-63; for example, 'B' gives
    // 1, 'b' gives 27 and '1' gives 53.
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    if (out == nullptr) {
        return 0;
    }
    *out = nullptr;
    if (in == nullptr || inLength == 0) {
        return 0;
    }
    // Every 4 input characters give at most 3 bytes.
    const std::size_t capacity = static_cast<std::size_t>(inLength) / 4 * 3 + 3;
    // The buffer size, not the input length, must fit the int that is returned; the +3 leaves room
    // for the bytes a partial quantum before '=' adds.
    if (capacity > static_cast<std::size_t>(INT_MAX)) {
        logMessage("base64Decode: %u input bytes are too many", inLength);
        return 0;
    }
    auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    if (buffer == nullptr) {
        logMessage("base64Decode: cannot allocate %zu bytes", capacity);
        return 0;
    }

    std::size_t written = 0;
    unsigned int quantum = 0;
    int count = 0;
    bool malformed = false;
    for (unsigned int i = 0; i < inLength; ++i) {
        // Example: "TWE=" reaches '=' with count 3 and quantum 79236 (from 19, 22 and 4). Shifting
        // right by 10 and by 2 and keeping the low eight bits gives 77 and 97, the bytes of "Ma".
        if (in[i] == '=') {
            if (count == 1) {
                malformed = true;
            } else if (count == 2) {
                buffer[written++] = static_cast<unsigned char>(quantum >> 4);
            } else if (count == 3) {
                buffer[written++] = static_cast<unsigned char>(quantum >> 10);
                buffer[written++] = static_cast<unsigned char>(quantum >> 2);
            }
            break;
        }
        const int value = base64Value(in[i]);
        if (value < 0) {
            continue;
        }
        quantum = (quantum << 6) | static_cast<unsigned int>(value);
        if (++count == 4) {
            buffer[written++] = static_cast<unsigned char>(quantum >> 16);
            buffer[written++] = static_cast<unsigned char>(quantum >> 8);
            buffer[written++] = static_cast<unsigned char>(quantum);
            quantum = 0;
            count = 0;
        }
    }
    if (malformed) {
        logMessage("base64Decode: a single character before '=' at the end of %u input bytes", inLength);
    }
    if (malformed || written == 0) {
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    return static_cast<int>(written);
}

} // namespace engine
