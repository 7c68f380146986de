#pragma once

#include "engine/foundation/Ref.h"

#include <unordered_map>

namespace engine {

class Action;
class Node;
struct RefArray;

// Holds every running action, grouped by target node, and advances them once per
// frame. The Director owns the one instance and registers update() with its
// scheduler at priority INT_MIN, so actions advance before any other update.
//
// Each target with actions has an entry that retains the target (a node with
// running actions stays alive until they are removed) and retains its actions.
// Actions and entries may be added or removed from inside an action's step: the
// action being stepped and the entry being walked are kept alive until their
// turn ends, and the walk neither skips nor repeats an action. Removing an action
// early never calls its stop(); only an action that reports isDone() is stopped.
// Main thread only.
class ActionManager : public Ref {
public:
    ActionManager();
    // Removes every action.
    ~ActionManager() override;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Files the action under the target and starts it at once (also when paused);
    // its first step comes with the next unpaused update. paused only applies
    // when the target has no entry yet. A null action or target, or an action
    // that is still filed, is refused with a log line.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    // Null does nothing.
    void removeAllActionsFromTarget(Node* target);
    // Removes the action from its original target's entry; an action that is not
    // filed (or null) does nothing.
    void removeAction(Action* action);
    // The first action of the target with the tag whose original target is the target.
    void removeActionByTag(int tag, Node* target);

    // The first action of the target with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    // 0 for a target without actions.
    int getNumberOfRunningActionsInTarget(const Node* target) const;

    // Nothing for a target without actions.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // The per-frame step, dt in seconds (already time-scaled by the scheduler).
    void update(float dt);

private:
    struct Element;

    Element* findElement(const Node* target) const;
    void actionAllocWithHashElement(Element* element);
    void removeActionAtIndex(int index, Element* element);
    void deleteHashElement(Element* element);

    // Lookup by target; the entries themselves are chained in order of addition.
    std::unordered_map<const Node*, Element*> _targets;
    Element* _first = nullptr;
    Element* _last = nullptr;
    Element* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
    // Entries whose targets lost their last action, kept for reuse.
    Element* _spare = nullptr;
};

} // namespace engine
