/*
 * Lays out a row of dzFlipCardNumber cards that show a non-negative integer, one decimal digit per
 * card, with an optional caption label at the strip's origin above them. cardValues turns the
 * integer into per-card values; init makes one card per value and layout places them left to
 * right; setValue recomputes the values and flips the cards that need it.
 */
#include "game/ui/widgets/dzFlipCardStripScore.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <algorithm>
#include <cmath>

namespace {

const engine::Color3B kCaptionColor { 241, 235, 181 };
constexpr float kDigitSpacing = -1.0f;

} // namespace

std::vector<int16_t> dzFlipCardStripScore::cardValues(int value, int digitCount, bool pad)
{
    // Negative digit counts and negative values are both taken as 0.
    const size_t count = static_cast<size_t>(std::max(digitCount, 0));
    std::vector<int16_t> values;
    int rest = std::max(value, 0);
    do {
        values.insert(values.begin(), static_cast<int16_t>(rest % 10));
        rest /= 10;
    } while (rest != 0);
    // A number with more digits than cards shows all nines: 12345 on three cards gives 9, 9, 9.
    if (values.size() > count) {
        values.assign(count, 9);
    }
    // With padding, zeros go in front; without it, blanks go after: 42 on four cards gives 0, 0,
    // 4, 2 padded and 4, 2, -1, -1 unpadded.
    values.insert(pad ? values.begin() : values.end(), count - values.size(),
        pad ? int16_t(0) : dzFlipCardNumber::kBlank);
    return values;
}

dzFlipCardStripScore* dzFlipCardStripScore::create(bool big, int value, int digitCount, bool pad)
{
    auto* strip = new dzFlipCardStripScore();
    if (!strip->init(big, value, digitCount, pad)) {
        delete strip;
        return nullptr;
    }
    strip->autorelease();
    return strip;
}

bool dzFlipCardStripScore::init(bool big, int value, int digitCount, bool pad)
{
    if (!engine::Node::init()) {
        return false;
    }
    caption = nullptr;
    digits = digitCount;
    zeroPad = pad;
    for (int16_t cardValue : cardValues(value, digitCount, pad)) {
        auto* card = new dzFlipCardNumber();
        if (!card->init(big, cardValue)) {
            delete card;
            return false;
        }
        card->autorelease();
        card->spacing = kDigitSpacing;
        addChild(card, 0, kDigitTag);
        cards.push_back(card);
    }
    layout();
    return true;
}

void dzFlipCardStripScore::layout()
{
    if (cards.empty()) {
        return;
    }
    // Cards are centred on their origin, so the first sits half a width right of 0 and each card's
    // top edge lies at y 0. Small cards 14 wide give x 7 for the first, then trunc(-1 + 14 + 7) =
    // 20 for the next, overlapping by one point.
    float x = std::trunc(cards.front()->background->getContentSize().width / 2);
    for (dzFlipCard* card : cards) {
        const engine::Size& size = card->background->getContentSize();
        card->setPosition(x, -size.height / 2);
        x = std::trunc(card->spacing + size.width + x);
    }
}

void dzFlipCardStripScore::setTitle(const std::string& text)
{
    if (caption) {
        caption->setString(text);
        return;
    }
    caption = dzCreateLabel(kCaptionFont, text, engine::TextHAlignment::LEFT);
    if (!caption) {
        return;
    }
    caption->setColor(kCaptionColor);
    caption->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(0.0f, 1.0f), 1);
    caption->setAlignment(engine::TextHAlignment::LEFT);
    caption->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    dzUseNearestFiltering(caption);
    caption->setGlobalZOrder(1.0f);
    addChild(caption);
    caption->setPosition(0.0f, 0.0f);
}

void dzFlipCardStripScore::setValue(int value)
{
    const std::vector<int16_t> values = cardValues(value, digits, zeroPad);
    size_t next = 0;
    for (dzFlipCard* card : cards) {
        auto* number = card->getTag() == kDigitTag ? dynamic_cast<dzFlipCardNumber*>(card) : nullptr;
        if (!number) {
            continue;
        }
        const int16_t old = number->getValue();
        // Values beyond the computed list fall back to 0 when padded, else blank.
        const int16_t now = next < values.size() ? values[next++]
            : zeroPad                             ? int16_t(0)
                                                  : dzFlipCardNumber::kBlank;
        number->setValue(now);
        // A card that was blank and stays blank does not flip; every other card flips at once,
        // even one whose digit is unchanged.
        if (old != dzFlipCardNumber::kBlank || now != dzFlipCardNumber::kBlank) {
            number->flip(0.0f);
        }
    }
}

void dzFlipCardStripScore::flip(const float& delay)
{
    for (dzFlipCard* card : cards) {
        // Passes the same delay to every card, so the whole strip starts flipping together.
        card->flip(delay);
    }
}
