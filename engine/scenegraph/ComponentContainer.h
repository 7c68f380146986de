#pragma once

#include "engine/foundation/Map.h"

#include <string>

namespace engine {

class Component;
class Node;

// The components of one node, by name. Owned by the node (created by its first
// addComponent and deleted with it); retains each component it holds. The
// owner is not retained. Main thread only.
class ComponentContainer {
public:
    explicit ComponentContainer(Node* owner);
    // Releases every component still held (without telling them).
    virtual ~ComponentContainer();
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    // The component of that name, or null.
    virtual Component* get(const std::string& name) const;
    // Attaches the component under its name and calls its onEnter. False (and
    // nothing changes) for null or when the name is taken.
    virtual bool add(Component* component);
    // Calls onExit, detaches and releases the component; false when absent.
    virtual bool remove(const std::string& name);
    // Removes every component (each told onExit) and unschedules the owner's update.
    virtual void removeAll();
    // Every component's update(dt); the owner is kept alive meanwhile.
    virtual void visit(float dt);

    bool isEmpty() const;

private:
    Map<std::string, Component*>* _components = nullptr;
    Node* _owner = nullptr;
};

} // namespace engine
