#pragma once

#include "engine/foundation/Ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Node;
}
class dzMenuScene;

// The stack of menu screens shown over a host node: only the top screen is
// attached (at zOrder), so only its menu listens; the others wait detached.
// Covering a screen detaches it with clean-up: its actions and scheduled
// callbacks are gone, while its menu's selection stays.
//
// The owner embeds the controller by value and sets the parent (not retained;
// it must outlive the controller's use) before the first push; the reference
// count is not used. Each screen on the stack holds one retain. Main thread only.
class dzMenuSceneController : public engine::Ref {
public:
    dzMenuSceneController() = default;
    // Releases the screens still on the stack without detaching them: the
    // owner, and with it the parent, is being torn down.
    ~dzMenuSceneController() override;
    dzMenuSceneController(const dzMenuSceneController&) = delete;
    dzMenuSceneController& operator=(const dzMenuSceneController&) = delete;

    // Sets the parent and the z-order screens are attached at.
    void init(engine::Node* host, int32_t z = 1);
    engine::Node* getParent() const { return parent; }

    // Detaches the top with clean-up, attaches the screen at zOrder and
    // retains it. Null, a screen already on the stack or a missing parent is
    // refused with a log line.
    void push(dzMenuScene* scene);
    // push() at the given z-order, which becomes the controller's.
    void push(dzMenuScene* scene, int32_t z);
    // Detaches and releases the top, then pushes the screen; on an empty
    // stack the same as push.
    void replace(dzMenuScene* scene);
    // Detaches and releases the top and attaches the one below again. An empty
    // stack is left alone with a log line.
    void pop();
    // Detaches the top and releases every screen.
    void clear();

    std::size_t count() const { return scenes.size(); }
    // The top screen, or null.
    dzMenuScene* top() const;

    engine::Node* parent = nullptr;
    // Bottom first.
    std::vector<dzMenuScene*> scenes;
    int32_t zOrder = 1;

private:
    bool canPush(dzMenuScene* scene) const;
};
