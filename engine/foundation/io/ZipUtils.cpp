/*
 * Turns compressed byte buffers into plain buffers allocated with malloc. ENZ containers have
 * their header checked field by field, then are inflated by a single zlib uncompress call into a
 * buffer of exactly the declared size. Raw zlib and gzip streams go through inflateUpTo, which
 * grows its output buffer by doubling. inflateMemory, inflateMemoryWithHint and inflatePrefix are
 * thin entries into inflateUpTo; they differ only in first buffer size, ceiling, and whether
 * reaching the ceiling counts as success. Each failure path frees what it allocated and leaves the
 * output pointer null, which every routine sets right after checking that pointer.
 */
#include "engine/foundation/io/ZipUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "engine/foundation/Log.h"

namespace engine {

const char* engineVersion()
{
    return "engine 3.2";
}

namespace {

// ENZ header length. isENZBuffer demands at least this many bytes so the fields read at offsets 4
// to 15 lie inside the buffer, and the zlib stream starts right after it.
constexpr std::size_t kENZHeaderSize = 16;

std::uint32_t readBigEndian32(const unsigned char* p)
{
    // Most significant byte first: bytes 00 01 00 00 give 65536.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

std::uint16_t readBigEndian16(const unsigned char* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

} // namespace

bool ZipUtils::isGZipBuffer(const unsigned char* buffer, std::ptrdiff_t length)
{
    // Null and length are tested before the two bytes are read, so an empty or one-byte buffer is
    // simply not gzip. inflateUpTo also calls this on the unread remainder of its input.
    return buffer != nullptr && length > 1 && buffer[0] == 0x1F && buffer[1] == 0x8B;
}

bool ZipUtils::isENZBuffer(const unsigned char* buffer, std::ptrdiff_t length)
{
    if (buffer == nullptr || length < static_cast<std::ptrdiff_t>(kENZHeaderSize)) {
        return false;
    }
    return std::memcmp(buffer, "ENZ!", 4) == 0 || std::memcmp(buffer, "ENZp", 4) == 0;
}

int ZipUtils::inflateENZBuffer(const unsigned char* buffer, std::ptrdiff_t length, unsigned char** out)
{
    // With no output pointer there is nothing to clear; every later failure finds *out already
    // null.
    if (out == nullptr) {
        return -1;
    }
    *out = nullptr;
    if (!isENZBuffer(buffer, length)) {
        logMessage("ZipUtils: not an ENZ buffer (%td bytes)", length);
        return -1;
    }
    // Header fields as read here, all big-endian: bytes 0-3 magic, 4-5 compression type, 6-7
    // version, 12-15 uncompressed length. Bytes 8-11 are not read.
    const std::uint16_t compressionType = readBigEndian16(buffer + 4);
    const std::uint16_t version = readBigEndian16(buffer + 6);
    // buffer[3] tells the two accepted magics apart, since isENZBuffer let through only "ENZ!" and
    // "ENZp".
    if (buffer[3] == 'p') {
        if (compressionType != 0 || version != 0) {
            logMessage("ZipUtils: unsupported ENZp header (type %u, version %u)", unsigned(compressionType), unsigned(version));
            return -1;
        }
        // Scrambled containers need a key, and no key is ever set.
        logMessage("ZipUtils: ENZp data is scrambled and no key is set");
        return -1;
    }
    // Plain ENZ accepts compression type 0 with versions 0, 1 and 2 only.
    if (compressionType != 0 || version > 2) {
        logMessage("ZipUtils: unsupported ENZ header (type %u, version %u)", unsigned(compressionType), unsigned(version));
        return -1;
    }
    const std::uint32_t declared = readBigEndian32(buffer + 12);
    // The declared length sizes the single allocation, so it is bounded before malloc. The 256 MiB
    // ceiling also keeps the returned count within int.
    if (declared == 0 || declared > kMaxInflatedLength) {
        logMessage("ZipUtils: ENZ declares %u bytes, accepted are 1 to %zu", unsigned(declared), kMaxInflatedLength);
        return -1;
    }
    auto* result = static_cast<unsigned char*>(std::malloc(declared));
    if (result == nullptr) {
        logMessage("ZipUtils: cannot allocate %u bytes for ENZ data", declared);
        return -1;
    }
    uLongf destLength = declared;
    // uncompress takes the whole stream at once into a buffer of exactly the declared size. Data
    // that would inflate past it makes uncompress return an error instead of Z_OK, so only an
    // exact match passes the test below.
    const int status = uncompress(result, &destLength, buffer + kENZHeaderSize,
                                  static_cast<uLong>(length - static_cast<std::ptrdiff_t>(kENZHeaderSize)));
    // A stream shorter than declared would hand out uninitialised bytes.
    if (status != Z_OK || destLength != declared) {
        logMessage("ZipUtils: ENZ inflation failed (zlib %d, %lu of %u bytes)", status,
                   static_cast<unsigned long>(destLength), declared);
        std::free(result);
        return -1;
    }
    *out = result;
    return static_cast<int>(declared);
}

int ZipUtils::inflateMemory(const unsigned char* in, std::ptrdiff_t inLength, unsigned char** out)
{
    return inflateMemoryWithHint(in, inLength, out, static_cast<std::ptrdiff_t>(kDefaultInflateHint));
}

namespace {

// Inflates into a buffer that starts at outLengthHint bytes and doubles up to
// `limit`. Output beyond the limit fails the inflation, unless `prefixOnly`,
// which ends it there with the first `limit` bytes.
int inflateUpTo(const unsigned char* in, std::ptrdiff_t inLength, unsigned char** out,
                std::ptrdiff_t outLengthHint, std::size_t limit, bool prefixOnly)
{
    if (out == nullptr) {
        return 0;
    }
    *out = nullptr;
    // avail_in is a 32-bit uInt, so input longer than UINT32_MAX bytes is refused rather than cut
    // short by the cast below.
    if (in == nullptr || inLength <= 0 || static_cast<std::uint64_t>(inLength) > UINT32_MAX) {
        logMessage("ZipUtils: cannot inflate %td input bytes", inLength);
        return 0;
    }
    // The first buffer must fit under the ceiling. inflatePrefix with maxLength 0 arrives here
    // with a hint of 0 and is refused.
    if (outLengthHint <= 0 || static_cast<std::size_t>(outLengthHint) > limit) {
        logMessage("ZipUtils: first buffer of %td bytes refused (1 to %zu)", outLengthHint, limit);
        return 0;
    }
    // capacity never exceeds limit, and limit is at most kMaxInflatedLength, so every avail_out
    // assignment fits in uInt.
    std::size_t capacity = static_cast<std::size_t>(outLengthHint);
    auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    if (buffer == nullptr) {
        logMessage("ZipUtils: cannot allocate %zu bytes", capacity);
        return 0;
    }

    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inLength);
    stream.next_out = buffer;
    stream.avail_out = static_cast<uInt>(capacity);
    // 15 + 32: a zlib or gzip header is detected automatically.
    int status = inflateInit2(&stream, 15 + 32);
    if (status != Z_OK) {
        logMessage("ZipUtils: inflateInit2 failed (zlib %d)", status);
        std::free(buffer);
        return 0;
    }

    // Whether the input is gzip is decided once, from its first two bytes; only gzip input is
    // searched for further members.
    const bool gzip = ZipUtils::isGZipBuffer(in, inLength);
    bool ok = false;
    for (;;) {
        status = inflate(&stream, Z_NO_FLUSH);
        // A gzip file may hold several members one after the other (what
        // `cat a.gz b.gz` makes): its data is all of theirs.
        if (status == Z_STREAM_END && gzip && ZipUtils::isGZipBuffer(stream.next_in, stream.avail_in)) {
            // inflateReset keeps next_out and the window bits, so the next member's header is
            // detected again and its output is appended to what is already there.
            status = inflateReset(&stream);
            if (status != Z_OK) {
                logMessage("ZipUtils: inflateReset failed (zlib %d)", status);
                break;
            }
            continue;
        }
        // Bytes left after the last stream, including any that do not start with the gzip magic,
        // are ignored.
        if (status == Z_STREAM_END) {
            ok = true;
            break;
        }
        // Z_OK and Z_BUF_ERROR are not errors here; they fall through to the buffer checks below,
        // which tell a truncated input from a full buffer.
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) {
            logMessage("ZipUtils: inflation failed (zlib %d)", status);
            break;
        }
        // Room left but no end: the input ran out before the stream ended.
        if (stream.avail_out != 0) {
            logMessage("ZipUtils: compressed stream is truncated (%td bytes inflated)", stream.next_out - buffer);
            break;
        }
        // A full buffer at the ceiling is the wanted result for inflatePrefix: maxLength 1000
        // returns the first 1000 bytes of a longer stream. For the other routines it means too
        // much data.
        if (capacity >= limit) {
            ok = prefixOnly;
            if (!ok) {
                logMessage("ZipUtils: inflated data exceeds %zu bytes", limit);
            }
            break;
        }
        // min clips the last step to the limit: with a limit of 600 KB, the buffer grows from 256
        // KB to 512 KB, then to 600 KB. From the default hint, ten doublings reach 256 MiB.
        const std::size_t grown = std::min(capacity * 2, limit);
        auto* bigger = static_cast<unsigned char*>(std::realloc(buffer, grown));
        // A failed realloc leaves the old block valid; it is freed after the loop.
        if (bigger == nullptr) {
            logMessage("ZipUtils: cannot grow the inflation buffer to %zu bytes", grown);
            break;
        }
        buffer = bigger;
        // realloc may move the block, so next_out is rebuilt from the new base. The first capacity
        // bytes are all filled, because growth happens only once avail_out has reached 0.
        stream.next_out = buffer + capacity;
        stream.avail_out = static_cast<uInt>(grown - capacity);
        capacity = grown;
    }
    // Not total_out: it restarts with every gzip member.
    const auto written = static_cast<std::size_t>(stream.next_out - buffer);
    inflateEnd(&stream);
    // An empty result is reported as a failure, so no buffer may stay behind.
    if (!ok || written == 0) {
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    return static_cast<int>(written);
}

} // namespace

int ZipUtils::inflateMemoryWithHint(const unsigned char* in, std::ptrdiff_t inLength, unsigned char** out,
                                    std::ptrdiff_t outLengthHint)
{
    // Output beyond kMaxInflatedLength fails here instead of being cut off.
    return inflateUpTo(in, inLength, out, outLengthHint, kMaxInflatedLength, false);
}

int ZipUtils::inflatePrefix(const unsigned char* in, std::ptrdiff_t inLength, unsigned char** out, std::size_t maxLength)
{
    // Example: maxLength 1 MiB gives a limit of 1 MiB and a first buffer of 256 KB. maxLength 1000
    // gives a single 1000-byte buffer that never grows.
    const std::size_t limit = std::min(maxLength, kMaxInflatedLength);
    const auto hint = static_cast<std::ptrdiff_t>(std::min(limit, kDefaultInflateHint));
    return inflateUpTo(in, inLength, out, hint, limit, true);
}

} // namespace engine
