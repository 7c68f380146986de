#pragma once

namespace engine {

// The PNG the director's statistics labels draw their numbers with: 999 x 54
// pixels, RGBA, 8 bits per channel; white glyphs of the characters from '.'
// (code 46) on, in cells 12 pixels wide and 32 high. The bytes are constant
// and live for the whole process. The build renders them from DejaVu Sans
// Mono Bold (tools/stats_digits) into StatsDigitsImageData.cpp.
const unsigned char* statsDigitsImageData();
// The PNG's length in bytes (29,330).
int statsDigitsImageLength();

} // namespace engine
