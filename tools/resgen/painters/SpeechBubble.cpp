#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <cmath>

namespace resgen {

namespace {

constexpr int kCornerRadius = 6;

// How far the outline stands in from the side at `rows` rows from the rounded edge.
int cornerInset(int rows)
{
    if (rows >= kCornerRadius) {
        return 0;
    }
    const float dy = kCornerRadius - rows - 0.5f;
    return static_cast<int>(std::lround(kCornerRadius - std::sqrt(kCornerRadius * kCornerRadius - dy * dy)));
}

// One row of the bubble: cream between the outline's two pixels, standing in by `inset`.
void bubbleRow(Canvas& canvas, int y, int inset)
{
    const int w = canvas.width();
    canvas.fillRect(inset, y, w - 2 * inset, 1, kCream);
    canvas.setPixel(inset, y, kBubbleInk);
    canvas.setPixel(w - 1 - inset, y, kBubbleInk);
}

} // namespace

// The director's speech bubble in three pieces stacked bottom to top by the game: the top with
// its rounded corners, a one-row middle stretched to the text's height, and the bottom with its
// rounded corners and the tail pointing down at the director under the bubble's left part.
bool paintSpeechBubble(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    const int w = canvas.width();
    const int h = canvas.height();
    if (contains(name, "_middle.")) {
        for (int y = 0; y < h; ++y) {
            bubbleRow(canvas, y, 0);
        }
        return true;
    }
    const bool top = contains(name, "_top.");
    if (!top && !contains(name, "_bottom.")) {
        return false;
    }
    // The bottom piece keeps its lowest rows for the tail.
    const int body = top ? h : h - 4;
    for (int row = 0; row < body; ++row) {
        const int y = top ? body - 1 - row : row;
        const int edge = body - 1 - row;
        bubbleRow(canvas, y, cornerInset(edge));
        if (edge == 0 || cornerInset(edge) != cornerInset(edge + 1)) {
            // The outline along the rounded edge.
            const int inset = cornerInset(edge);
            const int inner = edge + 1 < body ? cornerInset(edge + 1) : inset;
            canvas.fillRect(inset, y, inner - inset + 1, 1, kBubbleInk);
            canvas.fillRect(w - 1 - inner, y, inner - inset + 1, 1, kBubbleInk);
        }
    }
    canvas.fillRect(kCornerRadius, top ? 0 : body - 1, w - 2 * kCornerRadius, 1, kBubbleInk);
    if (!top) {
        Brush b(canvas, static_cast<float>(w), static_cast<float>(h));
        const float tip = w * 0.2f;
        b.tri(tip - 6.0f, body - 1.0f, tip + 4.0f, body - 1.0f, tip - 2.0f, static_cast<float>(h), kBubbleInk);
        b.tri(tip - 4.5f, body - 1.5f, tip + 2.5f, body - 1.5f, tip - 2.0f, h - 1.6f, kCream);
    }
    return true;
}

} // namespace resgen
