#pragma once

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouse.h"
#include "game/app/input/dzInputDispatcher.h"

// Input of a full-screen scene layer that leaves on a key or a click (the
// title, the story acts): a listener of the control event calling
// screen->onControl and a mouse listener whose mouse-up calls
// screen->onMouseUp, both with scene-graph priority for the screen, so they
// go with it. Main thread only.
template <typename Screen> void dzListenForControlsAndMouseUp(Screen* screen)
{
    engine::EventDispatcher* dispatcher = screen->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(
            kDzControlEventName, [screen](engine::EventCustom* event) { screen->onControl(event); }),
        screen);
    engine::EventListenerMouse* mouse = engine::EventListenerMouse::create();
    mouse->onMouseUp = [screen](engine::Event* event) { screen->onMouseUp(event); };
    dispatcher->addEventListenerWithSceneGraphPriority(mouse, screen);
}
