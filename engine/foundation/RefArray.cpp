/*
 * Implements RefArray as a C-heap record plus a separately allocated block of slots. The slot
 * block only grows, by doubling. Appending retains the object, and removing releases it unless the
 * caller opts out. Slots at num and above are kept null: new memory is zeroed, and each removal
 * clears the slot it vacates. refArrayFree releases every held object before freeing either block,
 * so the array still exists while those releases run.
 */
#include "engine/foundation/RefArray.h"

#include "engine/foundation/Log.h"
#include "engine/foundation/Ref.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace engine {

RefArray* refArrayNew(int capacity)
{
    if (capacity <= 0) {
        capacity = 7;
    }
    auto* array = static_cast<RefArray*>(std::malloc(sizeof(RefArray)));
    if (!array) {
        logMessage("refArrayNew: cannot allocate an array of capacity %d", capacity);
        return nullptr;
    }
    // calloc zero-fills the slots. If it fails, the record allocated just above is freed before
    // returning null.
    array->arr = static_cast<Ref**>(std::calloc(static_cast<std::size_t>(capacity), sizeof(Ref*)));
    if (!array->arr) {
        logMessage("refArrayNew: cannot allocate %d slots", capacity);
        std::free(array);
        return nullptr;
    }
    array->num = 0;
    array->max = capacity;
    return array;
}

bool refArrayDoubleCapacity(RefArray* array)
{
    // The check comes before multiplying because doubling any max above INT_MAX / 2 would overflow
    // int. For example, 1073741823 may double to 2147483646, but 1073741824 is refused.
    if (array->max > INT_MAX / 2) {
        logMessage("refArrayDoubleCapacity: capacity %d cannot be doubled", array->max);
        return false;
    }
    const int newMax = array->max * 2;
    // realloc leaves the old block valid on failure, so array->arr and max change only after the
    // null check.
    auto* slots
        = static_cast<Ref**>(std::realloc(array->arr, static_cast<std::size_t>(newMax) * sizeof(Ref*)));
    if (!slots) {
        logMessage("refArrayDoubleCapacity: cannot grow from %d to %d slots", array->max, newMax);
        return false;
    }
    // Only the added upper part is zeroed; growing from 7 to 14 slots clears slots 7 to 13.
    std::memset(slots + array->max, 0, static_cast<std::size_t>(newMax - array->max) * sizeof(Ref*));
    array->arr = slots;
    array->max = newMax;
    return true;
}

bool refArrayEnsureExtraCapacity(RefArray* array, int extra)
{
    // Testing num against INT_MAX - extra first guarantees that num + extra in the loop cannot
    // overflow.
    if (extra < 0 || array->num > INT_MAX - extra) {
        logMessage("refArrayEnsureExtraCapacity: cannot make room for %d more beyond %d", extra, array->num);
        return false;
    }
    // Example: max 7, num 7, extra 10 doubles 7 to 14, then to 28, and stops because 28 is at
    // least 17.
    while (array->max < array->num + extra) {
        if (!refArrayDoubleCapacity(array)) {
            return false;
        }
    }
    return true;
}

void refArrayAppendObject(RefArray* array, Ref* object)
{
    if (!object) {
        logMessage("refArrayAppendObject: null object ignored");
        return;
    }
    // Growing here keeps a caller that forgot to make room from writing past the slots.
    if (array->num >= array->max && !refArrayEnsureExtraCapacity(array, 1)) {
        logMessage("refArrayAppendObject: array full at %d, object not added", array->num);
        return;
    }
    object->retain();
    array->arr[array->num] = object;
    array->num++;
}

int refArrayGetIndexOfObject(RefArray* array, Ref* object)
{
    // Compares pointers only and returns the lowest index, so if an object was appended twice its
    // first slot is found.
    for (int i = 0; i < array->num; ++i) {
        if (array->arr[i] == object) {
            return i;
        }
    }
    return -1;
}

bool refArrayContainsObject(RefArray* array, Ref* object)
{
    return refArrayGetIndexOfObject(array, object) != -1;
}

void refArrayRemoveObjectAtIndex(RefArray* array, int index, bool releaseObject)
{
    if (index < 0 || index >= array->num) {
        logMessage("refArrayRemoveObjectAtIndex: index %d outside count %d", index, array->num);
        return;
    }
    Ref* object = array->arr[index];
    array->num--;
    // Example: num 5, index 1 lowers num to 4, so remaining is 3; slots 2 to 4 move to 1 to 3, and
    // slot 4 is then cleared.
    const int remaining = array->num - index;
    if (remaining > 0) {
        std::memmove(
            &array->arr[index], &array->arr[index + 1], static_cast<std::size_t>(remaining) * sizeof(Ref*));
    }
    array->arr[array->num] = nullptr;
    // Released only once the array is consistent again: the destructor may look at it.
    if (releaseObject && object) {
        object->release();
    }
}

void refArrayRemoveAllObjects(RefArray* array)
{
    while (array->num > 0) {
        // Works from the end, so nothing shifts. Each slot is emptied and num lowered before its
        // release, so a destructor that inspects the array sees only objects still held.
        Ref* object = array->arr[--array->num];
        array->arr[array->num] = nullptr;
        if (object) {
            object->release();
        }
    }
}

void refArrayFree(RefArray*& array)
{
    if (!array) {
        return;
    }
    refArrayRemoveAllObjects(array);
    std::free(array->arr);
    std::free(array);
    array = nullptr;
}

} // namespace engine
