/*
 * Shows a duration as a chain of two-digit, zero-padded score strips. split turns the seconds into
 * hours, minutes and seconds. init builds one strip per part, gives every part that has another to
 * its right a colon card, and makes each following part a child of the one before, placed
 * kPartSpacing to its right. Only the leftmost part is added to this node and carries the caption.
 * `strips` lists the parts from left to right, which is the order flip forwards the delay in.
 */
#include "game/ui/widgets/dzFlipCardStripTime.h"

#include "engine/rendering/text/Label.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "game/ui/widgets/dzFlipCardStripScore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The colon card of a part, its text placed at (-1, 2); false when it cannot be made.
bool appendColon(dzFlipCardStripScore* strip)
{
    dzFlipCardText* colon = dzFlipCardText::create(":");
    if (!colon) {
        return false;
    }
    colon->label->setPosition(-1.0f, 2.0f);
    // Pushed after the two digit cards, so layout puts the colon at the strip's right end.
    strip->cards.push_back(colon);
    strip->addChild(colon);
    strip->layout();
    return true;
}

} // namespace

dzFlipCardStripTime::Parts dzFlipCardStripTime::split(float seconds)
{
    // A NaN or negative time counts as 0; one too long for an int stops there.
    const double whole = std::isnan(seconds) ? 0.0 : std::trunc(static_cast<double>(seconds));
    // 3725.9 s truncates to 3725, giving 1 h, 2 min and 5 s.
    const auto total = static_cast<int32_t>(std::clamp(whole, 0.0, double(std::numeric_limits<int32_t>::max())));
    Parts parts;
    // Only the hours are capped; 360000 s (100 h) shows 99:00:00.
    parts.hours = std::min(total / 3600, kMaxHours);
    parts.minutes = (total / 60) % 60;
    parts.seconds = total % 60;
    return parts;
}

dzFlipCardStripTime* dzFlipCardStripTime::create(const std::string& title, float seconds)
{
    auto* strip = new dzFlipCardStripTime();
    if (!strip->init(title, seconds)) {
        delete strip;
        return nullptr;
    }
    strip->autorelease();
    return strip;
}

bool dzFlipCardStripTime::init(const std::string& title, float seconds)
{
    if (!engine::Node::init()) {
        return false;
    }
    strips.clear();
    const Parts parts = split(seconds);
    dzFlipCardStripScore* minutes = dzFlipCardStripScore::create(false, parts.minutes, 2, true);
    dzFlipCardStripScore* secs = dzFlipCardStripScore::create(false, parts.seconds, 2, true);
    // Any part failing makes init fail, so create returns null.
    if (!minutes || !secs || !appendColon(minutes)) {
        return false;
    }
    // This offset is in the minutes strip's space.
    secs->setPositionX(kPartSpacing);
    minutes->addChild(secs);
    if (parts.hours != 0) {
        dzFlipCardStripScore* hours = dzFlipCardStripScore::create(false, parts.hours, 2, true);
        if (!hours || !appendColon(hours)) {
            return false;
        }
        hours->setTitle(title);
        // With hours shown, the seconds land 78 points right of the hours.
        minutes->setPositionX(kPartSpacing);
        hours->addChild(minutes);
        addChild(hours);
        strips.push_back(hours);
    } else {
        minutes->setPosition(0.0f, 0.0f);
        minutes->setTitle(title);
        addChild(minutes);
    }
    // The order hours, minutes, seconds is the order flip uses.
    strips.push_back(minutes);
    strips.push_back(secs);
    return true;
}

void dzFlipCardStripTime::flip(const float& delay)
{
    for (dzFlipCardStripScore* strip : strips) {
        strip->flip(delay);
    }
}
