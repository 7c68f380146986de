#pragma once

#include "engine/scenegraph/Sprite.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "tests/support/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tvtest {

// The number of a HUD counter lies beside its icon: its letters share no more
// than half a point with the icon's box.
inline void expectNumberClearOfIcon(dzHUDCounter* counter, const std::string& what)
{
    engine::Rect ink;
    if (!counter || !counter->label || !counter->icon || !inkBox(counter->label, ink)) {
        ADD_FAILURE() << what << " shows no number";
        return;
    }
    const engine::Rect icon = worldBox(counter->icon);
    const float across = std::min(ink.getMaxX(), icon.getMaxX()) - std::max(ink.getMinX(), icon.getMinX());
    const float up = std::min(ink.getMaxY(), icon.getMaxY()) - std::max(ink.getMinY(), icon.getMinY());
    EXPECT_FALSE(across > 0.5f && up > 0.5f)
        << what << " '" << counter->label->getString() << "' (" << ink.getMinX() << ".." << ink.getMaxX()
        << ") lies under its icon (" << icon.getMinX() << ".." << icon.getMaxX() << ")";
}

} // namespace tvtest
