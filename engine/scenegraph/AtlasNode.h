#pragma once

#include "engine/foundation/Types.h"
#include "engine/rendering/QuadCommand.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/TextureProtocol.h"

namespace engine {

class TextureAtlas;

// Draws a run of equally sized tiles cut from a texture laid out as a grid,
// all with one quad command over a TextureAtlas it owns. Subclasses fill the
// quads (in node space) in updateAtlasValues(). Sizes are in points unless the
// content scale factor is ignored. Main thread only.
class AtlasNode : public Node, public TextureProtocol {
public:
    ~AtlasNode() override;

    // Tile size, an atlas with room for itemsToRender quads, premultiplied or
    // straight alpha after the texture. False when the atlas cannot be made.
    bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);

    // Fills the atlas quads; empty here.
    virtual void updateAtlasValues();

    // Submits the atlas's first quads-to-draw quads (at most its capacity);
    // nothing when there are none.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // With opacity modifying RGB the colour set is kept plain and the node's
    // colour is premultiplied by the displayed opacity.
    void setOpacity(uint8_t opacity) override;
    const Color3B& getColor() const override;
    void setColor(const Color3B& color) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    // The atlas's texture.
    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;

    // Used by the statistics labels: the grid is measured in pixels.
    void setIgnoreContentScaleFactor(bool ignore) { _ignoreContentScaleFactor = ignore; }

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    int getQuadsToDraw() const { return _quadsToDraw; }
    void setQuadsToDraw(int quadsToDraw) { _quadsToDraw = quadsToDraw; }
    int getItemsPerRow() const { return _itemsPerRow; }
    int getItemsPerColumn() const { return _itemsPerColumn; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }

protected:
    AtlasNode() = default;

    // Tiles across and down the texture; 0 for a zero tile size.
    void calculateMaxItems();
    void updateBlendFunc();
    void updateOpacityModifyRGB();

    int _itemsPerRow = 0;
    int _itemsPerColumn = 0;
    int _itemWidth = 0;
    int _itemHeight = 0;
    Color3B _colorUnmodified;
    TextureAtlas* _textureAtlas = nullptr;
    bool _isOpacityModifyRGB = false;
    BlendFunc _blendFunc;
    int _quadsToDraw = 0;
    bool _ignoreContentScaleFactor = false;
    QuadCommand _quadCommand;
};

} // namespace engine
