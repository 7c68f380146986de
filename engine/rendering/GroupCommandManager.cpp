/*
 * Records every render-queue id obtained from the renderer, each with an in-use flag. Because
 * std::map iterates keys in ascending order, getGroupID reuses the lowest free id before it asks
 * the renderer for a new queue.
 */
#include "engine/rendering/GroupCommandManager.h"

#include "engine/rendering/Renderer.h"

namespace engine {

GroupCommandManager::GroupCommandManager(Renderer* renderer)
    : _renderer(renderer)
{
}

GroupCommandManager::~GroupCommandManager() = default;

int GroupCommandManager::getGroupID()
{
    for (auto& entry : _groupMapping) {
        if (!entry.second) {
            entry.second = true;
            return entry.first;
        }
    }
    const int groupID = _renderer->createRenderQueue();
    _groupMapping[groupID] = true;
    return groupID;
}

void GroupCommandManager::releaseGroupID(int groupID)
{
    // An id this manager never handed out is ignored. Releasing an id twice simply leaves it free.
    auto it = _groupMapping.find(groupID);
    if (it != _groupMapping.end()) {
        it->second = false;
    }
}

} // namespace engine
