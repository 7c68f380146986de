#pragma once

#include "platform/fmod/BankManifest.h"
#include "platform/fmod/SoundData.h"

#include <map>
#include <string>

namespace FMOD::Studio {

// A bank file as the engine thread reads it, before it is published.
struct BankContents {
    // The manifest; each event's sound file is named as its key in `sounds`.
    BankManifest manifest;
    // The decoded sounds by file name. A file named several ways (through
    // "." or "..", doubled slashes, links) is decoded once and kept under the
    // first name the manifest gives it.
    std::map<std::string, SoundData> sounds;
    // The bytes of samples in `sounds`.
    std::size_t decodedBytes = 0;
    // Why the bank cannot be loaded; empty when it can.
    std::string error;
};

// Real banks are a few KiB; a larger file is read no further.
constexpr std::size_t kMaxBankBytes = std::size_t(1) << 20;

// Reads the bank file at `path` and decodes the sounds it names, in at most
// `roomBytes` of samples together. Fails (with `error` set and nothing else
// kept) for a file that is no regular file (a FIFO, a device, also behind a
// link: never waited on), one larger than kMaxBankBytes, a manifest
// parseBankManifest refuses, a sound decodeWav refuses (among them one that
// would pass `roomBytes`: it is refused before it is decoded), and when
// memory runs out on the way.
BankContents readBankContents(const std::string& path, std::size_t roomBytes = kMaxAllSoundsDecodedBytes);

} // namespace FMOD::Studio
