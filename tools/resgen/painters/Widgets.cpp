#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace resgen {

namespace {

enum class WidgetState { Normal, Selected, Pressed, Disabled, DisabledSelected };

// Widget frames name their state in the suffix; the look follows it.
WidgetState widgetState(const std::string& name)
{
    if (endsWith(name, "_disabled_selected.png")) {
        return WidgetState::DisabledSelected;
    }
    if (endsWith(name, "_disabled.png")) {
        return WidgetState::Disabled;
    }
    if (contains(name, "_pressed")) {
        return WidgetState::Pressed;
    }
    if (endsWith(name, "_selected.png")) {
        return WidgetState::Selected;
    }
    return WidgetState::Normal;
}

Rgba stateColour(WidgetState state)
{
    switch (state) {
    case WidgetState::Selected:
        return kSelected;
    case WidgetState::Pressed:
        return kPressed;
    case WidgetState::Disabled:
        return kDisabled;
    case WidgetState::DisabledSelected:
        return kDisabledSelected;
    case WidgetState::Normal:
        break;
    }
    return kNormal;
}

// A rim of the given thickness, alternating two colours every two pixels along it.
void dashedRim(Canvas& canvas, int thickness, Rgba first, Rgba second)
{
    const int w = canvas.width();
    const int h = canvas.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int depth = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            if (depth < thickness) {
                canvas.setPixel(x, y, ((x + y) / 2) % 2 == 0 ? first : second);
            }
        }
    }
}

// The state's colour fills the middle; the rim tells the state by shape.
void paintWidgetState(Canvas& canvas, WidgetState state, Rgba base)
{
    const int w = canvas.width();
    const int h = canvas.height();
    // The raised and sunken edges keep to the rim, clear of any caption or number: a button's
    // text may stand low (a challenge's number) or high.
    const int band = std::min(2, std::max(1, h / 8));
    const int thick = std::max(1, std::min(w, h) / 10);
    canvas.fillRect(0, 0, w, h, base);
    switch (state) {
    case WidgetState::Normal:
        canvas.strokeRect(0, 0, w, h, shade(base, 0.55f));
        canvas.fillRect(1, h - 1 - band, w - 2, band, shade(base, -0.6f));
        break;
    case WidgetState::Selected:
        for (int i = 0; i < thick; ++i) {
            canvas.strokeRect(i, i, w - 2 * i, h - 2 * i, kHighlight);
        }
        break;
    case WidgetState::Pressed:
        canvas.strokeRect(0, 0, w, h, shade(base, -0.5f));
        canvas.fillRect(1, 1, w - 2, band, shade(base, -0.6f));
        break;
    case WidgetState::Disabled:
        dashedRim(canvas, 2, shade(base, 0.6f), base);
        break;
    case WidgetState::DisabledSelected:
        dashedRim(canvas, thick, shade(base, 0.8f), shade(base, -0.5f));
        break;
    }
}

// An arrow button: the state's colour and rim with a light arrow pointing its way (0 up, 1 down,
// 2 left, 3 right); disabled arrows show a bar, pointing nowhere.
void paintArrowButton(Canvas& canvas, WidgetState state, int direction)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    paintWidgetState(canvas, state, stateColour(state));
    const Rgba ink = state == WidgetState::Disabled || state == WidgetState::DisabledSelected
        ? kArrowInkDisabled
        : kArrowInk;
    const float m = std::max(1.5f, std::min(w, h) * 0.2f);
    switch (direction) {
    case 0:
        canvas.fillTriangle(w / 2, m, m, h - m, w - m, h - m, ink);
        break;
    case 1:
        canvas.fillTriangle(m, m, w - m, m, w / 2, h - m, ink);
        break;
    case 2:
        canvas.fillTriangle(m, h / 2, w - m, m, w - m, h - m, ink);
        break;
    case 3:
        canvas.fillTriangle(m, m, w - m, h / 2, m, h - m, ink);
        break;
    default:
        canvas.fillRect(static_cast<int>(m), static_cast<int>(h / 2 - 1), static_cast<int>(w - 2 * m), 2, ink);
        break;
    }
}

int arrowDirection(const std::string& name)
{
    static const char* const kWays[] = { "_up", "_down", "_left", "_right" };
    for (int i = 0; i < 4; ++i) {
        if (contains(name, kWays[i])) {
            return i;
        }
    }
    return -1;
}

} // namespace

