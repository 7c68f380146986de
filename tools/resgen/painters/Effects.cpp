#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>

namespace resgen {

// An effect is a disc in its family's colour (or the one its name names) that swells over its
// sequence.
bool paintEffect(Canvas& canvas, const FrameSpec& frame)
{
    const Rgba* named = namedColour(frame.name);
    const Rgba base = named != nullptr ? *named : kEffect;
    const int w = frame.width;
    const int h = frame.height;
    const float grow = 0.4f + 0.6f * (frame.sequenceIndex + 1) / frame.sequenceLength;
    const int ew = std::max(1, static_cast<int>(w * grow));
    const int eh = std::max(1, static_cast<int>(h * grow));
    canvas.fillEllipse((w - ew) / 2, (h - eh) / 2, ew, eh, base, shade(base, 0.55f));
    return true;
}

} // namespace resgen
