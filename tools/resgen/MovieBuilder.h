#pragma once

#include "tools/resgen/FramePainter.h"
#include "tools/resgen/OutputFolder.h"

#include <filesystem>

namespace resgen {

// Turns a movie source (resources/movies/<name>.json) into the movie the game plays,
// cutscenes/<name>.lwfdata/<name>.lwf, with its own sprite sheet <name>.plist + .png beside it.
//
// The source is the movie file (platform/lwf/MovieData.h) without "movie" and "sheet", whose
// layers name their image by a short name declared in "images":
//
//   "images": { "field": [4, 4, "white"], "plate": [120, 40, "board"] }
//
// gives the frames "<name>_field.png" (4 x 4 pixels) and "<name>_plate.png" painted as placeholder
// frames of those families, so no frame name sits in two sheets. Everything else is copied as it
// stands.
class MovieBuilder {
public:
    MovieBuilder(const FramePainter& painter, const OutputFolder& output)
        : _painter(painter)
        , _output(output)
    {
    }

    // False, with the cause reported, for invalid JSON, a malformed or unknown image, a layer
    // without a declared image, or a failed write.
    bool build(const std::filesystem::path& source) const;

private:
    const FramePainter& _painter;
    const OutputFolder& _output;
};

} // namespace resgen