// The settings switch: off is a grey track with a dark ring knob on the left, on a green track
// with a white knob and a bar on the right; a selected switch has a yellow frame. Both tracks
// stand out from the dark boards they lie on.
bool paintSwitch(Canvas& canvas, const FrameSpec& frame)
{
    const bool on = contains(frame.name, "_on_");
    const bool selected = endsWith(frame.name, "_selected.png");
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba track = on ? kSwitchOn : kSwitchOff;
    canvas.fillEllipse(0, 0, h, h, track, track);
    canvas.fillEllipse(w - h, 0, h, h, track, track);
    canvas.fillRect(h / 2, 0, w - h, h, track);
    const int knob = h - 4;
    const int knobX = on ? w - 2 - knob : 2;
    if (on) {
        canvas.fillEllipse(knobX, 2, knob, knob, kShine, kSwitchKnobRim);
        canvas.fillRect(knobX - knob / 2 - 2, h / 2 - knob / 4, 2, knob / 2, kShine);
    } else {
        const Rgba ring = kSwitchKnobOff;
        canvas.fillEllipse(knobX, 2, knob, knob, ring, ring);
        canvas.fillEllipse(knobX + knob / 4, 2 + knob / 4, knob / 2, knob / 2, track, track);
    }
    if (selected) {
        canvas.strokeRect(0, 0, w, h, kHighlight);
        canvas.strokeRect(1, 1, w - 2, h - 2, kHighlight);
    }
    return true;
}

// The box over a bought card: an empty frame, thick and bright while selected.
bool paintCardBox(Canvas& canvas, const FrameSpec& frame)
{
    const bool selected = endsWith(frame.name, "_selected.png");
    const int w = canvas.width();
    const int h = canvas.height();
    const int thickness = selected ? std::max(2, std::min(w, h) / 10) : 2;
    const Rgba rim = selected ? kHighlight : kCardBoxRim;
    for (int i = 0; i < thickness; ++i) {
        canvas.strokeRect(i, i, w - 2 * i, h - 2 * i, rim);
    }
    if (selected) {
        canvas.strokeRect(thickness, thickness, w - 2 * thickness, h - 2 * thickness, kShine);
    }
    return true;
}

// The arena's push and loop arrow: a double-headed bar (the game turns it upright for the loop)
// whose heads pulse outwards along its sequence.
bool paintPushArrow(Canvas& canvas, const FrameSpec& frame)
{
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    const float reach = 1.0f + 2.0f * sequenceAt(frame);
    const Rgba ink = kPushArrow;
    const Rgba dark = kPushArrowEdge;
    for (const auto& [colour, grow] : { std::pair { dark, 1.0f }, std::pair { ink, 0.0f } }) {
        const float head = h * 0.35f + grow;
        canvas.fillTriangle(4.0f - reach - grow, h / 2, w * 0.4f, h / 2 - head, w * 0.4f, h / 2 + head, colour);
        canvas.fillTriangle(w - 4.0f + reach + grow, h / 2, w * 0.6f, h / 2 - head, w * 0.6f, h / 2 + head, colour);
        canvas.fillRect(static_cast<int>(w * 0.3f), static_cast<int>(h / 2 - 2 - grow), static_cast<int>(w * 0.4f),
            static_cast<int>(4 + 2 * grow), colour);
    }
    return true;
}

// A flip card: a blank face, squashed while it flips, with its hinge shown as notches in both
// sides; the digit in the middle stays clear of any line.
bool paintFlipCard(Canvas& canvas, const FrameSpec& frame)
{
    const Rgba face = kFlipCard;
    static const float kScale[] = { 1.0f, 0.6f, 0.2f, 0.45f, 0.8f };
    const int w = frame.width;
    const int h = frame.height;
    const float scale = frame.sequenceLength == 5 ? kScale[frame.sequenceIndex]
                                                  : 1.0f - 0.8f * frame.sequenceIndex / std::max(1, frame.sequenceLength);
    const int shown = std::max(2, static_cast<int>(std::lround(h * scale)));
    const int top = (h - shown) / 2;
    canvas.fillRect(0, top, w, shown, face);
    canvas.strokeRect(0, top, w, shown, shade(face, -0.35f));
    const Rgba hinge = shade(face, -0.6f);
    const int notch = std::max(2, w / 7);
    canvas.fillRect(0, h / 2 - 1, notch, 2, hinge);
    canvas.fillRect(w - notch, h / 2 - 1, notch, 2, hinge);
    return true;
}

