/*
 * An open-ended action that, on every step, puts its target at a followed node's position plus a
 * fixed offset. The followed node is retained in the constructor and released in the destructor.
 * The action ends when that node stops running. stop only drops the target, so any later step
 * moves nothing.
 */
#include "engine/scenegraph/actions/StickTo.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/Node.h"

namespace engine {

StickTo* StickTo::create(Node* followed, const Vec2& offset)
{
    if (!followed) {
        logMessage("StickTo: no node to follow; no action made");
        return nullptr;
    }
    auto* action = new StickTo(followed, offset);
    action->autorelease();
    return action;
}

StickTo::StickTo(Node* followed, const Vec2& offset)
    : _followed(followed)
    , _offset(offset)
{
    // create has already turned away a null node, so the retain needs no check.
    _followed->retain();
}

StickTo::~StickTo()
{
    _followed->release();
}

StickTo* StickTo::clone() const
{
    return create(_followed, _offset);
}

StickTo* StickTo::reverse() const
{
    return clone();
}

bool StickTo::isDone() const
{
    return !_followed->isRunning();
}

void StickTo::stop()
{
    _target = nullptr;
}

void StickTo::step(float)
{
    if (_target) {
        // Vec2 addition of the followed node's current position and the stored offset.
        _target->setPosition(_followed->getPosition() + _offset);
    }
}

} // namespace engine
