#pragma once

#include "engine/foundation/Types.h"
#include "engine/foundation/math/Mat4.h"
#include "engine/foundation/math/Rect.h"
#include "engine/rendering/FontDefinition.h"
#include "engine/rendering/QuadCommand.h"
#include "engine/rendering/TextAlignment.h"
#include "engine/rendering/VertexTypes.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/LabelProtocol.h"
#include "engine/rendering/text/TTFConfig.h"
#include "engine/scenegraph/SpriteBatchNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class EventListenerCustom;
class Sprite;

enum class LabelType : int32_t {
    TTF = 0,
    BMFONT = 1,
    CHARMAP = 2,
    STRING_TEXTURE = 3,
};

enum class LabelEffect : int32_t {
    NORMAL = 0,
    OUTLINE = 1,
    SHADOW = 2,
    GLOW = 3,
};

// The engine's text node. An atlas label (bitmap font, TrueType, character
// map) draws one quad per letter from its font atlas: the letters of page 0
// sit in the label's own texture atlas, those of later pages in one batch node
// per page, and each page goes to the renderer as one quad command (plus one
// for a shadow copy). Without an atlas the label is a system-font label: one
// sprite over a texture the platform renders.
//
// Setters only mark work: layout runs at the next visit, getContentSize,
// getBoundingBox or getLetter. Colour and opacity changes rewrite the quad
// colours without laying out again. Positions are in points, the label's
// origin at the bottom left of its content box. Children cannot be added from
// outside. Main thread only.
class Label : public SpriteBatchNode, public LabelProtocol {
public:
    // Letters a label's layout buffers hold from its making (and its shadow's
    // from enableShadow), so a short text set or grown later (a score counting
    // up) lays out without allocating.
    static constexpr int kLetterReserve = 16;

    // The custom event that asks TrueType labels over an atlas (the payload)
    // to lay out again after its textures were purged.
    static constexpr const char* EVENT_FONT_ATLAS_PURGE = "__cc_FontAtlasPurgeTextures";
    // Quads reserved for the label's own atlas, and for each extra page.
    static constexpr int LABEL_CAPACITY = 30;

    // An empty system-font label. Autoreleased.
    static Label* create();
    // Autoreleased; null when the .fnt file or its page cannot be loaded.
    static Label* createWithBMFont(const std::string& bmfontFilePath, const std::string& text,
        const TextHAlignment& hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
        const Vec2& imageOffset = Vec2::ZERO);

    ~Label() override;

    // "<Label | Tag = %d, Label = '%s'>".
    std::string getDescription() const override;

    // Font setters: false, and a system-font label left behind, when the font
    // cannot be had.
    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    virtual const TTFConfig& getTTFConfig() const { return _fontConfig; }
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    virtual bool setCharMapPlist(const std::string& plistFile);
    virtual bool setCharMapTexture(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    virtual void setSystemFontName(const std::string& systemFont);
    virtual const std::string& getSystemFontName() const { return _systemFont; }
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return _systemFontSize; }
    // A font definition used as given (compatible mode); its shadow becomes
    // the label's shadow.
    virtual void setFontDefinition(const FontDefinition& textDefinition);
    const FontDefinition& getFontDefinition() const { return _fontDefinition; }
    // Takes over the caller's reference on the atlas.
    virtual void setFontAtlas(FontAtlas* atlas, bool distanceFieldEnabled = false, bool useA8Shader = false);
    FontAtlas* getFontAtlas() const { return _fontAtlas; }

    void setString(const std::string& text) override;
    const std::string& getString() const override { return _utf8String; }

    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    // A fixed box in points (0 = none); the width also wraps.
    void setDimensions(unsigned int width, unsigned int height);
    const Size& getDimensions() const { return _labelDimensions; }
    // Wrap width in points (0 = none); ignored while a fixed width is set.
    void setMaxLineWidth(unsigned int maxLineWidth);
    unsigned int getMaxLineWidth() const { return _maxLineWidth; }
    // Node scale for distance-field glyphs.
    void setFontScale(float fontScale);

