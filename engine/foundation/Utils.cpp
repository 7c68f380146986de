#include "engine/foundation/Utils.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace utils {

namespace {
constexpr std::size_t kAtofBufferSize = 256;
// The decimal point must lie before this index for decimals to be cut.
constexpr std::size_t kAtofMaxPointIndex = 248;
constexpr std::size_t kAtofMaxDecimals = 7;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

double atof(const char* text)
{
    if (!text) {
        return 0.0;
    }
    char buffer[kAtofBufferSize];
    std::strncpy(buffer, text, kAtofBufferSize - 1);
    buffer[kAtofBufferSize - 1] = '\0';

    char* point = std::strchr(buffer, '.');
    if (point && static_cast<std::size_t>(point - buffer) < kAtofMaxPointIndex) {
        char* firstDecimal = point + 1;
        char* endOfDigits = firstDecimal;
        while (isDigit(*endOfDigits)) {
            ++endOfDigits;
        }
        char* cut = firstDecimal + kAtofMaxDecimals;
        // Drop the surplus digits only; an exponent after them still applies.
        if (endOfDigits > cut) {
            std::memmove(cut, endOfDigits, std::strlen(endOfDigits) + 1);
        }
    }
    return std::strtod(buffer, nullptr);
}

} // namespace utils

unsigned int nextPOT(unsigned int x)
{
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}

} // namespace engine