// A button in the state its suffix names: normal blue with a raised rim and a
// shadow at the bottom, selected brick red in a thick light frame, pressed dark brown sunken with a
// shadow at the top, disabled light grey with a dashed rim, disabled and selected pale purple with a
// thick dashed frame. Arrow buttons point their way; the hub's mode selector is a plain board.
bool paintWidget(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    const WidgetState state = widgetState(name);
    if (contains(name, "menu_btn_arrow")) {
        paintArrowButton(canvas, state, arrowDirection(name));
        return true;
    }
    // The hub's mode selector is a plain board that stands apart from its blue arrows, which
    // fade into it.
    // Pressed, it is a shade darker and sunken; its dark caption reads on both.
    if (contains(name, "gameselector_")) {
        const Rgba board = kSelectorBoard;
        if (state == WidgetState::Pressed) {
            paintWidgetState(canvas, state, shade(board, -0.2f));
        } else {
            canvas.fillRect(0, 0, frame.width, frame.height, board);
            canvas.strokeRect(0, 0, frame.width, frame.height, shade(board, 0.55f));
        }
        return true;
    }
    paintWidgetState(canvas, state, stateColour(state));
    paintStripes(canvas, frame, shade(stateColour(state), -0.4f));
    if (contains(name, "numberselector")) {
        // A light window behind the dark number, left of its arrows.
        const int x = frame.width / 2 + (contains(name, "_retry_") ? -5 : 1) - 11;
        const Rgba window = kNumberWindow;
        canvas.fillRect(x, 6, 22, frame.height - 12, window);
        canvas.strokeRect(x, 6, 22, frame.height - 12, shade(stateColour(state), -0.5f));
    }
    return true;
}

// A carved pillar beside the shop's row: darker than the board, banded.
bool paintPoolOrnament(Canvas& canvas, const FrameSpec& frame)
{
    const Rgba wood = shade(kBoard, -0.35f);
    canvas.fillRect(0, 0, frame.width, frame.height, wood);
    for (int y = 6; y < frame.height - 4; y += 12) {
        canvas.fillRect(2, y, frame.width - 4, 3, shade(wood, 0.35f));
    }
    canvas.strokeRect(0, 0, frame.width, frame.height, shade(wood, -0.5f));
    return true;
}

// The stage curtains at the window's sides: red velvet in deep folds, darker towards the top,
// with a gold trim down the edge that faces the arena (the frame's right edge; the right curtain
// is its mirror).
bool paintCurtain(Canvas& canvas, const FrameSpec&)
{
    const int w = canvas.width();
    const int h = canvas.height();
    for (int y = 0; y < h; ++y) {
        const float high = 1.0f - static_cast<float>(y) / h;
        for (int x = 0; x < w; ++x) {
            const float fold = std::cos(6.2831853f * (x + 0.5f) / 11.0f);
            canvas.setPixel(x, y, shade(kCurtainRed, 0.22f * fold - 0.3f * high * high));
        }
    }
    canvas.fillRect(w - 3, 0, 2, h, kCurtainGold);
    canvas.fillRect(w - 1, 0, 1, h, shade(kCurtainGold, -0.5f));
    // A gold tie-back a third of the way up.
    const int tie = h * 2 / 3;
    canvas.fillRect(0, tie, w - 3, 3, kCurtainGold);
    canvas.fillRect(0, tie + 3, w - 3, 1, shade(kCurtainGold, -0.5f));
    return true;
}

// The loading scene's spinner (the scene turns it): eight dots round a ring, fading from the
// brightest, so the turn shows, about a teal hub.
bool paintLoadingIndicator(Canvas& canvas, const FrameSpec&)
{
    Brush b(canvas, 16, 16);
    b.disc(8, 8, 2.5f, kTitle);
    for (int k = 0; k < 8; ++k) {
        const float a = kTurn * k / 8;
        const float r = k == 0 ? 1.9f : 1.4f;
        b.disc(8 + 5.5f * std::cos(a), 8 + 5.5f * std::sin(a), r, withAlpha(kCream, 1.0f - k * 0.1f));
    }
    return true;
}

// The credits board's fades at the top and bottom of the scrolling list: the board's wood, opaque
// at the outer edge and clear towards the list.
bool paintCreditsFade(Canvas& canvas, const FrameSpec& frame)
{
    const bool top = contains(frame.name, "_top.");
    if (!top && !contains(frame.name, "_bottom.")) {
        return false;
    }
    const Rgba clear { kBoard.r, kBoard.g, kBoard.b, 0 };
    canvas.fillGradient(0, 0, frame.width, frame.height, top ? kBoard : clear, top ? clear : kBoard);
    return true;
}

} // namespace resgen
