#pragma once

#include <cstdint>

namespace engine {

// An owned byte buffer: whole files, decoded resources, inflated archives.
// The bytes are allocated with malloc and released with free by the Data that
// holds them. An empty Data has null bytes and size 0.
class Data {
public:
    // Empty Data returned by file operations on failure.
    static const Data Null;

    Data() = default;
    // Deep copy of the other's bytes.
    Data(const Data& other);
    // Takes the other's bytes; the other is left empty.
    Data(Data&& other) noexcept;
    // Frees the bytes held so far, then takes the other's; the other is left empty.
    Data& operator=(Data&& other) noexcept;
    Data& operator=(const Data&) = delete;
    ~Data();

    // Replaces the contents with a copy of size bytes; a size of 0 or less (or
    // null bytes) leaves the Data empty. The source may lie inside this Data.
    void copy(const unsigned char* bytes, std::int32_t size);
    // Takes ownership of a malloc'ed buffer without copying, freeing the bytes
    // held so far. Null bytes or a size of 0 or less leave the Data empty (a
    // non-null buffer is then freed).
    void fastSet(unsigned char* bytes, std::int32_t size);
    // Frees the bytes; the Data is empty afterwards.
    void clear();

    // True when the bytes are null or the size is 0.
    bool isNull() const { return _bytes == nullptr || _size == 0; }
    unsigned char* getBytes() const { return _bytes; }
    std::int32_t getSize() const { return _size; }

private:
    unsigned char* _bytes = nullptr;
    std::int32_t _size = 0;
};

} // namespace engine
