#pragma once

namespace engine {

namespace utils {

// Parses a decimal number; null gives 0.0. Text past 255 characters is ignored and
// at most seven digits after the decimal point count (an exponent that follows
// them is kept: "1.23456789e-05" reads as 1.2345678e-05).
double atof(const char* text);

} // namespace utils

// The smallest power of two >= x; 0 gives 0, and so does x above 2^31.
unsigned int nextPOT(unsigned int x);

} // namespace engine
