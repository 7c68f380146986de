#pragma once

#include "engine/scenegraph/Node.h"

#include <vector>

namespace tvtest {

// The children of the node that are of type T, in child order.
template <typename T> std::vector<T*> childrenOf(const engine::Node* node)
{
    std::vector<T*> found;
    for (engine::Node* child : node->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) {
            found.push_back(typed);
        }
    }
    return found;
}

} // namespace tvtest
