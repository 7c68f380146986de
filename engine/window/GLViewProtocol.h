#pragma once

#include "engine/events/EventTouch.h"
#include "engine/foundation/math/Rect.h"
#include "engine/foundation/math/Size.h"
#include "engine/foundation/math/Vec2.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

enum class ResolutionPolicy : int32_t {
    EXACT_FIT = 0,
    NO_BORDER = 1,
    SHOW_ALL = 2,
    FIXED_HEIGHT = 3,
    FIXED_WIDTH = 4,
    UNKNOWN = 5,
};

// The platform-independent half of the window view: frame size (the window's
// client size in pixels), design resolution (points), the scale and viewport
// that map one onto the other, and the process-wide table of at most five
// active touches that turns raw points into EventTouch dispatches.
//
// The design resolution follows the game's stage rule (DesignResolutionLayout):
// every scene is laid out on a stage 1138 points wide and the viewport is
// scaled and centred so that the middle 960 points are always visible. The
// policy value is stored, but only NO_BORDER changes anything (the visible
// size and origin).
class GLViewProtocol {
public:
    GLViewProtocol() = default;
    virtual ~GLViewProtocol();

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;
    // Input is polled by the run loop after each frame; nothing to do here.
    virtual void pollInputEvents() { }

    virtual const Size& getFrameSize() const { return _frameSize; }
    // Stores the frame size only; a window view also resizes its window.
    virtual void setFrameSize(float width, float height);

    // Under NO_BORDER the frame in design points, else the design size.
    virtual Size getVisibleSize() const;
    // Under NO_BORDER the offset that centres the visible size, else (0, 0).
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;

    // Ignored when width or height is 0; otherwise stores the size and the
    // policy and runs updateDesignResolutionSize().
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }

    // glViewport / glScissor of a rectangle in design points, mapped through
    // the scale and the viewport origin, each value truncated to an integer.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    // The GL scissor box mapped back to design points.
    virtual Rect getScissorRect() const;

    virtual void setViewName(const std::string& name) { _viewName = name; }

    // Raw touch points in window pixels (origin top left); `ids` are the
    // platform's touch ids. A begin for an id already active, or beyond the
    // fifth active touch, is skipped; move, end and cancel for unknown ids are
    // skipped. Each call dispatches at most one EventTouch (none when no
    // point was taken). Touches are released after their end or cancel.
    virtual void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]);

    // Applies the design-resolution rule to the current frame: scale,
    // viewport and stored design width; then sets the director's window size
    // to the design size with the stage width 1138, re-creates its statistics
    // labels and re-applies its GL defaults. Does nothing unless the frame and
    // design sizes are all positive.
    void updateDesignResolutionSize();

    const std::string& getViewName() const { return _viewName; }
    // The GL viewport in pixels, origin bottom left.
    const Rect& getViewPortRect() const { return _viewPortRect; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }

    // Active touches in the process-wide table (0 to 5).
    static int getActiveTouchCount();

protected:
    // A rectangle in design points as GL window coordinates {x, y, width,
    // height}; `pixelsPerUnit` is the framebuffer pixels per window unit. Values
    // beyond the int range saturate.
    std::array<int, 4> pointsToPixels(float x, float y, float w, float h, float pixelsPerUnit) const;

    Size _frameSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    std::string _viewName;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;

private:
    // Moves the touch of the table slot to the window pixel (x, y).
    void placeTouch(Touch* touch, int slot, float x, float y) const;
    void handleTouchesOfEndOrCancel(EventTouch::EventCode eventCode, int num, const intptr_t ids[], const float xs[],
        const float ys[]);
};

} // namespace engine
