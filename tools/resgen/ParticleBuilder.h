#pragma once

#include "tools/resgen/OutputFolder.h"

#include <filesystem>

namespace resgen {

// Turns a particle definition written as a flat JSON object into particles/<file stem>.plist: JSON
// integers become <integer>, other numbers <real>, strings and booleans stay what they are, keys
// in name order. The texture named by "textureFileName" must be one of the small textures this
// builder draws (a soft puff or a round drop, white, coloured by the particle colours); it is
// written beside the plist.
class ParticleBuilder {
public:
    explicit ParticleBuilder(const OutputFolder& output)
        : _output(output)
    {
    }

    // False, with the cause reported, for invalid JSON, a nested value, an unknown texture or a
    // failed write.
    bool build(const std::filesystem::path& definition) const;

private:
    const OutputFolder& _output;
};

} // namespace resgen