    // Fill colour of system-font text and of the TrueType shaders.
    virtual void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    // Shadow offset in points; the blur radius is not used.
    virtual void enableShadow(const Color4B& shadowColor = Color4B(0, 0, 0, 255),
        const Size& offset = Size(2, -2), int blurRadius = 0);
    // TrueType labels re-render with the outline; others only keep the colour.
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    // TrueType labels only: switches to a distance field and the glow shader.
    virtual void enableGlow(const Color4B& glowColor);
    virtual void disableEffect();
    LabelEffect getLabelEffect() const { return _currLabelEffect; }
    bool isShadowEnabled() const { return _shadowEnabled; }

    // Lays out again (atlas labels) or renders the text texture again.
    virtual void updateContent();
    // A sprite over the letter, kept in step with the text; null for
    // system-font labels, indices past the text or letters without a glyph.
    virtual Sprite* getLetter(int letterIndex);
    int getStringLength();
    int getStringNumLines();

    // Node overrides.
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    float getScaleX() const override;
    float getScaleY() const override;
    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }
    void updateColor() override;
    void setBlendFunc(const BlendFunc& blendFunc) override;

    LabelType getLabelType() const { return _currentLabelType; }
    float getCommonLineHeight() const { return _commonLineHeight; }
    Sprite* getTextSprite() const { return _textSprite; }
    const std::vector<SpriteBatchNode*>& getBatchNodes() const { return _batchNodes; }
    // Shadow quads (null without a layout) and their number.
    const V3F_C4B_T2F_Quad* getShadowQuads() const { return _shadowQuads.get(); }
    int getShadowQuadsCount() const { return _shadowQuadsCount; }
    // Incremented by every layout (for tests and diagnostics).
    unsigned int getLayoutCount() const { return _layoutCount; }
    // Draws only the first `count` letter quads, in page order, and as many
    // shadow quads; a negative count (the default) draws them all.
    void setDrawnQuadLimit(int count) { _drawnQuadLimit = count; }
    int getDrawnQuadLimit() const { return _drawnQuadLimit; }

    // What the text formatter reads and writes.
    struct LetterInfo {
        FontLetterDefinition def;
        Vec2 position;
        Size contentSize;
        int atlasIndex = 0;
    };
    const std::u16string& getUTF16String() const { return _currentUTF16String; }
    void setUTF16String(const std::u16string& text) { _currentUTF16String = text; }
    const int* getKernings() const { return _horizontalKernings.get(); }
    float getAdditionalKerning() const { return _additionalKerning; }
    bool isClipEnabled() const { return _clipEnabled; }
    unsigned int getLabelWidth() const { return _labelWidth; }
    unsigned int getLabelHeight() const { return _labelHeight; }
    int getCurrentNumLines() const { return _currNumLines; }
    bool isLineBreakWithoutSpaces() const { return _lineBreakWithoutSpaces; }
    std::vector<LetterInfo>& getLettersInfo() { return _lettersInfo; }
    const std::vector<LetterInfo>& getLettersInfo() const { return _lettersInfo; }
    int getLimitShowCount() const { return _limitShowCount; }
    void setLimitShowCount(int count) { _limitShowCount = count; }
    void setLabelContentSize(const Size& size) { Node::setContentSize(size); }
    bool recordLetterInfo(const Vec2& point, const FontLetterDefinition& letterDef, int letterIndex);
    bool recordPlaceholderInfo(int letterIndex);
    void computeStringNumLines();
    void computeHorizontalKernings();

