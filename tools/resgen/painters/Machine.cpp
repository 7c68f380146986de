#include "tools/resgen/painters/Painters.h"

#include "tools/resgen/painters/Brush.h"
#include "tools/resgen/painters/Common.h"
#include "tools/resgen/painters/Palette.h"

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {

// The machine front's parts lie on one plan (points, y up, origin at the board's centre); each
// frame is painted where its sprite sits on that plan, so holes and parts line up:
//   board 200 x 120 at (0, 0); button 40 x 20 at (0, -25); the reel's window x -80..80,
//   y -17..23 (cards 28 x 36 at y 3); face 48 x 40 at (0, 34) behind the board, face front
//   48 x 40 at (0, 44) over it; cursor 8 x 16 at (1, -14); hands 24 x 24 at (-34, -27) and
//   (36, -27), anchored at (0.5, 0.1).
constexpr int kBoardW = 200;
constexpr int kBoardH = 120;
// The board's pixel of a plan point.
constexpr int boardX(int x) { return x + kBoardW / 2; }
constexpr int boardY(int y) { return kBoardH / 2 - y; }

// The hole the button shows through: the button's whole frame (plan x -20..20, y -35..-15).
constexpr int kButtonHoleLeft = boardX(-20);
constexpr int kButtonHoleTop = boardY(-15);
constexpr int kButtonHoleW = 40;
constexpr int kButtonHoleH = 20;
// The hole the face shows through: the face's part above the reel's window (plan x -22..22,
// y 23..52).
constexpr int kFaceHoleLeft = boardX(-22);
constexpr int kFaceHoleTop = boardY(52);
constexpr int kFaceHoleW = 44;
constexpr int kFaceHoleH = 29;
// The reel's recess behind the cards (plan x -80..80, y -15..23).
constexpr int kRecessLeft = boardX(-80);
constexpr int kRecessTop = boardY(23);
constexpr int kRecessW = 160;
constexpr int kRecessH = 38;
// The glass pane of the board's lower part (plan y -57..-19, inside the rim): a player climbing to
// the button, behind the board, shows through it.
constexpr int kGlassTop = boardY(-19);
constexpr int kGlassBottom = boardY(-57);

void clearRect(Canvas& canvas, int x, int y, int w, int h)
{
    canvas.fillRect(x, y, w, h, kClear);
}

void rivet(Canvas& canvas, int x, int y)
{
    canvas.fillRect(x, y, 2, 2, shade(kMachineMetal, 0.5f));
    canvas.setPixel(x + 1, y + 1, kMachineDark);
}

// The board: a riveted steel plate with a dark recess behind the reel's cards, a gold frame
// round it, a glass pane below, and see-through holes where the face and the button behind it show.
void paintBoard(Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.fillRect(0, 0, w, h, kMachineMetal);
    canvas.strokeRect(0, 0, w, h, kMachineDark);
    canvas.strokeRect(1, 1, w - 2, h - 2, shade(kMachineMetal, 0.35f));
    canvas.strokeRect(2, 2, w - 4, h - 4, shade(kMachineMetal, -0.3f));
    // The glass in a dark frame, two faint glints slanting across it.
    canvas.strokeRect(3, kGlassTop - 1, w - 6, kGlassBottom - kGlassTop + 2, kMachineDark);
    canvas.fillRect(4, kGlassTop, w - 8, kGlassBottom - kGlassTop, kMachineGlass);
    for (const int start : { 20, 150 }) {
        for (int y = kGlassTop; y < kGlassBottom; ++y) {
            canvas.fillRect(start + (kGlassBottom - y) / 2, y, 3, 1, kMachineGlassGlint);
        }
    }
    for (const int x : { 5, w - 7 }) {
        for (const int y : { 5, h - 7 }) {
            rivet(canvas, x, y);
        }
    }
    // Side panels: vents.
    for (int y = kRecessTop + 4; y < kRecessTop + kRecessH - 2; y += 4) {
        canvas.fillRect(6, y, 10, 2, kMachineDark);
        canvas.fillRect(w - 16, y, 10, 2, kMachineDark);
    }
    // The reel's recess in its gold frame.
    canvas.fillRect(kRecessLeft - 2, kRecessTop - 2, kRecessW + 4, kRecessH + 4, kSlotGold);
    canvas.fillRect(kRecessLeft - 1, kRecessTop - 1, kRecessW + 2, kRecessH + 2, shade(kSlotGold, -0.45f));
    canvas.fillRect(kRecessLeft, kRecessTop, kRecessW, kRecessH, kMachineRecess);
    // The face's hole, its top rounded, in a dark rim.
    canvas.fillRect(kFaceHoleLeft - 2, kFaceHoleTop + 4, kFaceHoleW + 4, kFaceHoleH - 2, kMachineDark);
    canvas.fillEllipse(kFaceHoleLeft - 2, kFaceHoleTop - 2, kFaceHoleW + 4, 16, kMachineDark, kMachineDark);
    clearRect(canvas, kFaceHoleLeft, kFaceHoleTop + 6, kFaceHoleW, kFaceHoleH - 6);
    canvas.fillEllipse(kFaceHoleLeft, kFaceHoleTop, kFaceHoleW, 14, kClear, kClear);
    // The button's hole in a dark bezel.
    canvas.fillRect(kButtonHoleLeft - 2, kButtonHoleTop, kButtonHoleW + 4, kButtonHoleH + 2, kMachineDark);
    clearRect(canvas, kButtonHoleLeft, kButtonHoleTop, kButtonHoleW, kButtonHoleH);
}

// The push button: a red cap on a collar in a dark housing that fills the frame (the board's
// hole). `lift` raises the cap (3 up, 0 pressed flat), `glow` (-1 to 1) lights or darkens it.
void paintPushButton(Canvas& canvas, int lift, float glow)
{
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.fillRect(0, 0, w, h, kMachineRecess);
    // A wide low collar at the bottom.
    const int collarTop = h - 7;
    canvas.fillRect(1, collarTop, w - 2, 6, shade(kMachineMetal, -0.3f));
    canvas.fillRect(2, collarTop + 1, w - 4, 4, shade(kMachineMetal, 0.1f));
    canvas.fillRect(1, h - 1, w - 2, 1, kMachineDark);
    // The cap: a wide dome standing on the collar.
    const Rgba cap = shade(kMachineButton, 0.55f * glow);
    const Rgba rim = shade(cap, -0.55f);
    const int capW = w - 10;
    const int capH = 8 + lift;
    const int capTop = collarTop - capH + 3;
    canvas.fillRect(5, capTop + capH / 2, capW, capH - capH / 2, cap);
    canvas.fillEllipse(5, capTop, capW, capH, cap, rim);
    canvas.fillRect(5, capTop + capH / 2, 1, capH - capH / 2, rim);
    canvas.fillRect(5 + capW - 1, capTop + capH / 2, 1, capH - capH / 2, rim);
    canvas.fillRect(5, collarTop + 1, capW, 1, rim);
    if (lift > 0) {
        // A shine on a raised cap.
        canvas.fillRect(10, capTop + 2, capW / 3, 1, shade(cap, 0.6f));
    }
}

// The head behind the board: a lamp-lit steel face, dim with two closed lids while the machine
// waits, bright with round staring eyes while it picks. Its rows 0..30 show above the reel.
void paintFace(Canvas& canvas, bool open)
{
    const int w = canvas.width();
    const Rgba skin = open ? kMachineFaceLit : kMachineFace;
    const Rgba ink = kMachineDark;
    canvas.fillRect(0, 0, w, canvas.height(), skin);
    // Eyes on row 14 (plan y 40), 10 points either side.
    for (const int cx : { w / 2 - 10, w / 2 + 10 }) {
        if (open) {
            canvas.fillEllipse(cx - 7, 7, 14, 14, kWhitePixel, ink);
            Brush(canvas).disc(cx + 0.5f, 15.0f, 3.0f, ink);
        } else {
            canvas.fillRect(cx - 6, 14, 12, 2, ink);
            canvas.fillRect(cx - 5, 16, 2, 1, ink);
            canvas.fillRect(cx + 3, 16, 2, 1, ink);
        }
    }
    // The mouth (plan y 28): a grille, wide open while picking.
    const int mouthH = open ? 5 : 2;
    canvas.fillRect(w / 2 - 8, 26 - mouthH / 2, 16, mouthH, ink);
    if (open) {
        for (int x = w / 2 - 6; x < w / 2 + 8; x += 4) {
            canvas.fillRect(x, 25, 2, 3, kWhitePixel);
        }
    }
}

// The head's front: a domed steel cap with a lamp and two bolts at its sides; see-through below
// the brow, where the face shows.
void paintFaceFront(Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba steel = shade(kMachineMetal, 0.15f);
    canvas.fillEllipse(0, 0, w, 22, steel, kMachineDark);
    canvas.fillRect(0, 10, w, 4, steel);
    canvas.fillRect(0, 13, w, 2, kMachineDark);
    canvas.fillRect(0, 10, 1, 4, kMachineDark);
    canvas.fillRect(w - 1, 10, 1, 4, kMachineDark);
    // The lamp on top.
    canvas.fillEllipse(w / 2 - 4, 1, 8, 7, kMachineLamp, kMachineDark);
    // Side bolts reaching down the cheeks.
    for (const int x : { 0, w - 4 }) {
        canvas.fillRect(x, 14, 4, h - 14, steel);
        canvas.strokeRect(x, 14, 4, h - 14, kMachineDark);
        canvas.fillRect(x + 1, 20, 2, 2, shade(steel, 0.5f));
    }
}

// A hand: a cuff and palm low down, three thin claw fingers above with gaps between them, so the
// reel's cards behind the upper part still show. The thumb points to the reel.
void paintHand(Canvas& canvas, bool left)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba glove = kMachineHand;
    const Rgba ink = kMachineDark;
    // Cuff (rows 17..23) and palm (rows 11..17).
    canvas.fillRect(5, 17, w - 10, h - 17, shade(kMachineMetal, -0.2f));
    canvas.strokeRect(5, 17, w - 10, h - 17, ink);
    canvas.fillRect(7, 19, w - 14, 1, shade(kMachineMetal, 0.4f));
    canvas.fillEllipse(3, 9, w - 6, 10, glove, ink);
    // Fingers: thin, apart.
    for (const int x : { 6, 11, 16 }) {
        canvas.fillRect(x, 2, 3, 9, glove);
        canvas.fillRect(x - 1, 2, 1, 9, ink);
        canvas.fillRect(x + 3, 2, 1, 9, ink);
        canvas.fillRect(x, 1, 3, 1, ink);
    }
    // The thumb sticks out towards the middle of the machine.
    const int thumbX = w - 4;
    canvas.fillRect(thumbX, 8, 4, 3, glove);
    canvas.strokeRect(thumbX, 7, 4, 5, ink);
    if (!left) {
        // Mirror: the hands face each other.
        Canvas mirrored(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                mirrored.setPixel(w - 1 - x, y, canvas.pixel(x, y));
            }
        }
        canvas.copyFrom(mirrored, 0, 0);
    }
}

