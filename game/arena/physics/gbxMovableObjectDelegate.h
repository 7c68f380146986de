#pragma once

#include <cstdint>

class gbxGrid;
class gbxMovableObject;
struct gbxAABB;
struct gbxContact;

// Callbacks a body's owner receives around each contact with a grid cell that
// the body resolves (a solid cell with an open face towards the body). Both
// default to nothing. The cell box and the contact are valid only during the
// call; (col, row) is the cell as walked, which at the left and right edges can
// lie outside the grid. A callback may acquire or release bodies of the world.
// The body does not own its delegate.
class gbxMovableObjectDelegate {
public:
    virtual void willCollideWithCell(gbxMovableObject* /*body*/, gbxGrid* /*grid*/, const gbxAABB& /*cellBox*/,
        const gbxContact& /*contact*/, int32_t /*col*/, int32_t /*row*/)
    {
    }
    virtual void didCollideWithCell(gbxMovableObject* /*body*/, gbxGrid* /*grid*/, const gbxAABB& /*cellBox*/,
        const gbxContact& /*contact*/, int32_t /*col*/, int32_t /*row*/)
    {
    }

protected:
    ~gbxMovableObjectDelegate() = default;
};
