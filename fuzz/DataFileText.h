#pragma once

#include "engine/foundation/Data.h"
#include "game/app/data/dzScrambledDataFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The bytes read as a scrambled data file: the text the game's parsers get
// from it (empty when the reader gives nothing).
inline std::string unscrambledText(const uint8_t* data, std::size_t size)
{
    engine::Data scrambled;
    scrambled.copy(data, static_cast<int32_t>(size));
    engine::Data plain;
    xorScramble(scrambled, plain, dataFileKey());
    return plain.isNull() ? std::string()
                          : std::string(reinterpret_cast<const char*>(plain.getBytes()), plain.getSize());
}

} // namespace fuzz
