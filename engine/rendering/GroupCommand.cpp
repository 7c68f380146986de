/*
 * Ties each group command's render-queue id to the director's renderer's GroupCommandManager. The
 * id is taken on construction, given back on destruction and exchanged for a fresh one by init.
 */
#include "engine/rendering/GroupCommand.h"

#include "engine/director/Director.h"
#include "engine/rendering/GroupCommandManager.h"
#include "engine/rendering/Renderer.h"

namespace engine {

namespace {

GroupCommandManager* groupCommandManager()
{
    return Director::getInstance()->getRenderer()->getGroupCommandManager();
}

} // namespace

GroupCommand::GroupCommand()
{
    _type = Type::GROUP_COMMAND;
    _renderQueueID = groupCommandManager()->getGroupID();
}

GroupCommand::~GroupCommand()
{
    groupCommandManager()->releaseGroupID(_renderQueueID);
}

void GroupCommand::init(float globalOrder)
{
    _globalOrder = globalOrder;
    GroupCommandManager* manager = groupCommandManager();
    // The id is released before a new one is taken, so it comes straight back when no lower id is
    // free. For example, holding 3 while 0 to 2 are busy yields 3 again.
    manager->releaseGroupID(_renderQueueID);
    _renderQueueID = manager->getGroupID();
}

} // namespace engine
