/*
 * Exercises ZipUtils decompression of zlib and gzip streams, multi-member gzip, prefix-limited
 * inflation, failure handling, the inflated-size cap and the 16-byte ENZ container header. Inputs
 * are built at run time with zlib's own deflate from a fixed pseudo-random pattern. Outputs land
 * in an Inflated holder that frees them. Failures return 0, or -1 for ENZ, and the cases that
 * check it expect a null output pointer.
 */
#include "engine/foundation/io/ZipUtils.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

using engine::ZipUtils;

namespace {

using Bytes = std::vector<unsigned char>;

// windowBits 15 gives a zlib stream, 31 a gzip one.
Bytes deflateBytes(const Bytes& plain, int windowBits)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound covers the worst case for these settings and the 32 extra bytes are slack, so
    // one Z_FINISH call can finish the whole stream, which the next check requires.
    Bytes out(deflateBound(&stream, plain.size()) + 32);
    stream.next_in = const_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case; trimming to total_out keeps only the real stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Not very compressible, so the stream is long enough to cut.
Bytes pattern(std::size_t size)
{
    Bytes bytes(size);
    unsigned int state = 12345;
    for (auto& b : bytes) {
        // The seed is fixed, so equal sizes always give equal bytes; bits 16 and up, taken mod 7,
        // give only the letters 'a' to 'g'.
        state = state * 1103515245u + 12345u;
        b = static_cast<unsigned char>((state >> 16) % 7 + 'a');
    }
    return bytes;
}

// Builds an ENZ container from 4 signature bytes, a big-endian 16-bit type and version, 4 zero
// bytes, a big-endian 32-bit declared length, then the stream; a length of 1000 is written as 00
// 00 03 E8. The header is 16 bytes, the least isENZBuffer accepts.
Bytes enz(const char* signature, unsigned type, unsigned version, unsigned length, const Bytes& stream)
{
    Bytes out(signature, signature + 4);
    out.push_back(static_cast<unsigned char>(type >> 8));
    out.push_back(static_cast<unsigned char>(type));
    out.push_back(static_cast<unsigned char>(version >> 8));
    out.push_back(static_cast<unsigned char>(version));
    out.insert(out.end(), 4, 0);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(length >> shift));
    }
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// Owns a buffer returned through an out-pointer and releases it with std::free; vector() copies
// length bytes, or gives an empty vector when the pointer is null.
struct Inflated {
    int length = 0;
    unsigned char* bytes = nullptr;
    ~Inflated() { std::free(bytes); }
    Bytes vector() const { return bytes ? Bytes(bytes, bytes + length) : Bytes(); }
};

} // namespace

TEST(ZipUtils, EngineVersion)
{
    EXPECT_STREQ(engine::engineVersion(), "engine 3.2");
}

TEST(ZipUtils, SignatureTests)
{
    const unsigned char gzip[] = {0x1F, 0x8B};
    // Two bytes are needed: one matching byte alone is refused, and a wrong second byte fails.
    EXPECT_TRUE(ZipUtils::isGZipBuffer(gzip, 2));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(gzip, 1));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(reinterpret_cast<const unsigned char*>("\x1F\x8C"), 2));

    const Bytes header = enz("ENZ!", 0, 0, 0, {});
    // Sixteen bytes are needed to count as ENZ; "ENZ!" and "ENZp" both qualify, while other
    // signatures and a null pointer do not.
    EXPECT_TRUE(ZipUtils::isENZBuffer(header.data(), 16));
    EXPECT_FALSE(ZipUtils::isENZBuffer(header.data(), 15));
    EXPECT_TRUE(ZipUtils::isENZBuffer(enz("ENZp", 0, 0, 0, {}).data(), 16));
    EXPECT_FALSE(ZipUtils::isENZBuffer(enz("ENZ?", 0, 0, 0, {}).data(), 16));
    EXPECT_FALSE(ZipUtils::isENZBuffer(nullptr, 16));
}

TEST(ZipUtils, InflatesZlibAndGzipBeyondTheFirstBuffer)
{
    // 700 KiB of output forces inflateMemory past its first output buffer in both formats.
    const Bytes plain = pattern(700 * 1024);
    for (int windowBits : {15, 31}) {
        const Bytes packed = deflateBytes(plain, windowBits);
        Inflated result;
        result.length = ZipUtils::inflateMemory(packed.data(), static_cast<std::ptrdiff_t>(packed.size()), &result.bytes);
        EXPECT_EQ(result.length, static_cast<int>(plain.size())) << windowBits;
        EXPECT_EQ(result.vector(), plain) << windowBits;
    }
    // A one-byte first buffer doubles its way up.
    const Bytes packed = deflateBytes(plain, 15);
    Inflated small;
    // Starting from one byte, twenty doublings are needed to pass 700 KiB (2^19 is 524288, 2^20 is
    // 1048576).
    small.length = ZipUtils::inflateMemoryWithHint(packed.data(), static_cast<std::ptrdiff_t>(packed.size()), &small.bytes, 1);
    EXPECT_EQ(small.vector(), plain);
}

