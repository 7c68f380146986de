/*
 * Implements the platform-independent view. It derives the visible size and origin from the frame
 * and design sizes, maps design-point rectangles to GL viewport and scissor calls and back, and
 * turns raw touch points into EventTouch dispatches. Every conversion uses the scale and viewport
 * set by updateDesignResolutionSize; until that call succeeds, the default scale of 1 and the
 * default viewport rect apply. Touches live in file-scope tables shared by all views: a slot
 * bitmask, a slot array and a map from platform id to slot. Begin takes a slot, move updates it,
 * and end or cancel frees it and releases the Touch after dispatch.
 */
#include "engine/window/GLViewProtocol.h"

#include "engine/window/DesignResolution.h"
#include "engine/foundation/math/MathBase.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

#include <GL/glew.h>

#include <map>

namespace engine {

namespace {

constexpr int kMaxTouches = EventTouch::MAX_TOUCHES;

// The touch table, shared by every view: slot i holds a touch while bit i of
// g_indexBitsUsed is set; platform ids map to their slots.
Touch* g_touches[kMaxTouches] = {};
// Bit i set means slot i is taken; takeUnusedIndex and freeIndex are its only writers.
uint32_t g_indexBitsUsed = 0;
// Maps a platform touch id to its slot. Its size is the active touch count, and a begin for an id
// already present is ignored.
std::map<intptr_t, int> g_touchIdReorderMap;

// Scans from slot 0, so the lowest free slot wins: with 0b101 used, it sets bit 1 and returns 1.
// It returns -1 when every slot is taken, and the begin then skips that point.
int takeUnusedIndex()
{
    for (int i = 0; i < kMaxTouches; ++i) {
        uint32_t bit = 1u << i;
        if ((g_indexBitsUsed & bit) == 0) {
            g_indexBitsUsed |= bit;
            return i;
        }
    }
    return -1;
}

// Clears the slot's bit only; the caller nulls g_touches and erases the map entry.
void freeIndex(int index)
{
    g_indexBitsUsed &= ~(1u << index);
}

void dispatchTouchEvent(EventTouch* event)
{
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
}

} // namespace

GLViewProtocol::~GLViewProtocol() = default;

void GLViewProtocol::setFrameSize(float width, float height)
{
    _frameSize = Size(width, height);
}

Size GLViewProtocol::getVisibleSize() const
{
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        // Example: a 1200 x 800 frame at scale 1.25 gives a visible size of 960 x 640 points.
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    }
    return _designResolutionSize;
}

Vec2 GLViewProtocol::getVisibleOrigin() const
{
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        // Example: with a design width of 1138 and a visible width of 960, origin x is (1138 -
        // 960) / 2 = 89.
        return Vec2((_designResolutionSize.width - _frameSize.width / _scaleX) / 2.0f,
            (_designResolutionSize.height - _frameSize.height / _scaleY) / 2.0f);
    }
    return Vec2::ZERO;
}

Rect GLViewProtocol::getVisibleRect() const
{
    Vec2 origin = getVisibleOrigin();
    Size size = getVisibleSize();
    return Rect(origin.x, origin.y, size.width, size.height);
}

void GLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    // A zero side leaves everything unchanged, including the stored policy.
    if (width == 0.0f || height == 0.0f) {
        return;
    }
    _designResolutionSize.setSize(width, height);
    _resolutionPolicy = policy;
    updateDesignResolutionSize();
}

void GLViewProtocol::updateDesignResolutionSize()
{
    auto layout = DesignResolutionLayout::compute(_frameSize, _designResolutionSize);
    // When compute yields nothing, the previous scale, viewport and design width stay in force.
    if (!layout) {
        return;
    }
    _scaleX = _scaleY = layout->scale;
    // Only the width is taken from the layout; the height stays as passed to
    // setDesignResolutionSize.
    _designResolutionSize.width = layout->designWidth;
    _viewPortRect = layout->viewport;

    Director* director = Director::getInstance();
    // The director gets the fixed stage width, not the stored design width.
    director->setWinSizeInPoints(Size(DesignResolutionLayout::kStageWidth, _designResolutionSize.height));
    director->createStatsLabel();
    director->setGLDefaultValues();
}

std::array<int, 4> GLViewProtocol::pointsToPixels(float x, float y, float w, float h, float pixelsPerUnit) const
{
    // Saturating: a far-off rectangle or a degenerate scale must not reach an
    // undefined float-to-int conversion.
    const float f = pixelsPerUnit;
    // Example: at scale 2 with a viewport origin x of 10, a point x of 5 becomes 5 * 2 + 10 = 20
    // pixels.
    return { truncateToInt(x * _scaleX * f + _viewPortRect.origin.x * f),
        truncateToInt(y * _scaleY * f + _viewPortRect.origin.y * f), truncateToInt(w * _scaleX * f),
        truncateToInt(h * _scaleY * f) };
}

