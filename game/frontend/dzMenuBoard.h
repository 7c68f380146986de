#pragma once

#include "game/app/input/dzInputDispatcher.h"
#include "game/ui/dzMenuScene.h"

namespace engine {
class EventListenerCustom;
}

// A plain menu screen that hears the control event ("DZ_EVENT_CONTROL") with
// scene-graph priority while it is on stage and hands each press to
// onControlPressed. The pause menu and the round's result boards are built on
// it until their full screens exist.
class dzMenuBoard : public dzMenuScene {
public:
    void onEnter() override;
    void onExit() override;

    // A control went down; releases are not reported.
    virtual void onControlPressed(kDzControl control);

protected:
    dzMenuBoard() = default;

private:
    engine::EventListenerCustom* _controlListener = nullptr;
};

// A result board whose confirm press starts the same round again (the
// retry). Each board keeps the name of its full screen.
class dzMenuResultBoard : public dzMenuBoard {
public:
    void onControlPressed(kDzControl control) override;

protected:
    dzMenuResultBoard() = default;
};

// Autoreleased initialised board of type T, or null.
template <typename T> T* createMenuBoard()
{
    auto* board = new T();
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}
