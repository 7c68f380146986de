#pragma once

#include "platform/lwf/LWFRendererFactory.h"
#include "platform/lwf/MovieData.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace LWF {

// The root timeline as the instance plays it. Callers read it; only the
// instance writes it.
struct Movie {
    // 1-based; equal to totalFrames while the last frame shows.
    int currentFrame = 1;
    int totalFrames = 1;
    bool playing = true;
};

// How a layer shows on the current frame: its image's centre at (x, y) in
// stage points, scaled, turned clockwise by `rotation` degrees, with an alpha
// and a tint of 0 to 255 each. Hidden before the layer's first key.
struct LayerState {
    bool visible = false;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    std::uint8_t alpha = 255;
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;

    bool operator==(const LayerState&) const = default;
};

// One playing movie: the root timeline with its clock, the handlers of its
// events and the factory that places its stage. A new instance shows frame 1
// and plays; frame 1 is entered (its events raised, its stop applied) by the
// first advance.
//
// The clock moves in whole frames at the movie's fps; time that does not make
// a whole frame is carried to the next advance. Entering a frame raises its
// events in file order, then stops the timeline when the frame is a stop or
// the last frame of a movie that does not loop. Handlers run inside advance(),
// on the caller's thread: the caller keeps whatever owns the instance alive
// while they run (LWFNode holds itself for its update). Main thread only.
class LWF {
public:
    using EventHandler = std::function<void()>;

    explicit LWF(MovieData data);
    LWF(const LWF&) = delete;
    LWF& operator=(const LWF&) = delete;

    const MovieData& data() const { return _data; }

    // Calls the handler whenever the root timeline enters a frame that raises
    // the named event (never, for a name the movie does not raise). Handlers of
    // an event run in the order they were added; one added while the event is
    // being raised runs from its next raise. Returns an id unique within the
    // instance.
    int addEventHandler(const std::string& eventName, EventHandler handler);

    // Jumps the movie named `instanceName` to the frame (clamped to the movie)
    // and plays from there; the next advance enters that frame and moves no
    // further. The root timeline, "_root", is the only movie: another name
    // changes nothing and gives false.
    bool gotoAndPlayMovie(const std::string& instanceName, int frame);

    // Moves the clock on by `seconds` (nothing for a step that is not
    // positive). A frame waiting to be entered is entered instead, whatever the
    // step. One call moves through the movie at most once, so a long stall
    // skips time rather than raising every event many times. True when the
    // frame shown changed or was entered.
    bool advance(float seconds);

    // The layer's placement on the current frame; index below
    // data().layers.size().
    LayerState layerState(std::size_t layer) const;

    Movie* const rootMovie;
    LWFRendererFactory* const rendererFactory;

private:
    struct Handler {
        std::size_t event; // index into the event names; npos: never raised
        EventHandler call;
    };

    void enterFrame();
    void raise(std::size_t event);

    MovieData _data;
    Movie _root;
    LWFRendererFactory _factory;
    // Handlers stay where they are while more are added during a raise.
    std::deque<Handler> _handlers;
    // Movie frames of time not yet shown.
    double _elapsedFrames = 0.0;
    bool _enterPending = true;
    // Counts jumps, so that entering a frame can tell that a handler jumped.
    unsigned _jumps = 0;
};

} // namespace LWF
