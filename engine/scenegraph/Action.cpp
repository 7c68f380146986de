/*
 * Sets defaults for the base action: it reports done at once, ignores step and update, and
 * startWithTarget and stop set and clear the target that subclasses act on.
 */
#include "engine/scenegraph/Action.h"

#include "engine/foundation/String.h"

namespace engine {

Action::Action() = default;

Action::~Action() = default;

std::string Action::getDescription() const
{
    return StringUtils::format("<Action | Tag = %d", _tag);
}

bool Action::isDone() const
{
    return true;
}

void Action::startWithTarget(Node* target)
{
    _originalTarget = target;
    _target = target;
}

void Action::stop()
{
    _target = nullptr;
}

void Action::step(float)
{
}

void Action::update(float)
{
}

} // namespace engine
