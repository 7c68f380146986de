/*
 * Test helpers that measure where a HUD counter's number is really drawn. inkBox joins the boxes
 * of the label's shown letters and maps the result to world space. expectNumberClearOfIcon
 * compares that box with the icon's world box and records a failure when they overlap.
 */
#pragma once

#include "engine/foundation/math/AffineTransform.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/arena/hud/dzHUDCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tvtest {

// The window area the label's letters cover; false for a label that draws no letter.
inline bool inkBox(engine::Label* label, engine::Rect& box)
{
    label->getContentSize();
    bool any = false;
    const std::vector<engine::Label::LetterInfo>& letters = label->getLettersInfo();
    // The loop stops at the smaller of the show limit and the letter list, so only letters that
    // can be drawn are counted.
    const int count = std::min(label->getLimitShowCount(), static_cast<int>(letters.size()));
    for (int i = 0; i < count; ++i) {
        const engine::Label::LetterInfo& letter = letters[static_cast<size_t>(i)];
        // Letters with no valid glyph or no area add nothing to the box.
        if (!letter.def.validDefinition || letter.contentSize.width <= 0.0f || letter.contentSize.height <= 0.0f) {
            continue;
        }
        // The box's bottom is taken as y minus the height, so the letter's y is treated as its top
        // edge.
        const engine::Rect local(letter.position.x, letter.position.y - letter.contentSize.height,
            letter.contentSize.width, letter.contentSize.height);
        // The first letter starts the box and each later one widens it.
        box = any ? box.unionWithRect(local) : local;
        any = true;
    }
    if (any) {
        box = engine::RectApplyAffineTransform(box, label->getNodeToWorldAffineTransform());
    }
    return any;
}

// The number of a HUD counter lies beside its icon: its letters share no more
// than half a point with the icon's box.
inline void expectNumberClearOfIcon(dzHUDCounter* counter, const std::string& what)
{
    engine::Rect ink;
    if (!counter || !counter->label || !counter->icon || !inkBox(counter->label, ink)) {
        ADD_FAILURE() << what << " shows no number";
        return;
    }
    const engine::Size& size = counter->icon->getContentSize();
    const engine::Rect icon = engine::RectApplyAffineTransform(
        engine::Rect(0.0f, 0.0f, size.width, size.height), counter->icon->getNodeToWorldAffineTransform());
    // These are the overlap lengths on each axis, and zero or less means the boxes are apart on
    // that axis. For example, ink 10..20 and icon 18..30 overlap by 2 across, so a failure also
    // needs more than 0.5 up.
    const float across = std::min(ink.getMaxX(), icon.getMaxX()) - std::max(ink.getMinX(), icon.getMinX());
    const float up = std::min(ink.getMaxY(), icon.getMaxY()) - std::max(ink.getMinY(), icon.getMinY());
    EXPECT_FALSE(across > 0.5f && up > 0.5f)
        << what << " '" << counter->label->getString() << "' (" << ink.getMinX() << ".." << ink.getMaxX()
        << ") lies under its icon (" << icon.getMinX() << ".." << icon.getMaxX() << ")";
}

} // namespace tvtest
