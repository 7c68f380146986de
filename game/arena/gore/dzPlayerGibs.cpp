#include "game/arena/gore/dzPlayerGibs.h"

// Stand-in until the gibs land: a death leaves nothing behind.
void spawnPlayerGibs(int32_t /*cause*/, kDzCharacter /*character*/, gbxWorld* /*world*/,
    dzEntityWorld* /*entityWorld*/, engine::Node* /*parent*/, const engine::Vec2& /*position*/)
{
}
