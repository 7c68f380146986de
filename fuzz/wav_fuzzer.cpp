// Feeds arbitrary bytes to the WAV reader as a sound file and checks what the
// mixer relies on: one or two channels, a positive rate and whole frames.

#include "fuzz/FuzzSupport.h"
#include "platform/fmod/SoundData.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeScratchFile("sound.wav", data, size);
    FMOD::Studio::SoundData sound;
    std::string error;
    if (!FMOD::Studio::decodeWav(path, &sound, &error)) {
        fuzz::check(!error.empty() && sound.samples.empty(), "a refused file says why and leaves no samples");
        return 0;
    }
    fuzz::check(sound.channels == 1 || sound.channels == 2, "one or two channels");
    fuzz::check(sound.sampleRate > 0, "a positive sample rate");
    fuzz::check(!sound.samples.empty() && sound.samples.size() % static_cast<size_t>(sound.channels) == 0,
        "whole frames of samples");
    return 0;
}
