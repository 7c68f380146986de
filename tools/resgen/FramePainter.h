#pragma once

#include "tools/resgen/Canvas.h"
#include "tools/resgen/FrameList.h"
#include "tools/resgen/GlyphFace.h"

#include <map>
#include <set>
#include <string>

namespace resgen {

// Draws the placeholder picture of a frame. No frame carries its own name: the only text painted
// is the game's name on its logo. Every state the game shows is told apart by shape as well as
// colour, so it also reads in grey. The table in FramePainter.cpp says which painter of
// tools/resgen/painters/ draws each frame; a frame none of them takes is a plain shape in its
// family's colour, and is recorded (plainFrames). The colours are named in painters/Palette.h.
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

    // The frames painted so far that no painter took: they show their family's plain look.
    const std::set<std::string>& plainFrames() const { return _plainFrames; }

    // A frame with fewer pixels than this (or than it has) of alpha kMinPaintedAlpha or more paints
    // next to nothing.
    static constexpr int kMinPaintedPixels = 3;
    static constexpr int kMinPaintedAlpha = 32;
    static bool paintsNextToNothing(const Canvas& canvas);

    // The frames painted so far that paint next to nothing (a painter's missing case, a shape
    // drawn off its canvas): resgen accepts them only from its blank frames list.
    const std::set<std::string>& blankFrames() const { return _blankFrames; }

private:
    const GlyphFace& _logo;
    mutable std::map<std::string, std::string> _textFrames;
    mutable std::set<std::string> _plainFrames;
    mutable std::set<std::string> _blankFrames;
};

} // namespace resgen
