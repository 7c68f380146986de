/*
 * Manages a malloc'ed byte buffer: copy() duplicates bytes, fastSet() adopts a buffer, clear()
 * frees it, and the move operations hand the pointer over and leave the source empty. Every path
 * that replaces the bytes goes through clear().
 */
#include "engine/foundation/Data.h"

#include <cstdlib>
#include <cstring>

#include "engine/foundation/Log.h"

namespace engine {

const Data Data::Null;

Data::Data(const Data& other)
{
    copy(other._bytes, other._size);
}

Data::Data(Data&& other) noexcept
    : _bytes(other._bytes)
    , _size(other._size)
{
    // Emptied so that the moved-from object's destructor frees nothing.
    other._bytes = nullptr;
    other._size = 0;
}

Data& Data::operator=(Data&& other) noexcept
{
    if (this != &other) {
        clear();
        _bytes = other._bytes;
        _size = other._size;
        other._bytes = nullptr;
        other._size = 0;
    }
    return *this;
}

Data::~Data()
{
    clear();
}

void Data::copy(const unsigned char* bytes, std::int32_t size)
{
    if (bytes == nullptr || size <= 0) {
        clear();
        return;
    }
    // Allocate before freeing so that a source inside our own buffer stays valid.
    auto* fresh = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
    // On allocation failure the Data ends up empty rather than keeping its old bytes.
    if (fresh == nullptr) {
        logMessage("Data::copy: cannot allocate %d bytes", static_cast<int>(size));
        clear();
        return;
    }
    std::memcpy(fresh, bytes, static_cast<std::size_t>(size));
    clear();
    _bytes = fresh;
    _size = size;
}

void Data::fastSet(unsigned char* bytes, std::int32_t size)
{
    // Adopting the buffer already held must not free it, so only the size changes; for example,
    // fastSet(getBytes(), 10) keeps the same bytes at size 10.
    if (bytes == _bytes) {
        _size = (bytes != nullptr && size > 0) ? size : 0;
        if (_size == 0) {
            clear();
        }
        return;
    }
    clear();
    if (bytes == nullptr || size <= 0) {
        std::free(bytes);
        return;
    }
    _bytes = bytes;
    _size = size;
}

void Data::clear()
{
    std::free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

} // namespace engine
