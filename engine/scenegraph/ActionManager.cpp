/*
 * Runs actions for each target node. Every target that has actions owns an Element that sits in a
 * doubly linked list in filing order and in a map keyed by node, and the target is retained while
 * filed. update() walks the list and steps each action. Removals made during a step are deferred
 * through salvage flags: the removed current action gets an extra reference until its step ends,
 * and an emptied element that is being updated is recycled only after its pass. Recycled elements
 * wait on a spare list, keeping their array and map node.
 */
#include "engine/scenegraph/ActionManager.h"

#include "engine/foundation/RefArray.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/Action.h"
#include "engine/scenegraph/Node.h"

namespace engine {

struct ActionManager::Element {
    RefArray* actions = nullptr;
    Node* target = nullptr;
    // This is the index of the action being stepped. Removals at or before it lower it, so the
    // loop's increment still lands on the next action.
    int actionIndex = 0;
    Action* currentAction = nullptr;
    // Set once the current action has been removed and given an extra reference, which update()
    // later releases.
    bool currentActionSalvaged = false;
    bool paused = false;
    Element* previous = nullptr;
    // In the chain of entries, or of spare entries.
    Element* next = nullptr;
    // A spare entry keeps its lookup node, so filing it again allocates nothing.
    std::unordered_map<const Node*, Element*>::node_type spareNode;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    // removeAllActions() keeps the element that is currently being updated. All other elements end
    // up on the spare list, which is freed next.
    removeAllActions();
    while (Element* spare = _spare) {
        _spare = spare->next;
        refArrayFree(spare->actions);
        delete spare;
    }
}

ActionManager::Element* ActionManager::findElement(const Node* target) const
{
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : it->second;
}

void ActionManager::actionAllocWithHashElement(Element* element)
{
    if (!element->actions) {
        // The array starts with room for 4 and doubles when full. The caller treats a null array
        // as allocation failure.
        element->actions = refArrayNew(4);
    } else if (element->actions->num == element->actions->max) {
        refArrayDoubleCapacity(element->actions);
    }
}

void ActionManager::deleteHashElement(Element* element)
{
    // The entry and its emptied array wait on the spare list for the next target.
    if (element->actions) {
        refArrayRemoveAllObjects(element->actions);
    }
    // paused is not reset here, because addAction sets it whenever an entry is reused.
    element->spareNode = _targets.extract(element->target);
    (element->previous ? element->previous->next : _first) = element->next;
    (element->next ? element->next->previous : _last) = element->previous;
    Node* target = element->target;
    element->target = nullptr;
    element->actionIndex = 0;
    element->currentAction = nullptr;
    element->currentActionSalvaged = false;
    element->previous = nullptr;
    element->next = _spare;
    _spare = element;
    // Last: releasing the target may destroy it, and its destructor may call back in.
    target->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        logMessage("ActionManager::addAction: refused null %s (action %p, target %p)",
            action ? "target" : "action", static_cast<void*>(action), static_cast<void*>(target));
        return;
    }
    // Filing a running action twice would step it after its own stop.
    if (Element* owner = findElement(action->getOriginalTarget());
        owner && owner->actions && refArrayContainsObject(owner->actions, action)) {
        logMessage("ActionManager::addAction: action %p is already running on node %p",
            static_cast<void*>(action), static_cast<void*>(owner->target));
        return;
    }

    Element* element = findElement(target);
    if (!element) {
        // A spare entry is reused ahead of a new allocation. In both cases the entry goes to the
        // end of the list, so it is updated after the existing targets.
        if (_spare) {
            element = _spare;
            _spare = element->next;
            element->next = nullptr;
        } else {
            element = new Element();
        }
        element->paused = paused;
        element->target = target;
        target->retain();
        element->previous = _last;
        (_last ? _last->next : _first) = element;
        _last = element;
        if (element->spareNode) {
            element->spareNode.key() = target;
            element->spareNode.mapped() = element;
            _targets.insert(std::move(element->spareNode));
        } else {
            _targets.emplace(target, element);
        }
    }

    actionAllocWithHashElement(element);
    if (!element->actions) {
        logMessage(
            "ActionManager::addAction: no memory for the actions of node %p", static_cast<void*>(target));
        // The entry being updated is not recycled here. update() decides its fate after its pass.
        if (element != _currentTarget) {
            deleteHashElement(element);
        }
        return;
    }
    refArrayAppendObject(element->actions, action);
    // The action is started only after it is filed, so it is running by the time it can be
    // stepped.
    action->startWithTarget(target);
}

