#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FMOD::Studio {

// Decoded PCM of one WAV file: interleaved signed 16-bit samples.
struct SoundData {
    int channels = 0; // 1 or 2
    int sampleRate = 0; // frames per second
    std::vector<int16_t> samples; // frames x channels values

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    double durationMs() const { return sampleRate > 0 ? frames() * 1000.0 / sampleRate : 0.0; }
};

// Real sound files are at most a few hundred KiB.
constexpr std::size_t kMaxSoundFileBytes = std::size_t(16) << 20;
// The decoded samples of one sound: room for any PCM file within
// kMaxSoundFileBytes (8-bit samples double in size), not for a compressed one
// that expands far past it.
constexpr std::size_t kMaxSoundDecodedBytes = 2 * kMaxSoundFileBytes;

// The decoded samples of every bank's sounds together (see System). The
// game's own sounds take about 5 MiB; this leaves ample room for more while
// many sounds near kMaxSoundDecodedBytes each can neither fill memory nor keep
// the loading going for minutes.
constexpr std::size_t kMaxAllSoundsDecodedBytes = std::size_t(256) << 20;

// Reads a WAV file (any sample format libsndfile reads inside a RIFF/WAVE
// container) with one or two channels. Only a regular file is read (a FIFO or
// a device, also behind a link, is refused and never waited on), one larger
// than kMaxSoundFileBytes is refused after reading that much, and one whose
// header gives more frames than fit in kMaxSoundDecodedBytes, or in
// `roomBytes` (what is left of the budget of all sounds), is refused before
// any is decoded. On failure returns false and sets *error to a sentence
// naming the file; *sound is then left empty.
bool decodeWav(const std::string& path, SoundData* sound, std::string* error,
    std::size_t roomBytes = kMaxSoundDecodedBytes);

} // namespace FMOD::Studio
