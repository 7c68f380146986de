#pragma once

#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Label;
}
class dzFlipCard;

// A row of flip cards showing a non-negative integer in a fixed count of
// digit cards, zero-padded or followed by blank cards, with an optional
// caption above. A value with more digits than the strip has cards shows a
// nine on every digit card. Nothing shows until the strip is flipped.
//
// The strip's origin is the top-left corner of its first card; the cards
// hang below it, each overlapping the one before by one point. The cards are
// children of the strip, which owns them; `cards` lists them left to right
// (the digit cards, tagged kDigitTag, and any card a user inserts, such as a
// time's colon or a row's icon, which takes no digit). Main thread only.
class dzFlipCardStripScore : public engine::Node {
public:
    static constexpr int kDigitTag = 1;
    static constexpr const char* kCaptionFont = "fonts/TVL_eccentric_small.fnt";

    // Autoreleased; null when init fails. Negative values show as 0.
    static dzFlipCardStripScore* create(bool big, int value, int digits, bool zeroPad);

    using engine::Node::init;
    bool init(bool big, int value, int digits, bool zeroPad);

    // Creates the caption or changes its text.
    void setTitle(const std::string& text);
    // Places the cards of the list left to right.
    void layout();
    // New values for the digit cards, left to right; every digit card that
    // shows a digit counts up again at once, a blank card flips only when it
    // showed a digit before.
    void setValue(int value);
    // Flips every card of the list with the delay, left to right.
    void flip(const float& delay);

    // What the `digits` digit cards show for a value, left to right: its
    // decimal digits (nines on every card when it needs more cards), then
    // zeros in front with zero pad, else blank cards (-1) behind. A negative
    // value counts as 0.
    static std::vector<int16_t> cardValues(int value, int digits, bool zeroPad);

    int32_t digits = 0;
    std::vector<dzFlipCard*> cards;
    engine::Label* caption = nullptr;
    bool zeroPad = false;

protected:
    dzFlipCardStripScore() = default;
};