protected:
    Label(FontAtlas* atlas = nullptr, TextHAlignment hAlignment = TextHAlignment::LEFT,
        TextVAlignment vAlignment = TextVAlignment::TOP, bool useDistanceField = false,
        bool useA8Shader = false);

    // Back to an empty system-font label.
    void reset();
    // Drops the atlas after a system-font change.
    void updateFont();
    // Lays the letters out and rebuilds the quads (atlas labels).
    virtual void alignText();
    virtual void initProgram();
    void updateQuads();
    // Letter sprites handed out by getLetter follow the text; those past its
    // end are removed.
    void refreshLetterSprites();
    void createSpriteWithFontDefinition();
    void drawTextSprite(Renderer* renderer, uint32_t parentFlags);
    // Uploads the text and effect colours to the label's own program state.
    void updateShaderColors();
    // A child batch node per atlas page beyond the first.
    void addPageBatchNodes();
    void onFontAtlasPurge(FontAtlas* atlas);
    // A character-map atlas from the cache, or a reset to system font for null.
    bool useCharMapAtlas(FontAtlas* atlas);

private:
    std::string _bmFontPath;
    bool _isOpacityModifyRGB = false;
    bool _contentDirty = false;
    bool _systemFontDirty = false;
    std::string _systemFont;
    float _systemFontSize = 12.0f;
    LabelType _currentLabelType = LabelType::STRING_TEXTURE;
    std::vector<SpriteBatchNode*> _batchNodes;
    FontAtlas* _fontAtlas = nullptr;
    std::vector<LetterInfo> _lettersInfo;
    TTFConfig _fontConfig;
    Sprite* _textSprite = nullptr;
    FontDefinition _fontDefinition;
    bool _compatibleMode = false;
    Sprite* _reusedLetter = nullptr;
    Rect _reusedRect;
    int _limitShowCount = 0;
    float _additionalKerning = 0.0f;
    float _commonLineHeight = 0.0f;
    bool _lineBreakWithoutSpaces = false;
    std::unique_ptr<int[]> _horizontalKernings;
    unsigned int _maxLineWidth = 0;
    Size _labelDimensions;
    unsigned int _labelWidth = 0;
    unsigned int _labelHeight = 0;
    TextHAlignment _hAlignment;
    TextVAlignment _vAlignment;
    int _currNumLines = -1;
    std::u16string _currentUTF16String;
    std::string _utf8String;
    float _fontScale = 1.0f;
    bool _useDistanceField = false;
    bool _useA8Shader = false;
    LabelEffect _currLabelEffect = LabelEffect::NORMAL;
    Color4B _effectColor = Color4B(0, 0, 0, 0);
    Color4F _effectColorF = Color4F(0, 0, 0, 1);
    int _uniformEffectColor = -1;
    int _uniformTextColor = -1;
    QuadCommand _quadCommand;
    QuadCommand _shadowQuadCommand;
    // One command per atlas page beyond the first.
    std::vector<QuadCommand> _pageQuadCommands;
    std::unique_ptr<V3F_C4B_T2F_Quad[]> _shadowQuads;
    int _shadowQuadsCount = 0;
    int _shadowQuadsCapacity = 0;
    // Set once a text had more letters than an atlas page holds, so that is
    // logged once for the label rather than once per letter.
    bool _atlasFullLogged = false;
    bool _shadowDirty = false;
    bool _shadowEnabled = false;
    Size _shadowOffset;
    int _shadowBlurRadius = 0;
    Mat4 _shadowTransform;
    Color3B _shadowColor = Color3B(0, 0, 0);
    float _shadowOpacity = 0.0f;
    Sprite* _shadowNode = nullptr;
    int _outlineSize = 0;
    Color4B _textColor = Color4B(255, 255, 255, 255);
    Color4F _textColorF = Color4F(1, 1, 1, 1);
    bool _clipEnabled = false;
    bool _blendFuncDirty = false;
    bool _insideBounds = true;
    // The label's own program state for the shaders with colour uniforms.
    GLProgramState* _ownProgramState = nullptr;
    EventListenerCustom* _purgeListener = nullptr;
    unsigned int _layoutCount = 0;
    int _drawnQuadLimit = -1;
};

} // namespace engine
