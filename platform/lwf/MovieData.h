#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace LWF {

// A movie file (".lwf") is a JSON document of our own format (UTF-8):
//
//   {
//     "movie": "TVL_titlescreen",
//     "fps": 60, "width": 569, "height": 320, "frames": 45, "loop": false,
//     "sheet": "TVL_titlescreen.plist",
//     "layers": [
//       { "image": "TVL_titlescreen_banner.png",
//         "keys": [ { "frame": 1, "x": 284.5, "y": 230, "scaleX": 75, "scaleY": 17.5,
//                     "rotation": 0, "alpha": 255, "color": [200, 50, 60] } ] }
//     ],
//     "events": [ { "frame": 30, "name": "goToMainMenu" } ],
//     "stops": [ 1 ]
//   }
//
// "movie"   the movie's name: 1 to 64 characters of [A-Za-z0-9_.-];
// "fps"     frames per second, an integer from 1 to kMaxFps;
// "width", "height"  the stage in points, from 1 to kMaxSide; y grows upwards;
// "frames"  the number of frames, from 1 to kMaxFrames; frames count from 1;
// "loop"    (optional, default false) the last frame is followed by the first;
//           otherwise the movie stops on its last frame;
// "sheet"   the sprite sheet of the movie's images: a bare ".plist" file name
//           of printable ASCII characters beside the movie file;
// "layers"  (optional) drawn in order, the first at the back. "image" names a
//           frame of the sheet and begins with the movie's name and '_'. Each
//           key sets the layer's placement from its frame (1 to "frames", rising
//           within a layer): the centre "x", "y" in stage points, "scaleX",
//           "scaleY" (default 1), "rotation" in degrees clockwise (default 0),
//           "alpha" 0 to 255 (default 255) and "color" [r, g, b] 0 to 255 that
//           tints the image (default white). Between two keys every value moves
//           linearly; a layer is hidden before its first key and holds its last;
//           numbers lie within +-kMaxCoordinate;
// "events"  (optional) named events raised when their frame is entered; names
//           are 1 to 64 printable ASCII characters;
// "stops"   (optional) frames on which the movie stops when it enters them.
// Members not listed here are ignored. Any other mistake refuses the file.
struct Key {
    int frame = 1;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    float alpha = 255.0f;
    float red = 255.0f;
    float green = 255.0f;
    float blue = 255.0f;
};

struct Layer {
    std::string image;
    std::vector<Key> keys; // by rising frame, at least one
};

struct FrameEvent {
    int frame = 1;
    std::size_t name = 0; // index into MovieData::eventNames
};

struct MovieData {
    static constexpr std::size_t kMaxTextBytes = std::size_t(1) << 20;
    static constexpr int kMaxFps = 120;
    static constexpr int kMaxFrames = 36000;
    static constexpr int kMaxSide = 16384;
    static constexpr std::size_t kMaxLayers = 256;
    static constexpr std::size_t kMaxKeys = 65536;
    static constexpr std::size_t kMaxEvents = 4096;
    static constexpr float kMaxCoordinate = 1.0e6f;

    std::string name;
    int fps = 60;
    float width = 1.0f;
    float height = 1.0f;
    int totalFrames = 1;
    bool loop = false;
    std::string sheet;
    std::vector<Layer> layers;
    std::vector<std::string> eventNames; // each name once
    std::vector<FrameEvent> events; // by rising frame, file order within a frame, no repeats
    std::vector<int> stops; // rising, no repeats
};

// Parses a movie file. On failure returns false, leaves *movie empty and sets
// *error to the reason, naming the faulty member. Texts longer than
// kMaxTextBytes are refused unread.
bool parseMovieData(const std::string& text, MovieData* movie, std::string* error);

} // namespace LWF
