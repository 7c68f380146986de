/*
 * Defines the base destructor, letting commands be deleted through RenderCommand pointers.
 */
#include "engine/rendering/RenderCommand.h"

namespace engine {

RenderCommand::~RenderCommand() = default;

} // namespace engine
