#pragma once

#include "tools/resgen/FrameList.h"
#include "tools/resgen/FramePainter.h"
#include "tools/resgen/OutputFolder.h"

namespace resgen {

// Writes one sprite sheet: every frame painted, packed into one power-of-two atlas (at most
// kMaxAtlasSide square) with a one-pixel extruded border around each frame, the atlas as
// <path>.png and the frame list as <path>.plist in format 2 (unrotated frames, keys in name order),
// whose metadata names the atlas beside it. Window-sized frames (at least 300 x 200) are trimmed to
// the box of their visible pixels with one transparent pixel around it, placed in their source size
// by sourceColorRect and offset; smaller frames stay whole.
class SheetBuilder {
public:
    static constexpr int kMaxAtlasSide = 4096;

    SheetBuilder(const FramePainter& painter, const OutputFolder& output)
        : _painter(painter)
        , _output(output)
    {
    }

    // False, with the cause reported, when the frames do not fit or a file cannot be written.
    bool build(const SheetSpec& sheet) const;

private:
    const FramePainter& _painter;
    const OutputFolder& _output;
};

} // namespace resgen
