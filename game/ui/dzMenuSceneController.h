#pragma once

#include <cstddef>
#include <vector>

namespace engine {
class Node;
}
class dzMenuScene;

// A stack of menu screens shown one at a time on a parent node: only the top
// screen is attached. The controller retains every screen on its stack and
// releases it when it leaves; the parent is not retained and must outlive the
// controller's use. Main thread only.
class dzMenuSceneController {
public:
    dzMenuSceneController() = default;
    // Releases the screens still on the stack without detaching them (the
    // parent is being torn down with its children).
    ~dzMenuSceneController();
    dzMenuSceneController(const dzMenuSceneController&) = delete;
    dzMenuSceneController& operator=(const dzMenuSceneController&) = delete;

    // The node the screens are added to.
    void init(engine::Node* parent);
    engine::Node* getParent() const { return _parent; }

    // Detaches the current top, adds the screen to the parent at z and retains
    // it. Refused with a log line without a parent, for null, or for a screen
    // already on the stack.
    void push(dzMenuScene* scene, int z);
    // Detaches and releases the top and attaches the one below again at its
    // own z. Nothing on an empty stack.
    void pop();
    // Detaches and releases every screen.
    void clear();

    std::size_t count() const { return _entries.size(); }
    // The top screen, or null.
    dzMenuScene* top() const;

private:
    struct Entry {
        dzMenuScene* scene;
        int z;
    };

    engine::Node* _parent = nullptr;
    std::vector<Entry> _entries;
};
