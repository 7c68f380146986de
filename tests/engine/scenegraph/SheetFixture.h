#pragma once

#include <string>

namespace tvtest {

// An uncompressed 32-bit TGA, 4 x 2 pixels: the left half red, the right half
// green (the same whichever way up the rows are read). The image loader knows
// it by its content, whatever the file is called.
inline std::string redGreenTga()
{
    std::string file(18, '\0');
    file[2] = 2;
    file[12] = 4;
    file[14] = 2;
    file[16] = 32;
    file[17] = 8;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool left = column < 2;
            file += static_cast<char>(0);
            file += static_cast<char>(left ? 0 : 255);
            file += static_cast<char>(left ? 255 : 0);
            file += static_cast<char>(255);
        }
    }
    return file;
}

// One 2 x 2 frame of a format-2 sheet at the rectangle, e.g. "{{0,0},{2,2}}".
inline std::string frameXml(const std::string& name, const std::string& rect)
{
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect
        + "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
          "<key>sourceSize</key><string>{2,2}</string></dict>";
}

// A format-2 sheet of the frames, naming its texture when one is given.
inline std::string sheetPlist(const std::string& framesXml, const std::string& textureFileName = "")
{
    std::string metadata = "<key>metadata</key><dict><key>format</key><integer>2</integer>";
    if (!textureFileName.empty()) {
        metadata += "<key>textureFileName</key><string>" + textureFileName + "</string>";
    }
    metadata += "</dict>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
        + framesXml + "</dict>" + metadata + "</dict></plist>\n";
}

} // namespace tvtest
