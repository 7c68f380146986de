/*
 * Keeps one node's components in a map keyed by name, which is allocated on the first
 * successful-path add, so a node without components holds only a null pointer. Adding sets the
 * owner and calls onEnter. Removing calls onExit, clears the owner and erases the entry. Visit
 * runs each held component's update once per call. Every method treats a null map as empty.
 */
#include "engine/scenegraph/ComponentContainer.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/Component.h"
#include "engine/scenegraph/Node.h"

#include <vector>

namespace engine {

ComponentContainer::ComponentContainer(Node* owner)
    : _owner(owner)
{
}

ComponentContainer::~ComponentContainer()
{
    delete _components;
}

Component* ComponentContainer::get(const std::string& name) const
{
    // A null map means no component was added yet, or removeAll ran.
    return _components ? _components->at(name) : nullptr;
}

bool ComponentContainer::add(Component* component)
{
    if (!component) {
        logMessage(
            "ComponentContainer::add: refused a null component for node %p", static_cast<void*>(_owner));
        return false;
    }
    if (!_components) {
        _components = new Map<std::string, Component*>();
    }
    // Names are unique: a second component under the same name is refused before its owner is set,
    // so the held one keeps its place.
    if (_components->contains(component->getName())) {
        logMessage("ComponentContainer::add: node %p already has a component named '%s'",
            static_cast<void*>(_owner), component->getName().c_str());
        return false;
    }
    component->setOwner(_owner);
    // onEnter runs after insertion, so get already finds the component from inside its own
    // onEnter.
    _components->insert(component->getName(), component);
    component->onEnter();
    return true;
}

bool ComponentContainer::remove(const std::string& name)
{
    if (!_components) {
        return false;
    }
    auto it = _components->find(name);
    if (it == _components->end()) {
        return false;
    }
    Component* component = it->second;
    // onExit may remove it itself: keep it alive until it is detached.
    component->retain();
    component->onExit();
    component->setOwner(nullptr);
    _components->erase(name);
    component->release();
    return true;
}

void ComponentContainer::removeAll()
{
    if (!_components) {
        return;
    }
    // Detached first: an onExit that adds or removes components cannot disturb the walk.
    auto* components = _components;
    _components = nullptr;
    for (auto& entry : *components) {
        entry.second->onExit();
        entry.second->setOwner(nullptr);
    }
    delete components;
    _owner->unscheduleUpdate();
}

void ComponentContainer::visit(float dt)
{
    if (!_components) {
        return;
    }
    _owner->retain();
    // A component's update may add or remove components: walk a retained copy.
    std::vector<Component*> components;
    // Components added during an update wait for the next visit. Components removed during it
    // still get their update this round, being in the retained copy.
    components.reserve(_components->size());
    for (auto& entry : *_components) {
        entry.second->retain();
        components.push_back(entry.second);
    }
    for (Component* component : components) {
        component->update(dt);
        component->release();
    }
    _owner->release();
}

bool ComponentContainer::isEmpty() const
{
    return !_components || _components->empty();
}

} // namespace engine
