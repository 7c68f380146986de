/*
 * Converts a flat JSON particle definition into a plist and draws the texture it names. build
 * copies each top-level key into a PlistWriter in getMemberNames order and rejects arrays, objects
 * and null. It then looks the texture name up in makeTexture. The PNG is written before the plist,
 * and neither is written if any check fails.
 */
#include "tools/resgen/ParticleBuilder.h"

#include "tools/resgen/PlistWriter.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {

// A white disc whose alpha falls off towards the rim (soft) or stays full (hard).
Canvas particleTexture(int side, bool soft)
{
    Canvas canvas(side, side);
    const float radius = side / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = x + 0.5f - radius;
            const float dy = y + 0.5f - radius;
            // Distance from the pixel centre in radii. With side 32, pixel (16, 16) gives about
            // 0.044 and soft alpha 233, while pixel (0, 16) gives about 0.969 and alpha 0.
            const float distance = std::sqrt(dx * dx + dy * dy) / radius;
            if (distance >= 1.0f) {
                // Pixels at or past the rim are never set; with side 8, pixel (0, 0) is at about
                // 1.24 radii and is skipped.
                continue;
            }
            const float alpha = soft ? (1.0f - distance) * (1.0f - distance) : 1.0f;
            canvas.setPixel(x, y, { 255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha * 255)) });
        }
    }
    return canvas;
}

bool makeTexture(const std::string& name, Canvas& texture)
{
    if (name == "TVL_particle_puff.png") {
        texture = particleTexture(32, true);
        return true;
    }
    if (name == "TVL_particle_drop.png") {
        texture = particleTexture(8, false);
        return true;
    }
    return false;
}

} // namespace

bool ParticleBuilder::build(const std::filesystem::path& definition) const
{
    Json::Value root;
    if (!readJsonFile(definition, root)) {
        return false;
    }
    if (!root.isObject()) {
        reportError("'" + definition.string() + "' must hold one JSON object");
        return false;
    }
    PlistWriter plist;
    plist.beginDict();
    for (const std::string& key : root.getMemberNames()) {
        const Json::Value& value = root[key];
        plist.key(key);
        if (value.isBool()) {
            plist.boolean(value.asBool());
        } else if (value.type() == Json::intValue || value.type() == Json::uintValue) {
            plist.integer(value.asInt64());
        } else if (value.isNumeric()) {
            plist.real(value.asDouble());
        } else if (value.isString()) {
            plist.string(value.asString());
        } else {
            reportError("'" + definition.string() + "': \"" + key + "\" must be a number, a string or a boolean");
            return false;
        }
    }
    plist.endDict();

    // A missing key reads as a name that matches neither texture, so it is rejected below.
    const std::string textureName = root["textureFileName"].asString();
    Canvas texture;
    if (!makeTexture(textureName, texture)) {
        reportError("'" + definition.string() + "': unknown particle texture '" + textureName
            + "' (known: TVL_particle_puff.png, TVL_particle_drop.png)");
        return false;
    }
    return _output.writePng("particles/" + textureName, texture)
        && _output.writeText("particles/" + definition.stem().string() + ".plist", plist.finish());
}

} // namespace resgen
