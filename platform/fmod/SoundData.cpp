#include "platform/fmod/SoundData.h"

#include "platform/LogText.h"

#include <sndfile.h>

namespace FMOD::Studio {

namespace {

bool fail(const std::string& path, const std::string& reason, SoundData* sound, std::string* error)
{
    *sound = SoundData();
    *error = "sound '" + platform::escapedForLog(path) + "': " + reason;
    return false;
}

} // namespace

bool decodeWav(const std::string& path, SoundData* sound, std::string* error)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return fail(path, sf_strerror(nullptr), sound, error);
    }
    const int container = info.format & SF_FORMAT_TYPEMASK;
    std::string reason;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX) {
        reason = "not a WAV file";
    } else if (info.channels != 1 && info.channels != 2) {
        reason = std::to_string(info.channels) + " channels (1 or 2 are supported)";
    } else if (info.samplerate <= 0 || info.frames <= 0) {
        reason = "no samples";
    }
    if (!reason.empty()) {
        sf_close(file);
        return fail(path, reason, sound, error);
    }
    sound->channels = info.channels;
    sound->sampleRate = info.samplerate;
    sound->samples.resize(static_cast<size_t>(info.frames) * info.channels);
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
