#pragma once

#include <cstddef>

namespace engine {

// The engine's version text, "engine 3.2".
const char* engineVersion();

// Inflation of zlib, gzip and ENZ data. Every buffer handed out is allocated
// with malloc and freed by the caller with free; after a failure no buffer is
// handed out and the output pointer is null.
class ZipUtils {
public:
    // Largest result any routine here produces, in bytes (256 MiB). Longer
    // declared or inflated lengths are refused.
    static constexpr std::size_t kMaxInflatedLength = 256u * 1024u * 1024u;

    // First buffer size of inflateMemory (256 KB).
    static constexpr std::size_t kDefaultInflateHint = 256u * 1024u;

    // True when the data is at least 2 bytes long and starts with 0x1F 0x8B.
    static bool isGZipBuffer(const unsigned char* buffer, std::ptrdiff_t length);

    // True when the data is at least 16 bytes long and starts "ENZ!" or "ENZp".
    static bool isENZBuffer(const unsigned char* buffer, std::ptrdiff_t length);

    // Inflates an ENZ container (16-byte big-endian header, then a zlib
    // stream). Returns the uncompressed length, or -1 when the header is not
    // accepted, the declared length is 0 or above kMaxInflatedLength, or the
    // stream does not inflate to exactly the declared length.
    static int inflateENZBuffer(const unsigned char* buffer, std::ptrdiff_t length, unsigned char** out);

    // inflateMemoryWithHint with a first buffer of kDefaultInflateHint bytes.
    static int inflateMemory(const unsigned char* in, std::ptrdiff_t inLength, unsigned char** out);

    // Inflates a zlib or gzip stream (the header kind is detected; a gzip file
    // of several members gives all of them, one after the other), starting
    // with a buffer of outLengthHint bytes that doubles as needed. Returns the
    // inflated length, or 0 on failure: corrupt or truncated data, a stream that
    // needs a preset dictionary, or a result beyond kMaxInflatedLength.
    static int inflateMemoryWithHint(const unsigned char* in, std::ptrdiff_t inLength, unsigned char** out,
                                     std::ptrdiff_t outLengthHint);

    // The first maxLength bytes (at most kMaxInflatedLength) of what a zlib or
    // gzip stream inflates to, or all of it when it is shorter; inflation stops
    // there, so the rest of the stream is neither inflated nor checked. Returns
    // the length, or 0 when the part read is corrupt or truncated or maxLength is 0.
    static int inflatePrefix(const unsigned char* in, std::ptrdiff_t inLength, unsigned char** out,
                             std::size_t maxLength);
};

} // namespace engine
