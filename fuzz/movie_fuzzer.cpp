// Feeds arbitrary bytes to the movie reader and plays what it accepts: the
// node relies on keys rising within the movie's frames, events and stops in
// frame order, and on the clock keeping the playhead within the movie.

#include "fuzz/FuzzSupport.h"
#include "platform/lwf/LWF.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LWF::MovieData movie;
    std::string error;
    if (!LWF::parseMovieData(fuzz::asText(data, size), &movie, &error)) {
        fuzz::check(!error.empty(), "a refused movie says why");
        return 0;
    }
    // Read here because `movie` is moved into the player below; after that move, reads go through
    // lwf.data().
    const int frames = movie.totalFrames;
    for (const LWF::Layer& layer : movie.layers) {
        fuzz::check(!layer.keys.empty(), "a layer has a key");
        fuzz::check(layer.image.rfind(movie.name + "_", 0) == 0, "a layer's image begins with the movie's name");
        for (std::size_t i = 0; i < layer.keys.size(); ++i) {
            fuzz::check(layer.keys[i].frame >= 1 && layer.keys[i].frame <= frames, "a key lies within the movie");
            fuzz::check(i == 0 || layer.keys[i - 1].frame < layer.keys[i].frame, "keys rise");
        }
    }
    fuzz::check(std::is_sorted(movie.events.begin(), movie.events.end(),
                    [](const LWF::FrameEvent& a, const LWF::FrameEvent& b) { return a.frame < b.frame; }),
        "events come in frame order");
    for (const LWF::FrameEvent& event : movie.events) {
        // `name` is an index into eventNames, not text, so it must be below the table's size.
        fuzz::check(event.name < movie.eventNames.size(), "an event names a known event");
    }
    fuzz::check(std::is_sorted(movie.stops.begin(), movie.stops.end()), "stops come in frame order");

    // From here on the checks run on the playing copy.
    LWF::LWF lwf(std::move(movie));
    int raised = 0;
    for (const std::string& name : lwf.data().eventNames) {
        lwf.addEventHandler(name, [&raised] { ++raised; });
    }
    // The steps are a zero step, one display frame, half a second, a step far longer than most
    // movies (to exercise clamping or wrapping), and one film frame.
    for (const float step : { 0.0f, 1.0f / 60.0f, 0.5f, 100.0f, 1.0f / 24.0f }) {
        lwf.advance(step);
        fuzz::check(lwf.rootMovie->currentFrame >= 1 && lwf.rootMovie->currentFrame <= frames,
            "the playhead stays within the movie");
        for (std::size_t layer = 0; layer < lwf.data().layers.size(); ++layer) {
            // The result is discarded; the call is only there so the sanitizer can see each
            // layer's lookup at the current frame.
            lwf.layerState(layer);
        }
    }
    // There are five steps in the list above, and each may raise each event at most once, so 3
    // events allow up to 15 calls.
    fuzz::check(raised <= static_cast<int>(lwf.data().events.size()) * 5, "each advance passes the movie once at most");
    return 0;
}