// A vertical run of chain links, alternately seen face-on (an open ring) and edge-on (a bar).
void paintLinks(Canvas& canvas, int cx, int top, int bottom)
{
    const Rgba iron = shade(kMachineMetal, 0.3f);
    for (int y = top, k = 0; y < bottom; y += 5, ++k) {
        if (k % 2 == 0) {
            canvas.strokeRect(cx - 2, y, 5, 6, kMachineDark);
            canvas.strokeRect(cx - 1, y + 1, 3, 4, iron);
            canvas.fillRect(cx, y + 2, 1, 2, kClear);
        } else {
            canvas.fillRect(cx - 1, y, 3, 6, kMachineDark);
            canvas.fillRect(cx, y + 1, 1, 4, iron);
        }
    }
}

// The cursor: an upward arrowhead on a thin stem, pointing at the card above it.
void paintCursor(Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.fillTriangle(w / 2.0f, 0.0f, -0.5f, 7.5f, w + 0.5f, 7.5f, kMachineDark);
    canvas.fillTriangle(w / 2.0f, 1.5f, 1.0f, 6.5f, w - 1.0f, 6.5f, kMachineLamp);
    canvas.fillRect(w / 2 - 1, 7, 2, h - 7, kMachineDark);
    canvas.fillRect(w / 2 - 1, 7, 1, h - 8, kMachineLamp);
}

