#pragma once

#include "tools/resgen/Canvas.h"
#include "tools/resgen/FrameList.h"
#include "tools/resgen/GlyphFace.h"

#include <string>

namespace resgen {

// Draws the placeholder picture of a frame: a shape in the colour of its family with a light
// outline, the frame's name in small text where it fits, and for a numbered sequence a marker that
// moves along the bottom edge from the first frame to the last, so animations visibly play.
// Widget frames are coloured by their state suffix: normal blue, selected yellow, pressed orange,
// disabled grey, disabled and selected purple. Full-window scenery layers are mostly transparent
// (rails, posts, bands, washes) so the layers under them stay visible.
class FramePainter {
public:
    // The label face must stay open while the painter is used.
    explicit FramePainter(const GlyphFace& labelFace)
        : _label(labelFace)
    {
    }

    static bool isKnownFamily(const std::string& family);

    // A canvas of the frame's size with its picture.
    Canvas paint(const FrameSpec& frame) const;

private:
    // False for a see-through full-window layer.
    bool paintScenery(Canvas& canvas, const FrameSpec& frame, Rgba base) const;
    void paintLabel(Canvas& canvas, const FrameSpec& frame, Rgba background) const;
    void paintSequenceMarker(Canvas& canvas, const FrameSpec& frame) const;

    const GlyphFace& _label;
};

} // namespace resgen
