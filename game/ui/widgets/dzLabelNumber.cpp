/*
 * Shows an integer as a row of one-character labels, one per decimal place, set `spacing` apart.
 * create fills the fields and calls updateDigits. updateDigits splits value into places, then
 * clips or pads them to maxDigits. It then hides every label and shows the needed ones through
 * getDigitLabel, which grows the digits vector on demand. Changing a field alone redraws nothing;
 * updateDigits must follow.
 */
#include "game/ui/widgets/dzLabelNumber.h"

#include "engine/rendering/text/Label.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <algorithm>
#include <string>

dzLabelNumber* dzLabelNumber::create(int value, float spacing, int maxDigits)
{
    auto* number = new dzLabelNumber();
    if (!number->init()) {
        delete number;
        return nullptr;
    }
    number->alignRight = true;
    number->zeroPadding = true;
    number->value = value;
    number->spacing = spacing;
    number->maxDigits = maxDigits;
    number->updateDigits();
    number->autorelease();
    return number;
}

void dzLabelNumber::updateDigits()
{
    // The places are rebuilt on each call. For value 42, maxDigits 4, right-aligned: the loop
    // gives [2,4] and padding gives [2,4,0,0]. The labels then sit at x 0, -spacing, -2·spacing
    // and -3·spacing and read 0042.
    _places.clear();
    // Most significant place last when right-aligned, first otherwise.
    for (int32_t rest = value; rest > 0; rest /= 10) {
        const int32_t digit = rest % 10;
        if (alignRight) {
            _places.push_back(digit);
        } else {
            _places.insert(_places.begin(), digit);
        }
    }
    // A negative maxDigits counts as zero places. A longer number is replaced by that many nines,
    // so 123 with 2 places shows 99.
    const auto places = static_cast<size_t>(std::max(0, maxDigits));
    if (_places.size() > places) {
        _places.assign(places, 9);
    } else if (zeroPadding) {
        _places.insert(alignRight ? _places.end() : _places.begin(), places - _places.size(), 0);
    }

    for (engine::Label* digit : digits) {
        digit->setVisible(false);
    }
    for (size_t k = 0; k < _places.size(); ++k) {
        engine::Label* digit = getDigitLabel(k);
        // When a label cannot be made, this place and every later one stay hidden.
        if (!digit) {
            return;
        }
        digit->setVisible(true);
        digit->setString(std::string(1, static_cast<char>('0' + _places[k])));
        const float x = static_cast<float>(k) * spacing;
        digit->setPositionX(alignRight ? -x : x);
    }
}

engine::Label* dzLabelNumber::getDigitLabel(size_t index)
{
    while (digits.size() <= index) {
        engine::Label* digit = dzCreateLabel(kFont, "", engine::TextHAlignment::LEFT);
        if (!digit) {
            return nullptr;
        }
        digit->setColor(engine::Color3B(0, 0, 0));
        digit->enableShadow(engine::Color4B(255, 255, 255, 76), engine::Size(0.0f, -1.0f), 1);
        addChild(digit);
        digits.push_back(digit);
    }
    return digits[index];
}

void dzLabelNumber::setColor(const engine::Color3B& color)
{
    for (engine::Label* digit : digits) {
        digit->setColor(color);
    }
}
