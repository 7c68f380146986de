/*
 * Decodes a WAV file into interleaved 16-bit samples. The file is first read whole into memory
 * under a size cap, then handed to libsndfile through a virtual I/O table whose callbacks read
 * from that string. Before any sample is decoded, the header's container, channel count, frame
 * count and decoded size are checked against the per-sound cap and the caller's remaining budget.
 * Each failure goes through fail, which empties the output and prefixes the path.
 */
#include "platform/fmod/SoundData.h"

#include "platform/RegularFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace FMOD::Studio {

namespace {

// Returns false so that callers can return fail(...) directly; resetting *sound means a failed
// decode never leaves partial samples behind.
bool fail(const std::string& path, const std::string& reason, SoundData* sound, std::string* error)
{
    *sound = SoundData();
    *error = "sound '" + path + "': " + reason;
    return false;
}

// The file's bytes as libsndfile's virtual file.
struct MemoryFile {
    // A reference, so the string must outlive every libsndfile call; decodeWav keeps it alive past
    // sf_close.
    const std::string& bytes;
    sf_count_t at = 0;

    sf_count_t size() const { return static_cast<sf_count_t>(bytes.size()); }
};

MemoryFile& memoryFile(void* user)
{
    return *static_cast<MemoryFile*>(user);
}

sf_count_t memoryLength(void* user)
{
    return memoryFile(user).size();
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* user)
{
    MemoryFile& file = memoryFile(user);
    // SEEK_SET and any other whence count from 0. Example: with size 100 and position 40, SEEK_CUR
    // with -50 gives -10, which fails with -1 and leaves the position unchanged.
    const sf_count_t base = whence == SEEK_CUR ? file.at : whence == SEEK_END ? file.size() : 0;
    const sf_count_t to = base + offset;
    if (to < 0 || to > file.size()) {
        return -1;
    }
    file.at = to;
    return to;
}

sf_count_t memoryRead(void* destination, sf_count_t count, void* user)
{
    MemoryFile& file = memoryFile(user);
    // The clamp makes a read near the end return fewer bytes and a read at the end return 0.
    // Example: with size 100 and position 90, a count of 32 copies 10.
    const sf_count_t got = std::clamp<sf_count_t>(count, 0, file.size() - file.at);
    std::memcpy(destination, file.bytes.data() + file.at, static_cast<std::size_t>(got));
    file.at += got;
    return got;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*)
{
    // The file is opened read-only, so writes report 0 bytes written.
    return 0;
}

sf_count_t memoryTell(void* user)
{
    return memoryFile(user).at;
}

// The bytes of one decoded frame: a 16-bit sample per channel.
uint64_t frameBytes(const SF_INFO& info)
{
    return sizeof(int16_t) * static_cast<uint64_t>(info.channels);
}

} // namespace

bool decodeWav(const std::string& path, SoundData* sound, std::string* error, std::size_t roomBytes)
{
    std::string bytes;
    std::string reason;
    // One byte more than the cap is requested, so an oversized file can be told apart from one
    // exactly at the cap.
    switch (platform::readRegularFile(path, kMaxSoundFileBytes + 1, &bytes, &reason)) {
    case platform::FileRead::Read:
        break;
    case platform::FileRead::Missing:
        return fail(path, "there is no such file", sound, error);
    case platform::FileRead::NotRegular:
        return fail(path, "not a regular file", sound, error);
    case platform::FileRead::Failed:
        return fail(path, reason, sound, error);
    }
    if (bytes.size() > kMaxSoundFileBytes) {
        return fail(path, "larger than any real sound (over " + std::to_string(kMaxSoundFileBytes) + " bytes)",
            sound, error);
    }
    SF_VIRTUAL_IO io { memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell };
    MemoryFile memory { bytes };
    SF_INFO info {};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        // With a null handle, sf_strerror reports the error of the failed open.
        return fail(path, sf_strerror(nullptr), sound, error);
    }
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX) {
        reason = "not a WAV file";
    } else if (info.channels != 1 && info.channels != 2) {
        reason = std::to_string(info.channels) + " channels (1 or 2 are supported)";
    } else if (info.samplerate <= 0 || info.frames <= 0) {
        reason = "no samples";
    } else if (static_cast<uint64_t>(info.frames) > kMaxSoundDecodedBytes / frameBytes(info)) {
        reason = std::to_string(info.frames) + " frames decode to more than any real sound (over "
            + std::to_string(kMaxSoundDecodedBytes) + " bytes)";
    } else if (static_cast<uint64_t>(info.frames) > roomBytes / frameBytes(info)) {
        reason = std::to_string(info.frames) + " frames decode to "
            + std::to_string(static_cast<uint64_t>(info.frames) * frameBytes(info)) + " bytes, more than the "
            + std::to_string(roomBytes) + " bytes left of the budget for the decoded sound of all banks";
    }
    if (!reason.empty()) {
        sf_close(file);
        return fail(path, reason, sound, error);
    }
    sound->channels = info.channels;
    sound->sampleRate = info.samplerate;
    sound->samples.resize(static_cast<size_t>(info.frames) * info.channels);
    // sf_readf_short converts any source sample format to 16-bit; a short count means the data
    // ended before the header's frame count.
    const sf_count_t read = sf_readf_short(file, sound->samples.data(), info.frames);
    sf_close(file);
    if (read != info.frames) {
        return fail(path,
            "truncated after " + std::to_string(read) + " of " + std::to_string(info.frames) + " frames",
            sound, error);
    }
    return true;
}

} // namespace FMOD::Studio
