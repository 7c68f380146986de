#pragma once

#include "engine/rendering/text/LabelProtocol.h"
#include "engine/scenegraph/AtlasNode.h"

#include <string>

namespace engine {

// A self-contained label over a grid image: character c is drawn from cell
// (c - startCharMap) taken as a byte, cells counted row by row. One quad per
// character, item width apart; the atlas grows for longer strings and keeps
// its capacity for shorter ones. Used by the director's statistics display.
// Main thread only.
class LabelAtlas : public AtlasNode, public LabelProtocol {
public:
    // An empty label with no texture. Autoreleased.
    static LabelAtlas* create();
    // Autoreleased; null when the atlas cannot be made.
    static LabelAtlas* create(
        const std::string& text, Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    bool initWithString(
        const std::string& text, Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    // "<LabelAtlas | Tag = %d, Label = '%s'>".
    std::string getDescription() const override;
    void updateAtlasValues() override;
    void updateColor() override;

    void setString(const std::string& text) override;
    const std::string& getString() const override { return _string; }

protected:
    LabelAtlas() = default;

private:
    std::string _string;
    char _mapStartChar = 0;
};

} // namespace engine