// The out-of-service sign: a hanging plank with a band of red and white hazard stripes over a red
// no-entry disc.
void paintOutOfService(Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.fillRect(0, 0, w, h, kOutOfServicePlank);
    canvas.strokeRect(0, 0, w, h, kMachineDark);
    for (int y = 2; y < h - 2; ++y) {
        for (int x = 2; x < w - 2; ++x) {
            if (y < 8) {
                canvas.setPixel(x, y, (x + y) / 4 % 2 == 0 ? kLockRed : kWhitePixel);
            }
        }
    }
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    Brush b(canvas);
    b.disc(cx, cy, 10.0f, kLockRed);
    b.disc(cx, cy, 7.0f, kWhitePixel);
    canvas.fillRect(static_cast<int>(cx) - 7, static_cast<int>(cy) - 2, 14, 4, kLockRed);
    b.ring(cx, cy, 10.0f, 11.0f, kMachineDark);
}

} // namespace

// A card machine's cost or wallet sign: its light title reads on a dark band, its digits (light,
// or red out of service) in a black window below.
bool paintMachineSign(Canvas& canvas, const FrameSpec&)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const Rgba band = kMachineSignBand;
    canvas.fillRect(0, 0, w, h, band);
    canvas.strokeRect(0, 0, w, h, shade(band, 0.5f));
    const int top = h / 2;
    canvas.fillRect(3, top, w - 6, h - top - 3, kMachineSignWindow);
    canvas.strokeRect(3, top, w - 6, h - top - 3, shade(band, 0.3f));
    return true;
}

