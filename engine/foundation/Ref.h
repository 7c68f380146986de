#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

// Intrusive reference count. A new object has count 1; release() deletes it when
// the count reaches 0. create() factories return autoreleased objects: the caller
// owns no reference until it calls retain().
class Ref {
public:
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when it was the last one.
    void release();
    // Puts the object in the current autorelease pool; the count is unchanged.
    Ref* autorelease();

    unsigned int getReferenceCount() const { return _referenceCount; }

    // Ids come from a process-wide counter; the first object ever made gets 1.
    unsigned int _ID;
    int _luaID = 0;
    void* _scriptObject = nullptr;

protected:
    Ref();

private:
    unsigned int _referenceCount = 1;
};

// Stores `value` in a retaining pointer: retains the new object (when not null)
// before it releases the old one (when not null), so setting the object a slot
// already holds is safe.
template <typename T> void setRetained(T*& slot, std::type_identity_t<T>* value)
{
    if (value) {
        value->retain();
    }
    if (slot) {
        slot->release();
    }
    slot = value;
}

// Something that can be copied through a base pointer.
class Clonable {
public:
    virtual Clonable* clone() const = 0;
    virtual ~Clonable() = default;
};

} // namespace engine
