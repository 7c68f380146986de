#pragma once

#include <cstdint>
#include <vector>

namespace FMOD::Studio {

struct SoundData;

// The sound device, through OpenAL. When no device opens every call does
// nothing and returns 0 for objects, so callers keep the same timing silently.
// Buffers and sources are OpenAL names; 0 is "none". Not thread-safe: the
// system calls it with its lock held.
class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device with up to maxSources voices; false when there
    // is no device (the output stays silent). The sound libraries print
    // nothing about a missing device; the caller reports it.
    bool open(int maxSources);
    bool isOpen() const { return _context != nullptr; }

    // Uploads decoded PCM; 0 when silent.
    uint32_t createBuffer(const SoundData& sound);
    void deleteBuffer(uint32_t buffer);

    // A free voice, or 0 when silent or all maxSources are in use.
    uint32_t acquireSource();
    // Stops the voice and makes it free again.
    void releaseSource(uint32_t source);

    // Plays `buffer` on `source` from offsetMs (wrapped into the buffer's length).
    void play(uint32_t source, uint32_t buffer, bool looping, double offsetMs, float gain);
    void pause(uint32_t source);
    void resume(uint32_t source);
    void setGain(uint32_t source, float gain);
    void setOffset(uint32_t source, double offsetMs);

private:
    void close();

    void* _device = nullptr; // ALCdevice
    void* _context = nullptr; // ALCcontext
    int _maxSources = 0;
    std::vector<uint32_t> _freeSources;
    int _sourcesMade = 0;
};

} // namespace FMOD::Studio