bool paintMachinePart(Canvas& canvas, const FrameSpec& frame)
{
    const std::string& name = frame.name;
    if (contains(name, "_sign_cost.") || contains(name, "_sign_wallet.")) {
        return paintMachineSign(canvas, frame);
    }
    if (contains(name, "_out_of_service_sign.")) {
        paintOutOfService(canvas);
    } else if (contains(name, "_board.")) {
        paintBoard(canvas);
    } else if (contains(name, "_button_pressed.")) {
        paintPushButton(canvas, 0, -0.6f);
    } else if (contains(name, "_button_normal_")) {
        // The idle blink: the cap flashes bright and dark by turns, brightest mid-way, and rests
        // in its own red on the last frame (the one shown between blinks).
        const float at = sequenceAt(frame);
        const float glow = frame.sequenceIndex % 2 == 0 ? 0.5f + 0.3f * std::sin(3.1415927f * at) : -0.3f;
        paintPushButton(canvas, 3, frame.sequenceIndex == frame.sequenceLength - 1 ? 0.0f : glow);
    } else if (contains(name, "_face_front.")) {
        paintFaceFront(canvas);
    } else if (contains(name, "_face_eyesopen.")) {
        paintFace(canvas, true);
    } else if (contains(name, "_face_eyesclosed.")) {
        paintFace(canvas, false);
    } else if (contains(name, "_handleft.")) {
        paintHand(canvas, true);
    } else if (contains(name, "_handright.")) {
        paintHand(canvas, false);
    } else if (contains(name, "_chains.")) {
        // Two chains hold the machine up at its sides.
        paintLinks(canvas, 4, 0, canvas.height());
        paintLinks(canvas, canvas.width() - 5, 0, canvas.height());
    } else if (contains(name, "_chain.")) {
        paintLinks(canvas, canvas.width() / 2, 0, canvas.height());
    } else if (contains(name, "_cursor.")) {
        paintCursor(canvas);
    } else {
        return false;
    }
    return true;
}

} // namespace resgen
