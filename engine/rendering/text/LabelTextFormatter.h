#pragma once

namespace engine {

class Label;

// Lays out the letters of an atlas label on the label's own fields: letter
// positions (top-left corners, points, y up from the bottom of the content
// box), line breaks for the maximum line width, and per-line alignment.
// Arithmetic runs in font pixels on integers. Main thread only.
class LabelTextFormatter {
public:
    // Places every UTF-16 unit and sets the content size; false (and no
    // letters) for empty text. Units after a line feed that leaves the fixed
    // height get no records.
    static bool createStringSprites(Label* label);
    // Re-breaks the text at spaces (and around CJK units) so lines fit the
    // maximum line width; a word longer than a line stays whole on its own.
    static bool multilineText(Label* label);
    // Moves each finished line for centre or right alignment.
    static bool alignText(Label* label);
};

} // namespace engine