TEST(ZipUtils, GzipOfSeveralMembersInflatesToAllOfThem)
{
    // printf 'first member\n' | gzip -9n; printf 'second member\n' | gzip -9n; one after the other.
    const Bytes members = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x4b, 0xcb, 0x2c, 0x2a,
        0x2e, 0x51, 0xc8, 0x4d, 0xcd, 0x4d, 0x4a, 0x2d, 0xe2, 0x02, 0x00, 0xa7, 0xf4, 0x85, 0x0a, 0x0d, 0x00, 0x00,
        0x00, 0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x2b, 0x4e, 0x4d, 0xce, 0xcf, 0x4b, 0x51,
        0xc8, 0x4d, 0xcd, 0x4d, 0x4a, 0x2d, 0xe2, 0x02, 0x00, 0x36, 0x18, 0x4b, 0x0e, 0x0e, 0x00, 0x00, 0x00};
    const std::string expected = "first member\nsecond member\n";
    // A one-byte hint must grow across both members; a 1024-byte hint holds all 27 output bytes at
    // once.
    for (std::ptrdiff_t hint : {std::ptrdiff_t(1), std::ptrdiff_t(1024)}) {
        Inflated result;
        result.length = ZipUtils::inflateMemoryWithHint(members.data(), std::ptrdiff_t(members.size()), &result.bytes, hint);
        EXPECT_EQ(result.vector(), Bytes(expected.begin(), expected.end())) << hint;
    }

    // Three members made here, each beyond the first buffer; a cut last member fails.
    const Bytes plain = pattern(300 * 1024);
    Bytes packed;
    for (std::size_t start = 0; start < plain.size(); start += 100 * 1024) {
        // Each 100 KiB slice becomes its own gzip member (windowBits 31), and the members are
        // joined end to end.
        const Bytes member = deflateBytes(Bytes(plain.begin() + std::ptrdiff_t(start), plain.begin() + std::ptrdiff_t(start + 100 * 1024)), 31);
        packed.insert(packed.end(), member.begin(), member.end());
    }
    Inflated all;
    all.length = ZipUtils::inflateMemory(packed.data(), std::ptrdiff_t(packed.size()), &all.bytes);
    EXPECT_EQ(all.vector(), plain);
    Inflated cut;
    // Removing the last 10 bytes cuts into the third member, since a gzip trailer is 8 bytes; the
    // whole call fails even though the first two members were complete.
    EXPECT_EQ(ZipUtils::inflateMemory(packed.data(), std::ptrdiff_t(packed.size() - 10), &cut.bytes), 0);
    EXPECT_EQ(cut.bytes, nullptr);
}

TEST(ZipUtils, PrefixStopsInflatingAtItsLength)
{
    const Bytes plain = pattern(600 * 1024);
    for (int windowBits : {15, 31}) {
        Bytes packed = deflateBytes(plain, windowBits);
        Inflated head;
        // A limit of 300 KiB plus 5 ends mid-stream on an odd byte, and the result must be exactly
        // that head of the plain text.
        head.length = ZipUtils::inflatePrefix(packed.data(), std::ptrdiff_t(packed.size()), &head.bytes, 300 * 1024 + 5);
        EXPECT_EQ(head.vector(), Bytes(plain.begin(), plain.begin() + 300 * 1024 + 5)) << windowBits;

        Inflated all;
        // A limit beyond the plain size gives the whole output.
        all.length = ZipUtils::inflatePrefix(packed.data(), std::ptrdiff_t(packed.size()), &all.bytes, 1u << 30);
        EXPECT_EQ(all.vector(), plain) << windowBits;

        // Damage far past the prefix is never reached; damage inside it fails.
        packed[packed.size() - 20] ^= 0xFF;
        Inflated stillFine;
        // The byte flipped 20 from the end lies in data that a 64-byte prefix never needs.
        stillFine.length = ZipUtils::inflatePrefix(packed.data(), std::ptrdiff_t(packed.size()), &stillFine.bytes, 64);
        EXPECT_EQ(stillFine.length, 64) << windowBits;
        Inflated cut;
        // Half the stream cannot supply the large limit, so the call fails with 0 and a null
        // buffer.
        EXPECT_EQ(ZipUtils::inflatePrefix(packed.data(), std::ptrdiff_t(packed.size() / 2), &cut.bytes, 1u << 30), 0);
        EXPECT_EQ(cut.bytes, nullptr);
    }
    Inflated none;
    const Bytes packed = deflateBytes(plain, 15);
    // A zero limit yields 0.
    EXPECT_EQ(ZipUtils::inflatePrefix(packed.data(), std::ptrdiff_t(packed.size()), &none.bytes, 0), 0);
}

