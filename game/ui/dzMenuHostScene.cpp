/*
 * Sets up the host's black layer and controller, then pushes the first screen a factory makes, or
 * logs that there is none.
 */
#include "game/ui/dzMenuHostScene.h"

#include "engine/foundation/Log.h"
#include "game/ui/dzMenuScene.h"

bool dzMenuHostScene::initHost()
{
    if (!initWithColor(engine::Color4B(0, 0, 0, 255))) {
        return false;
    }
    controller.init(this, 1);
    return true;
}

void dzMenuHostScene::pushFirstScreen(const ScreenFactory& factory, const char* hostName)
{
    dzMenuScene* screen = factory ? factory() : nullptr;
    if (!screen) {
        engine::logMessage("%s: no first screen %s; the host stays empty", hostName,
            factory ? "could be made" : "is installed");
        return;
    }
    controller.push(screen);
}
