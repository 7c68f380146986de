#pragma once

#include "tools/resgen/Canvas.h"
#include "tools/resgen/FrameList.h"
#include "tools/resgen/GlyphFace.h"

#include <map>
#include <string>

namespace resgen {

// Draws the placeholder picture of a frame. No frame carries its own name: the only text painted
// is the game's name on its logo. Most frames are a shape in the colour of their family, or of the
// colour word their name carries (pink, white, red, ...), with a light outline; along a numbered
// sequence the shape itself moves (a round one turns and its shine travels, a square one's stripes
// slide) so animations visibly play. Frames whose state the game shows get a look that tells the
// state by shape as well as colour, so it also reads in grey:
// - widget states keep their colour (normal blue, selected brick red, pressed dark brown, disabled
//   light grey, disabled and selected pale purple; the enabled ones dark enough for the light
//   captions) and add a rim: raised with a shadow at the bottom, a thick light frame, sunken with a
//   shadow at the top, a dashed rim, a thick dashed frame; arrow buttons point their way;
// - the settings switch is a dark track with its knob left (off) or a green track with its knob
//   right (on); the selection box of a bought card is an empty frame that thickens when selected;
// - padlocks open their shackle along their sequence: the hub's arena lock stays red and then
//   fades away, a card's lock turns from red to green; the hub's trees are firs and round trees;
// - the fourteen cards each have a colour of their own brightness and a symbol of their own;
//   the card back is cross-hatched and the arcade card slot an empty gold frame;
// - player one (willy) is blue in a cap, player two (najib, rajiv, max) orange and striped in a
//   turban, and so are their heads, floor buttons, barrels and rockets;
// - flip cards are blank faces that fold along their flip sequence;
// - barrels are hooped barrels, coins spinning discs, the time icon a clock, the wallet a purse;
//   challenge balloons are white and pink while they wait, the target yellow;
// - each trap carrier kind has a colour and a shape that shows what it fires.
// Full-window scenery layers are mostly transparent (rails, posts, bands, washes) so the layers
// under them stay visible.
class FramePainter {
public:
    // The logo face must stay open while the painter is used.
    explicit FramePainter(const GlyphFace& logoFace)
        : _logo(logoFace)
    {
    }

    static bool isKnownFamily(const std::string& family);

    // The text a frame carries ("" for none): only the logo family shows the game's name.
    static std::string textOf(const FrameSpec& frame);

    // A canvas of the frame's size with its picture.
    Canvas paint(const FrameSpec& frame) const;

    // The frames painted so far that carry text: frame name -> "kind text" ("logo Tovsholt").
    const std::map<std::string, std::string>& textFrames() const { return _textFrames; }

private:
    // False for a see-through full-window layer.
    bool paintScenery(Canvas& canvas, const FrameSpec& frame, Rgba base) const;
    // True when the frame has a look of its own, keyed by its name.
    bool paintNamed(Canvas& canvas, const FrameSpec& frame) const;
    void paintLogo(Canvas& canvas, const FrameSpec& frame) const;

    const GlyphFace& _logo;
    mutable std::map<std::string, std::string> _textFrames;
};

} // namespace resgen
