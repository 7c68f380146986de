/*
 * Wraps one OpenAL device and context for the sound system: open makes the context current,
 * buffers are uploaded from 16-bit PCM, and voices come from a pool capped at maxSources that
 * release refills instead of deleting. Every call first checks for a context, so after a failed
 * open each does nothing and returns 0. Timeline offsets in milliseconds become seconds within a
 * buffer through bufferSeconds.
 */
#include "platform/fmod/AudioOutput.h"

#include "platform/fmod/SoundData.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

namespace FMOD::Studio {

namespace {

// Seconds into the buffer for a timeline offset, wrapped into its length.
float bufferSeconds(uint32_t buffer, double offsetMs)
{
    ALint size = 0, channels = 0, bits = 0, frequency = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_BITS, &bits);
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    const int frameBytes = channels * bits / 8;
    // A buffer whose fields OpenAL does not report plays from its start instead of dividing by
    // zero.
    if (frameBytes <= 0 || frequency <= 0 || size <= 0) {
        return 0.0f;
    }
    // Example: an 88200-byte stereo 16-bit buffer at 44100 Hz has 4-byte frames, 22050 frames, 0.5
    // s; an offset of 1250 ms wraps to 0.25 s, and a negative offset is treated as 0.
    const double length = static_cast<double>(size / frameBytes) / frequency;
    return static_cast<float>(std::fmod(std::max(0.0, offsetMs / 1000.0), length));
}

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...)
{
}

// Without a sound card OpenAL and the ALSA library it loads report the
// failed open in nine lines on standard error; the caller says it in one.
// Both are told to keep quiet before OpenAL first runs: OpenAL by its log
// level (unless the user set one), ALSA by an error handler installed in the
// copy of the library that OpenAL loads later, which is kept loaded for it.
void quietenSoundLibraries()
{
    // call_once runs the setup a single time per process, however often or from however many
    // threads open is called; setenv's last argument 0 keeps a level the user already set.
    static std::once_flag once;
    std::call_once(once, [] {
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
        // Without the ALSA library only the handler is skipped; the OpenAL log level is already
        // set.
        if (alsa == nullptr) {
            return;
        }
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            setHandler(&ignoreAlsaError);
        }
    });
}

} // namespace

AudioOutput::~AudioOutput()
{
    close();
}

bool AudioOutput::open(int maxSources)
{
    // Closing first means a second open releases the earlier device and its voice pool.
    close();
    quietenSoundLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // On failure the context and device are torn down, so no half-open state is kept and isOpen
    // stays false.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return false;
    }
    _device = device;
    _context = context;
    _maxSources = maxSources;
    return true;
}

void AudioOutput::close()
{
    if (!_context) {
        return;
    }
    // Only voices in the free list are deleted here; the made count restarts so a reopened device
    // gets its full maxSources.
    for (ALuint source : _freeSources) {
        alDeleteSources(1, &source);
    }
    _freeSources.clear();
    _sourcesMade = 0;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
    _context = nullptr;
    _device = nullptr;
}

uint32_t AudioOutput::createBuffer(const SoundData& sound)
{
    if (!_context || sound.samples.empty()) {
        return 0;
    }
    // Clears any earlier error so the check after the upload sees only this one. Any channel count
    // but 2 is uploaded as mono 16-bit.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, sound.samples.data(),
        static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void AudioOutput::deleteBuffer(uint32_t buffer)
{
    if (_context && buffer) {
        alDeleteBuffers(1, &buffer);
    }
}

uint32_t AudioOutput::acquireSource()
{
    if (!_context) {
        return 0;
    }
    if (!_freeSources.empty()) {
        const ALuint source = _freeSources.back();
        _freeSources.pop_back();
        return source;
    }
    // The cap counts voices ever made, not those in use; freed ones are reused first. With
    // maxSources 2, two acquired and one released, the next call reuses it and a later one with
    // none free returns 0.
    if (_sourcesMade >= _maxSources) {
        return 0;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    ++_sourcesMade;
    return source;
}

void AudioOutput::releaseSource(uint32_t source)
{
    if (!_context || !source) {
        return;
    }
    alSourceStop(source);
    // Detaching the buffer leaves the free voice holding none of the caller's buffers.
    alSourcei(source, AL_BUFFER, 0);
    _freeSources.push_back(source);
}

void AudioOutput::play(uint32_t source, uint32_t buffer, bool looping, double offsetMs, float gain)
{
    if (!_context || !source || !buffer) {
        return;
    }
    // Stopped first, since OpenAL accepts a new buffer only on a stopped or initial source;
    // playback then starts from the wrapped offset.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_SEC_OFFSET, bufferSeconds(buffer, offsetMs));
    alSourcePlay(source);
}

void AudioOutput::pause(uint32_t source)
{
    if (_context && source) {
        alSourcePause(source);
    }
}

void AudioOutput::resume(uint32_t source)
{
    if (!_context || !source) {
        return;
    }
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Only a paused voice restarts; a stopped or finished one stays silent.
    if (state == AL_PAUSED) {
        alSourcePlay(source);
    }
}

void AudioOutput::setGain(uint32_t source, float gain)
{
    if (_context && source) {
        alSourcef(source, AL_GAIN, gain);
    }
}

void AudioOutput::setOffset(uint32_t source, double offsetMs)
{
    if (!_context || !source) {
        return;
    }
    ALint buffer = 0;
    // The offset is wrapped in the voice's current buffer; a voice with no buffer is left as it
    // is.
    alGetSourcei(source, AL_BUFFER, &buffer);
    if (buffer) {
        alSourcef(source, AL_SEC_OFFSET, bufferSeconds(static_cast<uint32_t>(buffer), offsetMs));
    }
}

} // namespace FMOD::Studio
