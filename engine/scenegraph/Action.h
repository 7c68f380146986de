#pragma once

#include "engine/foundation/Ref.h"

#include <string>

namespace engine {

class Node;

// Something that changes one node over time. Reference counted; create functions
// return autoreleased actions. The ActionManager retains an action while it runs,
// starts it with startWithTarget(), calls step() once per unpaused frame and, once
// isDone() reports true, calls stop() and releases it. An action removed early is
// released without stop(). Neither target pointer is retained.
class Action : public Ref, public Clonable {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override;

    // "<Action | Tag = %d" (no closing bracket).
    virtual std::string getDescription() const;

    // A new, autoreleased, not yet started copy.
    Action* clone() const override = 0;
    // A new autoreleased action doing the opposite.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    // Original target and target both become the node.
    virtual void startWithTarget(Node* target);
    // The target becomes null; the original target stays.
    virtual void stop();
    // Once per frame while running; dt in seconds.
    virtual void step(float dt);
    // Progress t from 0 to 1.
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    // The node the action was last started on; the manager files the action under it.
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* originalTarget) { _originalTarget = originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action();

    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a duration in seconds (0 at construction).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;

    float _duration = 0.0f;
};

} // namespace engine
