#pragma once

namespace engine {

// Horizontal placement of text lines inside a text box.
enum class TextHAlignment {
    LEFT = 0,
    CENTER = 1,
    RIGHT = 2,
};

// Vertical placement of a text block inside a text box.
enum class TextVAlignment {
    TOP = 0,
    CENTER = 1,
    BOTTOM = 2,
};

} // namespace engine
