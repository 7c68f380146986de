#pragma once

namespace engine {

class Ref;

// A growable C array of retained Ref pointers, allocated on the C heap. The
// scheduler and the action manager keep their per-target lists in it so a frame
// walks a plain array. Slots 0 .. num - 1 are in use; each held object is
// retained once by the array.
struct RefArray {
    int num;
    int max;
    Ref** arr;
};

// A new array with count 0 and zero-filled slots; capacity 0 (or less) gives 7.
// Returns null (and logs) when memory cannot be obtained.
RefArray* refArrayNew(int capacity);

// Doubles the capacity. On failure (no memory, or the capacity would overflow)
// logs, keeps the array unchanged and returns false.
bool refArrayDoubleCapacity(RefArray* array);

// Doubles the capacity until it is at least num + extra; false when it cannot.
bool refArrayEnsureExtraCapacity(RefArray* array, int extra);

// Retains the object and stores it at index num. Callers make room first with
// refArrayEnsureExtraCapacity; a full array is grown here rather than overrun.
// A null object is ignored.
void refArrayAppendObject(RefArray* array, Ref* object);

// Index of the first slot holding the pointer, or -1.
int refArrayGetIndexOfObject(RefArray* array, Ref* object);

bool refArrayContainsObject(RefArray* array, Ref* object);

// Removes the slot at the index; later slots move down one, keeping their order.
// With releaseObject set the removed object is released after it has left the
// array. An index outside 0 .. num - 1 is logged and ignored.
void refArrayRemoveObjectAtIndex(RefArray* array, int index, bool releaseObject = true);

// Releases the objects from the last to the first, lowering num before each
// release; the slots stay allocated.
void refArrayRemoveAllObjects(RefArray* array);

// Removes all objects, frees the slots and the record, and sets the pointer to
// null. Does nothing for a null pointer.
void refArrayFree(RefArray*& array);

} // namespace engine
