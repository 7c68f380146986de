#pragma once

#include "engine/foundation/Ref.h"

#include <map>

namespace engine {

class Renderer;

// Hands out render-queue ids for group commands, reusing released ids (the
// lowest free one first). Created and released by its Renderer, which must
// outlive it.
class GroupCommandManager : public Ref {
public:
    explicit GroupCommandManager(Renderer* renderer);
    ~GroupCommandManager() override;

    // A free id marked in use; a new render queue when none is free.
    int getGroupID();
    // Marks the id free; its queue stays in the renderer.
    void releaseGroupID(int groupID);

private:
    Renderer* _renderer;
    std::map<int, bool> _groupMapping;
};

} // namespace engine
