#pragma once

#include <cstddef>
#include <string_view>

// The index of the first entry of a name table equal to name (exact,
// case-sensitive), -1 when none is. Tables are indexed by the enum they name.
template <std::size_t N> int dzIndexOfName(const char* const (&names)[N], std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