void GLViewProtocol::setViewPortInPoints(float x, float y, float w, float h)
{
    const auto box = pointsToPixels(x, y, w, h, 1.0f);
    glViewport(box[0], box[1], box[2], box[3]);
}

void GLViewProtocol::setScissorInPoints(float x, float y, float w, float h)
{
    const auto box = pointsToPixels(x, y, w, h, 1.0f);
    glScissor(box[0], box[1], box[2], box[3]);
}

bool GLViewProtocol::isScissorEnabled()
{
    return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

Rect GLViewProtocol::getScissorRect() const
{
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // This is the inverse of pointsToPixels with one pixel per unit: box x 20, origin 10 and scale
    // 2 give back 5.
    return Rect((static_cast<float>(box[0]) - _viewPortRect.origin.x) / _scaleX,
        (static_cast<float>(box[1]) - _viewPortRect.origin.y) / _scaleY, static_cast<float>(box[2]) / _scaleX,
        static_cast<float>(box[3]) / _scaleY);
}

void GLViewProtocol::placeTouch(Touch* touch, int slot, float x, float y) const
{
    // Subtracts the viewport origin and divides by the scale; y is not flipped here.
    touch->setTouchInfo(slot, (x - _viewPortRect.origin.x) / _scaleX, (y - _viewPortRect.origin.y) / _scaleY);
}

void GLViewProtocol::handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    EventTouch event;
    std::vector<Touch*> began;
    for (int i = 0; i < num; ++i) {
        // An id that is already active keeps its existing touch, and this point is dropped.
        if (g_touchIdReorderMap.count(ids[i]) != 0) {
            continue;
        }
        int slot = takeUnusedIndex();
        if (slot < 0) {
            continue;
        }
        // The table owns the new Touch until an end or cancel releases it.
        Touch* touch = new Touch();
        g_touches[slot] = touch;
        placeTouch(touch, slot, xs[i], ys[i]);
        g_touchIdReorderMap[ids[i]] = slot;
        began.push_back(touch);
    }
    // When every point was skipped, nothing is dispatched.
    if (began.empty()) {
        return;
    }
    event.setTouches(began);
    event.setEventCode(EventTouch::EventCode::BEGAN);
    dispatchTouchEvent(&event);
}

void GLViewProtocol::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    EventTouch event;
    std::vector<Touch*> moved;
    for (int i = 0; i < num; ++i) {
        auto found = g_touchIdReorderMap.find(ids[i]);
        if (found == g_touchIdReorderMap.end()) {
            continue;
        }
        // A mapped id whose slot holds null is skipped and stays in the map.
        Touch* touch = g_touches[found->second];
        if (!touch) {
            continue;
        }
        placeTouch(touch, found->second, xs[i], ys[i]);
        moved.push_back(touch);
    }
    if (moved.empty()) {
        return;
    }
    event.setTouches(moved);
    event.setEventCode(EventTouch::EventCode::MOVED);
    dispatchTouchEvent(&event);
}

void GLViewProtocol::handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouchesOfEndOrCancel(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLViewProtocol::handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouchesOfEndOrCancel(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

void GLViewProtocol::handleTouchesOfEndOrCancel(EventTouch::EventCode eventCode, int num, const intptr_t ids[],
    const float xs[], const float ys[])
{
    EventTouch event;
    std::vector<Touch*> finished;
    for (int i = 0; i < num; ++i) {
        auto found = g_touchIdReorderMap.find(ids[i]);
        if (found == g_touchIdReorderMap.end()) {
            continue;
        }
        int slot = found->second;
        Touch* touch = g_touches[slot];
        if (!touch) {
            continue;
        }
        placeTouch(touch, slot, xs[i], ys[i]);
        finished.push_back(touch);
        // The slot and id are freed before dispatch, so a listener that begins a new touch can
        // take this slot while the finished Touch is still in the event.
        g_touches[slot] = nullptr;
        freeIndex(slot);
        g_touchIdReorderMap.erase(found);
    }
    if (finished.empty()) {
        return;
    }
    event.setTouches(finished);
    event.setEventCode(eventCode);
    dispatchTouchEvent(&event);
    // Touches are released only after dispatch, so listeners see valid touches; the table no
    // longer refers to them.
    for (Touch* touch : finished) {
        touch->release();
    }
}

int GLViewProtocol::getActiveTouchCount()
{
    // Counts map entries, which match the taken slots as long as begin and end/cancel keep the
    // tables in step.
    return static_cast<int>(g_touchIdReorderMap.size());
}

} // namespace engine
