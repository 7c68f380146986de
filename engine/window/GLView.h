#pragma once

#include "engine/window/GLViewProtocol.h"
#include "engine/foundation/Ref.h"

namespace engine {

// The engine's window: the view protocol plus what the run loop asks of a
// window. Abstract here; the GLFW window implements it, and tests pass a view
// of their own. Reference counted: the director retains the view it is given,
// and end(), which the director's purge calls, closes the window and gives up
// that reference.
class GLView : public GLViewProtocol, public Ref {
public:
    ~GLView() override;

    // True once the window should close (or when there is no window).
    virtual bool windowShouldClose() = 0;
    // Delivers the input gathered since the last call, each event dispatched
    // at once.
    virtual void pollEvents() = 0;
    virtual bool isFullscreen() const { return false; }
    // Switches between full screen and a window; a view that cannot switches
    // nothing, so isFullscreen() tells what the window really is afterwards.
    virtual void toggleFullscreen() { }
    // Hides (true) or shows the mouse cursor over the window; nothing without one.
    virtual void setCursorHidden(bool /*hidden*/) { }
};

} // namespace engine