TEST(ZipUtils, InflationFailuresLeaveNoBuffer)
{
    const Bytes plain = pattern(4096);
    const Bytes packed = deflateBytes(plain, 15);
    const Bytes truncated(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    Bytes corrupt = packed;
    // Zeroing the first byte breaks the zlib header.
    corrupt[0] = 0x00;
    const Bytes garbage = {1, 2, 3, 4, 5, 6, 7, 8};

    struct Case {
        const char* name;
        const Bytes* input;
        std::ptrdiff_t hint;
    };
    const Bytes empty;
    const Case cases[] = {
        {"truncated, large buffer", &truncated, 1 << 20},
        {"truncated, small buffer", &truncated, 16},
        {"corrupt header", &corrupt, 1024},
        {"garbage", &garbage, 1024},
        {"empty input", &empty, 1024},
        {"zero hint", &packed, 0},
        {"hint above cap", &packed, static_cast<std::ptrdiff_t>(ZipUtils::kMaxInflatedLength) + 1},
    };
    for (const Case& c : cases) {
        // Preset to a non-null value so a failure must actively write nullptr rather than leave
        // the pointer as it was.
        unsigned char* out = reinterpret_cast<unsigned char*>(0x1);
        EXPECT_EQ(ZipUtils::inflateMemoryWithHint(c.input->data(), static_cast<std::ptrdiff_t>(c.input->size()), &out, c.hint), 0) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
    }
}

// A small stream that claims more than the cap is stopped at the cap.
TEST(ZipUtils, InflationStopsAtTheSizeCap)
{
    z_stream stream{};
    ASSERT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
    const Bytes zeros(1 << 20, 0);
    Bytes packed(1 << 20);
    // One more 1 MiB chunk than the cap holds, so the zeros exceed it; a cap of N MiB gives N+1
    // chunks.
    const std::size_t chunks = ZipUtils::kMaxInflatedLength / zeros.size() + 1;
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    for (std::size_t i = 0; i < chunks; ++i) {
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(zeros.size());
        ASSERT_EQ(deflate(&stream, i + 1 == chunks ? Z_FINISH : Z_NO_FLUSH), i + 1 == chunks ? Z_STREAM_END : Z_OK);
        // Zeros compress so far that the 1 MiB output buffer never fills; with space always left,
        // one buffer holds the whole stream.
        ASSERT_GT(stream.avail_out, 0u);
    }
    packed.resize(stream.total_out);
    deflateEnd(&stream);

    unsigned char* out = nullptr;
    // The stream is valid but inflates past the cap, so it must be refused as a failure.
    EXPECT_EQ(ZipUtils::inflateMemory(packed.data(), static_cast<std::ptrdiff_t>(packed.size()), &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(ZipUtils, EnzHeaders)
{
    const Bytes plain = pattern(1000);
    const Bytes stream = deflateBytes(plain, 15);
    // The declared length in each good header equals the plain size, 1000.
    const unsigned length = static_cast<unsigned>(plain.size());

    struct Case {
        const char* name;
        Bytes container;
        int expected;
    };
    // Versions 0 and 2 are accepted and 3 is refused, and only type 0 works. "ENZp" fails here in
    // both forms. The declared length must match the output exactly. A zero or oversized length,
    // an empty stream or a wrong signature all give -1.
    const Case cases[] = {
        {"version 0", enz("ENZ!", 0, 0, length, stream), static_cast<int>(length)},
        {"version 2", enz("ENZ!", 0, 2, length, stream), static_cast<int>(length)},
        {"version 3", enz("ENZ!", 0, 3, length, stream), -1},
        {"compression type 1", enz("ENZ!", 1, 0, length, stream), -1},
        {"scrambled without key", enz("ENZp", 0, 0, length, stream), -1},
        {"scrambled with version", enz("ENZp", 0, 1, length, stream), -1},
        {"declared too short", enz("ENZ!", 0, 0, length - 1, stream), -1},
        {"declared too long", enz("ENZ!", 0, 0, length + 1, stream), -1},
        {"declared zero", enz("ENZ!", 0, 0, 0, stream), -1},
        {"declared beyond cap", enz("ENZ!", 0, 0, 0xFFFFFFFFu, stream), -1},
        {"no stream", enz("ENZ!", 0, 0, length, {}), -1},
        {"not enz", enz("ABCD", 0, 0, length, stream), -1},
    };
    for (const Case& c : cases) {
        Inflated result;
        result.length = ZipUtils::inflateENZBuffer(c.container.data(), static_cast<std::ptrdiff_t>(c.container.size()), &result.bytes);
        EXPECT_EQ(result.length, c.expected) << c.name;
        // Failures here return -1 instead of 0 and must still leave no buffer.
        if (c.expected > 0) {
            EXPECT_EQ(result.vector(), plain) << c.name;
        } else {
            EXPECT_EQ(result.bytes, nullptr) << c.name;
        }
    }
}
