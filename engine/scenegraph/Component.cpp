/*
 * Default construction and empty attach, detach and per-frame hooks, for derived components to
 * override.
 */
#include "engine/scenegraph/Component.h"

namespace engine {

Component::Component() = default;

Component::~Component() = default;

void Component::onEnter()
{
}

void Component::onExit()
{
}

void Component::update(float)
{
}

} // namespace engine
