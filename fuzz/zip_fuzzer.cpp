// Feeds arbitrary bytes to the inflation routines: zlib or gzip streams with
// the default and a tiny first buffer (the result must not depend on it), a
// prefix of the result, and the ENZ container.

#include "engine/foundation/io/ZipUtils.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using engine::ZipUtils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto length = static_cast<std::ptrdiff_t>(size);
    unsigned char* whole = nullptr;
    // Uses the default first buffer. On success whole is heap memory released with std::free,
    // after the prefix comparison has used it.
    const int wholeLength = ZipUtils::inflateMemory(data, length, &whole);
    fuzz::check((wholeLength > 0) == (whole != nullptr), "a buffer is handed out exactly on success");

    unsigned char* grown = nullptr;
    // A first buffer of one byte forces the routine to grow its buffer, so any mismatch with whole
    // comes from the growth path.
    const int grownLength = ZipUtils::inflateMemoryWithHint(data, length, &grown, 1);
    fuzz::check(grownLength == wholeLength, "the first buffer's size does not change the result");
    fuzz::check(wholeLength == 0 || std::memcmp(whole, grown, static_cast<size_t>(wholeLength)) == 0,
        "the first buffer's size does not change the bytes");
    std::free(grown);

    // cut lies in 1 to 97 and varies with the input size; for example, 200 bytes give 200 % 97 + 1
    // = 7.
    const std::size_t cut = size % 97 + 1;
    unsigned char* prefix = nullptr;
    const int prefixLength = ZipUtils::inflatePrefix(data, length, &prefix, cut);
    fuzz::check((prefixLength > 0) == (prefix != nullptr), "a prefix buffer is handed out exactly on success");
    fuzz::check(static_cast<std::size_t>(prefixLength) <= cut, "a prefix is no longer than asked");
    if (wholeLength > 0) {
        // When the full stream inflates, the prefix must be exactly min(cut, wholeLength) bytes:
        // with cut 7 and a 3-byte result, it holds 3.
        fuzz::check(prefixLength == static_cast<int>(std::min<std::size_t>(cut, static_cast<size_t>(wholeLength))),
            "the prefix of a stream that inflates is as long as asked, or all of it");
        fuzz::check(std::memcmp(prefix, whole, static_cast<size_t>(prefixLength)) == 0,
            "the prefix is the start of the whole result");
    }
    std::free(prefix);
    std::free(whole);

    unsigned char* enz = nullptr;
    const int enzLength = ZipUtils::inflateENZBuffer(data, length, &enz);
    fuzz::check((enzLength > 0) == (enz != nullptr), "an ENZ buffer is handed out exactly on success");
    // Unlike the other routines, this one reports failure as -1, never 0.
    fuzz::check(enzLength == -1 || enzLength > 0, "ENZ inflation gives a length or -1");
    if (enzLength > 0) {
        fuzz::check(ZipUtils::isENZBuffer(data, length), "only an ENZ buffer inflates as one");
        // Bytes 12 to 15 of the input, read big-endian, are the length the container declares.
        // They are read only after the buffer was accepted as ENZ.
        const uint32_t declared = (uint32_t(data[12]) << 24) | (uint32_t(data[13]) << 16) | (uint32_t(data[14]) << 8)
            | uint32_t(data[15]);
        fuzz::check(static_cast<uint32_t>(enzLength) == declared, "ENZ data inflates to its declared length");
    }
    std::free(enz);
    return 0;
}
