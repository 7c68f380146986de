/*
 * Plays the root timeline of a parsed movie. advance turns elapsed seconds into whole frames at
 * the movie's fps, and each frame it enters raises that frame's events through the registered
 * handlers and may stop playback. gotoAndPlayMovie leaves an entry pending that the next advance
 * performs instead of moving time, and a jump counter lets enterFrame see that a handler jumped
 * during a raise. layerState interpolates a layer's keys linearly for the current frame.
 */
#include "platform/lwf/LWF.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace LWF {

namespace {

// Time steps are floats: 1/60 s is a hair off a whole frame at 60 fps.
constexpr double kFrameSlack = 1.0e-3;
const char* const kRootName = "_root";

// Clamps before rounding so an interpolated value never wraps: 127.5 gives 128 and -3 gives 0.
std::uint8_t channel(float value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

float between(float from, float to, float t)
{
    return from + (to - from) * t;
}

} // namespace

LWF::LWF(MovieData data)
    : rootMovie(&_root)
    , rendererFactory(&_factory)
    , _data(std::move(data))
    , _factory(_data.width, _data.height)
{
    _root.totalFrames = _data.totalFrames;
}

int LWF::addEventHandler(const std::string& eventName, EventHandler handler)
{
    // An unknown name gets npos, which raise is never passed because event names in the data are
    // indices into eventNames, so that handler never runs.
    const auto known = std::find(_data.eventNames.begin(), _data.eventNames.end(), eventName);
    const std::size_t event = known == _data.eventNames.end()
        ? std::string::npos
        : static_cast<std::size_t>(known - _data.eventNames.begin());
    _handlers.push_back({ event, std::move(handler) });
    // The id is the count after the push, so the first handler gets 1, the second 2.
    return static_cast<int>(_handlers.size());
}

bool LWF::gotoAndPlayMovie(const std::string& instanceName, int frame)
{
    if (instanceName != kRootName) {
        return false;
    }
    // Frame 0 or below becomes 1, and 500 in a 120-frame movie becomes 120.
    _root.currentFrame = std::clamp(frame, 1, _root.totalFrames);
    _root.playing = true;
    _enterPending = true;
    // Carried time is dropped so the target frame is held a full frame once entered.
    _elapsedFrames = 0.0;
    ++_jumps;
    return true;
}

bool LWF::advance(float seconds)
{
    // The pending entry takes the whole step and ignores `seconds`, so a jump never also moves
    // past its target in the same call.
    if (_enterPending) {
        _enterPending = false;
        _elapsedFrames = 0.0;
        enterFrame();
        return true;
    }
    // Written as !(seconds > 0) so that NaN is rejected too.
    if (!_root.playing || !(seconds > 0.0f)) {
        return false;
    }
    // For example, 0.05 s at 60 fps adds 3.0 frames.
    _elapsedFrames += static_cast<double>(seconds) * _data.fps;
    bool moved = false;
    // The budget of totalFrames caps one call at one pass through the movie; a stop frame or a
    // handler's jump ends the loop early, and the slack lets 0.9995 count as a frame.
    for (int budget = _root.totalFrames;
         budget > 0 && _root.playing && !_enterPending && _elapsedFrames >= 1.0 - kFrameSlack; --budget) {
        _elapsedFrames -= 1.0;
        _root.currentFrame = _root.currentFrame < _root.totalFrames ? _root.currentFrame + 1 : 1;
        moved = true;
        enterFrame();
    }
    // Leftover time is dropped when playback stopped, when the budget ran out with frames still
    // owed (a long stall), or when the slack left it slightly negative, as 0.9995 - 1 = -0.0005.
    if (!_root.playing || _elapsedFrames >= 1.0 - kFrameSlack || _elapsedFrames < 0.0) {
        _elapsedFrames = 0.0;
    }
    return moved;
}

void LWF::enterFrame()
{
    const int frame = _root.currentFrame;
    const unsigned jumps = _jumps;
    const auto [first, last] = std::equal_range(_data.events.begin(), _data.events.end(), FrameEvent { frame, 0 },
        [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
    for (auto event = first; event != last; ++event) {
        raise(event->name);
    }
    if (_jumps != jumps) {
        // A handler moved the playhead: the frame it chose decides what happens next.
        return;
    }
    if (std::binary_search(_data.stops.begin(), _data.stops.end(), frame)
        || (frame == _root.totalFrames && !_data.loop)) {
        _root.playing = false;
    }
}

void LWF::raise(std::size_t event)
{
    // Taking the count first keeps handlers added during this raise out of it.
    const std::size_t count = _handlers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_handlers[i].event == event) {
            _handlers[i].call();
        }
    }
}

LayerState LWF::layerState(std::size_t index) const
{
    const std::vector<Key>& keys = _data.layers[index].keys;
    const int frame = _root.currentFrame;
    // next is the first key after the frame, so next - 1 is the last key at or before it: keys on
    // 1 and 11 at frame 6 give t = 0.5; past the last key that key is held.
    const auto next = std::upper_bound(
        keys.begin(), keys.end(), frame, [](int value, const Key& key) { return value < key.frame; });
    if (next == keys.begin()) {
        return LayerState();
    }
    const Key& from = *(next - 1);
    const Key& to = next == keys.end() ? from : *next;
    const float t = next == keys.end()
        ? 0.0f
        : static_cast<float>(frame - from.frame) / static_cast<float>(to.frame - from.frame);
    LayerState state;
    state.visible = true;
    state.x = between(from.x, to.x, t);
    state.y = between(from.y, to.y, t);
    state.scaleX = between(from.scaleX, to.scaleX, t);
    state.scaleY = between(from.scaleY, to.scaleY, t);
    state.rotation = between(from.rotation, to.rotation, t);
    state.alpha = channel(between(from.alpha, to.alpha, t));
    state.red = channel(between(from.red, to.red, t));
    state.green = channel(between(from.green, to.green, t));
    state.blue = channel(between(from.blue, to.blue, t));
    return state;
}

} // namespace LWF
