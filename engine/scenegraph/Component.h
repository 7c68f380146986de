#pragma once

#include "engine/foundation/Ref.h"

#include <string>

namespace engine {

class Node;

// A named object attached to a node through its ComponentContainer: it is told
// when it is attached and detached and receives the node's per-frame update.
// Reference counted; the container retains it while it holds it. The owner is
// set by the container and is not retained. Derive from it to add behaviour.
class Component : public Ref {
public:
    ~Component() override;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Node* getOwner() const { return _owner; }
    void setOwner(Node* owner) { _owner = owner; }

    // Called by the container after it attached the component.
    virtual void onEnter();
    // Called by the container before it detaches the component.
    virtual void onExit();
    // The owner's per-frame update; dt in seconds.
    virtual void update(float dt);

protected:
    Component();

    std::string _name;
    Node* _owner = nullptr;
};

} // namespace engine