void ActionManager::removeActionAtIndex(int index, Element* element)
{
    Action* action = static_cast<Action*>(element->actions->arr[index]);
    // Removing the action that is mid-step gives it one extra reference, so the step can finish.
    // update() releases that reference.
    if (action == element->currentAction && !element->currentActionSalvaged) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }

    refArrayRemoveObjectAtIndex(element->actions, index, true);

    // For example, while stepping index 2, removing index 1 or 2 lowers actionIndex to 1, and the
    // loop's increment then moves to the next action at index 2.
    if (element->actionIndex >= index) {
        element->actionIndex--;
    }

    // An emptied entry is recycled at once unless it is being updated. In that case update()
    // recycles it after its pass.
    if (element->actions->num == 0) {
        if (_currentTarget == element) {
            _currentTargetSalvaged = true;
        } else {
            deleteHashElement(element);
        }
    }
}

void ActionManager::removeAllActions()
{
    // Releasing a target may destroy it, and its destructor may stop other
    // nodes' actions: after each removal start again from the first element.
    // Only the target being updated stays (until its update ends).
    for (Element* element = _first; element;) {
        removeAllActionsFromTarget(element->target);
        // The walk restarts from the head, skipping the head only when it is the target being
        // updated. This keeps the loop from revisiting that entry for ever.
        element = _first == _currentTarget && _first ? _first->next : _first;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    if (!target) {
        return;
    }
    Element* element = findElement(target);
    if (!element) {
        return;
    }
    // The current action gets its extra reference only if it is still filed and has not been
    // salvaged already, so it is retained at most once.
    if (element->currentAction && !element->currentActionSalvaged
        && refArrayContainsObject(element->actions, element->currentAction)) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }

    if (element->actions) {
        refArrayRemoveAllObjects(element->actions);
    }
    if (_currentTarget == element) {
        _currentTargetSalvaged = true;
    } else {
        deleteHashElement(element);
    }
}

void ActionManager::removeAction(Action* action)
{
    if (!action) {
        return;
    }
    Element* element = findElement(action->getOriginalTarget());
    if (!element || !element->actions) {
        return;
    }
    const int index = refArrayGetIndexOfObject(element->actions, action);
    if (index != -1) {
        removeActionAtIndex(index, element);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Element* element = findElement(target);
    if (!element || !element->actions) {
        return;
    }
    for (int i = 0; i < element->actions->num; ++i) {
        auto* action = static_cast<Action*>(element->actions->arr[i]);
        // Only the first action that matches the tag is removed.
        if (action->getTag() == tag && action->getOriginalTarget() == target) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Element* element = findElement(target);
    if (!element || !element->actions) {
        return nullptr;
    }
    for (int i = 0; i < element->actions->num; ++i) {
        auto* action = static_cast<Action*>(element->actions->arr[i]);
        // Returns the first match and, unlike removeActionByTag, does not check the original
        // target.
        if (action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Element* element = findElement(target);
    return element && element->actions ? element->actions->num : 0;
}

void ActionManager::pauseTarget(Node* target)
{
    if (Element* element = findElement(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* element = findElement(target)) {
        element->paused = false;
    }
}

void ActionManager::update(float dt)
{
    for (Element* element = _first; element;) {
        _currentTarget = element;
        // The salvage flag is reset for each target. Any removal that empties this entry during
        // its pass sets the flag again.
        _currentTargetSalvaged = false;

        if (!element->paused) {
            // The count is re-read every step: actions added meanwhile run this frame too.
            for (element->actionIndex = 0; element->actions && element->actionIndex < element->actions->num;
                 ++element->actionIndex) {
                element->currentAction = static_cast<Action*>(element->actions->arr[element->actionIndex]);
                if (!element->currentAction) {
                    continue;
                }
                Action* action = element->currentAction;
                // The flag is cleared before the step so it reflects only removals made during
                // this step or its stop.
                element->currentActionSalvaged = false;
                action->step(dt);
                // An action removed during its own step is not stopped by the manager.
                const bool finished = !element->currentActionSalvaged && action->isDone();
                if (finished) {
                    action->stop();
                }

                if (element->currentActionSalvaged) {
                    // Removed during its own step or stop: drop the reference that kept it alive.
                    action->release();
                } else if (finished) {
                    // currentAction is cleared first, so removeActionAtIndex does not give the
                    // finished action an extra reference.
                    element->currentAction = nullptr;
                    removeAction(action);
                }
                element->currentAction = nullptr;
            }
        }

        // Only now is the entry certainly alive to give its successor.
        Element* next = element->next;
        // The entry is recycled only if it was emptied during the pass and nothing was added back.
        if (_currentTargetSalvaged && (!element->actions || element->actions->num == 0)) {
            deleteHashElement(element);
        }
        element = next;
    }
    // Clearing this lets removals made outside update() recycle entries immediately.
    _currentTarget = nullptr;
}

} // namespace engine
