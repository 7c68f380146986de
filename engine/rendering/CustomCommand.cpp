/*
 * A command that defers arbitrary GL work: init sets the order, and execute calls the stored func.
 */
#include "engine/rendering/CustomCommand.h"

namespace engine {

CustomCommand::CustomCommand()
{
    _type = Type::CUSTOM_COMMAND;
}

void CustomCommand::init(float globalOrder)
{
    _globalOrder = globalOrder;
}

void CustomCommand::execute() const
{
    if (func) {
        func();
    }
}

} // namespace engine
