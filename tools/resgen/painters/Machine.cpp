#include "tools/resgen/painters/Painters.h"

namespace resgen {

// A card machine's cost or wallet sign: its light title reads on a dark band, its dark (or, out
// of service, red) digits in a white window below.
bool paintMachineSign(Canvas& canvas, const FrameSpec&)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba band { 45, 50, 62, 255 };
    canvas.fillRect(0, 0, w, h, band);
    canvas.strokeRect(0, 0, w, h, shade(band, 0.5f));
    const int top = h / 2;
    canvas.fillRect(3, top, w - 6, h - top - 3, { 255, 255, 255, 255 });
    canvas.strokeRect(3, top, w - 6, h - top - 3, shade(band, 0.3f));
    return true;
}

} // namespace resgen
