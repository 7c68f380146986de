#pragma once

#include "engine/foundation/Types.h"
#include "engine/scenegraph/Node.h"

#include <cstdint>
#include <vector>

namespace engine {
class Label;
}

// An integer drawn as one "fonts/TVL_gobly.fnt" label per digit, `spacing`
// points apart. As created it is right-aligned (the ones digit centred at
// x 0, the tens at -spacing...) and zero-padded to `maxDigits` places; a
// number too long for the places shows that many nines, and a number below 1
// shows zeros only. Digit labels are kept and reused: those past the shown
// count are hidden.
//
// To show another number, assign `value` and call updateDigits. The digit
// labels are children of the node. Main thread only.
class dzLabelNumber : public engine::Node {
public:
    static constexpr const char* kFont = "fonts/TVL_gobly.fnt";

    // Autoreleased, right-aligned and zero-padded, showing the value; null on failure.
    static dzLabelNumber* create(int value, float spacing, int maxDigits);

    void updateDigits();
    // The digit label of place `index`, made (black, white shadow 76 at
    // (0, -1)) and added when the index is past the last one made. Null only
    // when no label can be made.
    engine::Label* getDigitLabel(size_t index);
    // Colours every digit label made so far, not the node.
    void setColor(const engine::Color3B& color) override;

    std::vector<engine::Label*> digits;
    bool alignRight = false;
    float spacing = 10.0f;
    int32_t value = 0;
    int32_t maxDigits = 0;
    bool zeroPadding = false;

protected:
    dzLabelNumber() = default;

private:
    // The digits to show, kept between updates.
    std::vector<int32_t> _places;
};
