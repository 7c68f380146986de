/*
 * Lays out and draws a text node that is itself a sprite batch. Letters come from a FontAtlas
 * (TTF, bitmap font or char map), are placed by LabelTextFormatter and written as quads into one
 * batch node per atlas page, with this node as page 0. Setters only mark the label dirty;
 * getContentSize, getStringNumLines and getLetter run updateFont and updateContent lazily, and
 * alignText rebuilds every quad. Each atlas got from FontAtlasCache is balanced by one
 * releaseFontAtlas when the font changes, on reset or at destruction. Without an atlas, the label
 * builds a system-font sprite from a FontDefinition, and a recoloured copy of the page-0 quads
 * serves as the shadow.
 */
#include "engine/rendering/text/Label.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/String.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureAtlas.h"
#include "engine/rendering/text/FontAtlasCache.h"
#include "engine/rendering/text/LabelTextFormatter.h"
#include "engine/scenegraph/Sprite.h"

#include <algorithm>

namespace engine {

Label* Label::create()
{
    auto* label = new Label();
    label->autorelease();
    return label;
}

// Returns null, releasing the unfinished label, when the atlas cannot be built. A negative
// maxLineWidth is clamped to 0, which means no wrapping.
Label* Label::createWithBMFont(const std::string& bmfontFilePath, const std::string& text,
    const TextHAlignment& hAlignment, int maxLineWidth, const Vec2& imageOffset)
{
    auto* label = new Label(nullptr, hAlignment);
    if (!label->setBMFontFilePath(bmfontFilePath, imageOffset)) {
        label->release();
        return nullptr;
    }
    label->setMaxLineWidth(static_cast<unsigned int>(std::max(0, maxLineWidth)));
    label->setString(text);
    label->autorelease();
    return label;
}

// The letter buffer is reserved up front so recordLetterInfo rarely reallocates. reset runs before
// setFontAtlas because it clears the atlas and the batch-node list. The purge listener is tied to
// this node's scene-graph priority.
Label::Label(FontAtlas* atlas, TextHAlignment hAlignment, TextVAlignment vAlignment, bool useDistanceField,
    bool useA8Shader)
    : _hAlignment(hAlignment)
    , _vAlignment(vAlignment)
    , _useDistanceField(useDistanceField)
    , _useA8Shader(useA8Shader)
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _lettersInfo.reserve(static_cast<size_t>(kLetterReserve));
    reset();
    if (atlas) {
        setFontAtlas(atlas, useDistanceField, useA8Shader);
    }
    _purgeListener = EventListenerCustom::create(EVENT_FONT_ATLAS_PURGE,
        [this](EventCustom* event) { onFontAtlasPurge(static_cast<FontAtlas*>(event->getUserData())); });
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_purgeListener, this);
}

// Returns the atlas reference and releases the retained reusable letter sprite and program state.
Label::~Label()
{
    if (_fontAtlas) {
        FontAtlasCache::releaseFontAtlas(_fontAtlas);
    }
    if (_reusedLetter) {
        _reusedLetter->release();
    }
    if (_ownProgramState) {
        _ownProgramState->release();
    }
}

// Converts the UTF-16 text back to UTF-8, so it shows the last setString even before layout.
std::string Label::getDescription() const
{
    std::string utf8;
    StringUtils::UTF16ToUTF8(_currentUTF16String, utf8);
    return StringUtils::format("<Label | Tag = %d, Label = '%s'>", getTag(), utf8.c_str());
}

// Returns the label to an unloaded system-font state: releases the atlas, drops every child and
// the reusable letter, and leaves this node as the only batch node. Each font setter calls it when
// its atlas cannot be had, so a failed switch keeps no letters of the old font.
void Label::reset()
{
    _fontConfig = TTFConfig();
    _systemFontDirty = false;
    _systemFont = "Helvetica";
    _systemFontSize = 12.0f;
    _batchNodes.assign(1, this);
    if (_fontAtlas) {
        FontAtlasCache::releaseFontAtlas(_fontAtlas);
        _fontAtlas = nullptr;
    }
    _currLabelEffect = LabelEffect::NORMAL;
    _shadowBlurRadius = 0;
    _currentLabelType = LabelType::STRING_TEXTURE;
    SpriteBatchNode::removeAllChildrenWithCleanup(true);
    _textSprite = nullptr;
    _shadowNode = nullptr;
    if (_reusedLetter) {
        _reusedLetter->release();
        _reusedLetter = nullptr;
    }
    _textColor = Color4B(255, 255, 255, 255);
    _textColorF = Color4F(1, 1, 1, 1);
    setColor(Color3B(255, 255, 255));
    _shadowEnabled = false;
    _clipEnabled = false;
    _blendFuncDirty = false;
}

// The label type is set to TTF before setFontAtlas, which then leaves the effect and program to
// this method. Below outline size 1, a distance-field label is scaled by fontSize / 50, so size 25
// gives 0.5 times the content scale factor. An outline turns off distance fields and the A8 shader
// and selects OUTLINE.
bool Label::setTTFConfig(const TTFConfig& ttfConfig)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(ttfConfig);
    if (!atlas) {
        reset();
        return false;
    }
    _systemFontDirty = false;
    _currentLabelType = LabelType::TTF;
    setFontAtlas(atlas, ttfConfig.distanceFieldEnabled, true);
    _fontConfig = ttfConfig;
    if (_fontConfig.outlineSize < 1) {
        _currLabelEffect = LabelEffect::NORMAL;
        initProgram();
        if (ttfConfig.distanceFieldEnabled) {
            setFontScale(static_cast<float>(_fontConfig.fontSize) / 50.0f);
        }
    } else {
        _fontConfig.distanceFieldEnabled = false;
        _useDistanceField = false;
        _useA8Shader = false;
        _currLabelEffect = LabelEffect::OUTLINE;
        initProgram();
    }
    return true;
}

// The path is stored only once the atlas is obtained; on failure the label is reset and the old
// path stays.
bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasFNT(bmfontFilePath, imageOffset);
    if (!atlas) {
        reset();
        return false;
    }
    _bmFontPath = bmfontFilePath;
    _currentLabelType = LabelType::BMFONT;
    setFontAtlas(atlas, false, false);
    return true;
}

// Shared tail of the char-map setters: a null atlas from the cache resets the label.
bool Label::useCharMapAtlas(FontAtlas* atlas)
{
    if (!atlas) {
        reset();
        return false;
    }
    _currentLabelType = LabelType::CHARMAP;
    setFontAtlas(atlas, false, false);
    return true;
}

bool Label::setCharMapPlist(const std::string& plistFile)
{
    return useCharMapAtlas(FontAtlasCache::getFontAtlasCharMap(plistFile));
}

bool Label::setCharMapTexture(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
{
    return useCharMapAtlas(FontAtlasCache::getFontAtlasCharMap(texture, itemWidth, itemHeight, startCharMap));
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap)
{
    return useCharMapAtlas(
        FontAtlasCache::getFontAtlasCharMap(charMapFile, itemWidth, itemHeight, startCharMap));
}

// Passing the current atlas again returns the extra reference the caller got from the cache and
// changes nothing. Otherwise the old atlas is released and its page nodes removed. Page 0's
// texture is then swapped, or this batch node initialised on first use, and the reusable letter is
// made and retained once. Content is only marked dirty, not laid out.
void Label::setFontAtlas(FontAtlas* atlas, bool distanceFieldEnabled, bool useA8Shader)
{
    if (!atlas) {
        return;
    }
    if (atlas == _fontAtlas) {
        FontAtlasCache::releaseFontAtlas(atlas);
        return;
    }
    if (_fontAtlas) {
        FontAtlasCache::releaseFontAtlas(_fontAtlas);
    }
    _fontAtlas = atlas;
    // Page batch nodes of the previous atlas hold its textures.
    for (size_t i = 1; i < _batchNodes.size(); ++i) {
        Node::removeChild(_batchNodes[i], true);
    }
    _batchNodes.assign(1, this);

    if (getTextureAtlas()) {
        getTextureAtlas()->setTexture(atlas->getTexture(0));
    } else {
        SpriteBatchNode::initWithTexture(atlas->getTexture(0), LABEL_CAPACITY);
    }
    if (!_reusedLetter) {
        _reusedLetter = Sprite::create();
        _reusedLetter->setOpacityModifyRGB(_isOpacityModifyRGB);
        _reusedLetter->retain();
        _reusedLetter->setAnchorPoint(Vec2(0.0f, 1.0f));
    }
    _reusedLetter->setBatchNode(this);

    _commonLineHeight = atlas->getCommonLineHeight();
    _contentDirty = true;
    _useDistanceField = distanceFieldEnabled;
    _useA8Shader = useA8Shader;
    if (_currentLabelType != LabelType::TTF) {
        _currLabelEffect = LabelEffect::NORMAL;
        initProgram();
    }
}

// Only marks the font dirty; updateFont drops the atlas later.
void Label::setSystemFontName(const std::string& systemFont)
{
    if (systemFont != _systemFont) {
        _systemFont = systemFont;
        _systemFontDirty = true;
    }
}

void Label::setSystemFontSize(float fontSize)
{
    if (fontSize != _systemFontSize) {
        _systemFontSize = fontSize;
        _systemFontDirty = true;
    }
}

// Stroke is always turned off, and a shadow moves from the definition to enableShadow with its
// blur truncated. Compatible mode then stops updateContent from overwriting the definition with
// the system-font fields.
void Label::setFontDefinition(const FontDefinition& textDefinition)
{
    _fontDefinition = textDefinition;
    _fontDefinition.stroke.enabled = false;
    if (_fontDefinition.shadow.enabled) {
        _fontDefinition.shadow.enabled = false;
        enableShadow(Color4B(0, 0, 0, static_cast<uint8_t>(textDefinition.shadow.opacity * 255.0f)),
            textDefinition.shadow.offset, static_cast<int>(textDefinition.shadow.blur));
    }
    _compatibleMode = true;
}

// Setting the same text does nothing, so the layout and shadow are kept. The UTF-16 copy is
// refreshed at once, so getStringLength is right before layout.
void Label::setString(const std::string& text)
{
    if (text == _utf8String) {
        return;
    }
    _utf8String = text;
    _contentDirty = true;
    _shadowDirty = true;
    StringUtils::UTF8ToUTF16(text, _currentUTF16String);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment != _hAlignment || vAlignment != _vAlignment) {
        _hAlignment = hAlignment;
        _vAlignment = vAlignment;
        _contentDirty = true;
    }
}

// A fixed width also becomes the wrap width, and setMaxLineWidth is ignored while any width is
// set.
void Label::setDimensions(unsigned int width, unsigned int height)
{
    if (width != _labelWidth || height != _labelHeight) {
        _labelWidth = width;
        _labelHeight = height;
        _maxLineWidth = width;
        _labelDimensions = Size(static_cast<float>(width), static_cast<float>(height));
        _contentDirty = true;
    }
}

void Label::setMaxLineWidth(unsigned int maxLineWidth)
{
    if (_labelWidth == 0 && _maxLineWidth != maxLineWidth) {
        _maxLineWidth = maxLineWidth;
        _contentDirty = true;
    }
}

// The stored scale includes the content scale factor: factor 2 and fontScale 0.5 give a node scale
// of 1.0.
void Label::setFontScale(float fontScale)
{
    _fontScale = fontScale * Director::getInstance()->getContentScaleFactor();
    Node::setScale(_fontScale);
}

// For distance-field labels, the scale setters multiply by _fontScale and the getters divide by
// it, so callers see scales relative to the font.
void Label::setScale(float scale)
{
    Node::setScale(_useDistanceField ? scale * _fontScale : scale);
}

void Label::setScaleX(float scaleX)
{
    Node::setScaleX(_useDistanceField ? scaleX * _fontScale : scaleX);
}

void Label::setScaleY(float scaleY)
{
    Node::setScaleY(_useDistanceField ? scaleY * _fontScale : scaleY);
}

float Label::getScaleX() const
{
    return _useDistanceField ? Node::getScaleX() / _fontScale : Node::getScaleX();
}

float Label::getScaleY() const
{
    return _useDistanceField ? Node::getScaleY() / _fontScale : Node::getScaleY();
}

// Brings the layout up to date before reporting its size, casting away const to do so.
const Size& Label::getContentSize() const
{
    auto* self = const_cast<Label*>(this);
    if (_systemFontDirty) {
        self->updateFont();
    }
    if (_contentDirty) {
        self->updateContent();
    }
    return Node::getContentSize();
}

Rect Label::getBoundingBox() const
{
    getContentSize();
    return Node::getBoundingBox();
}

// Outside children are ignored; the label adds its own page nodes through Node::addChild directly.
void Label::addChild(Node*, int, int)
{
}

// Drops the atlas and its page nodes, so the next updateContent finds no atlas and builds a
// system-font sprite.
void Label::updateFont()
{
    if (_fontAtlas) {
        for (size_t i = 1; i < _batchNodes.size(); ++i) {
            Node::removeChild(_batchNodes[i], true);
        }
        _batchNodes.assign(1, this);
        FontAtlasCache::releaseFontAtlas(_fontAtlas);
        _fontAtlas = nullptr;
    }
    _contentDirty = true;
    _systemFontDirty = false;
}

// The last character is left out of the count, so a trailing newline starts no line: "a\nb" and
// "a\nb\n" both give 2, and "\n" gives 1.
void Label::computeStringNumLines()
{
    if (_currentUTF16String.empty()) {
        _currNumLines = 0;
        return;
    }
    const auto lastIndex = static_cast<std::ptrdiff_t>(_currentUTF16String.size()) - 1;
    _currNumLines = 1
        + static_cast<int>(
            std::count(_currentUTF16String.begin(), _currentUTF16String.begin() + lastIndex, u'\n'));
}

// Takes the array the font returns, which is null without a face or for empty text.
void Label::computeHorizontalKernings()
{
    _horizontalKernings.reset();
    int letterCount = 0;
    _horizontalKernings.reset(
        _fontAtlas->getFont()->getHorizontalKerningForTextUTF16(_currentUTF16String, letterCount));
}

// Reconverts the UTF-8 text and removes any system-font sprite and its shadow. It then lays out
// atlas letters or builds a new system-font sprite. Outside compatible mode, the definition is
// refilled from the system-font fields each time.
void Label::updateContent()
{
    StringUtils::UTF8ToUTF16(_utf8String, _currentUTF16String);
    computeStringNumLines();
    if (_fontAtlas) {
        computeHorizontalKernings();
    }
    if (_textSprite) {
        Node::removeChild(_textSprite, true);
        _textSprite = nullptr;
    }
    if (_shadowNode) {
        Node::removeChild(_shadowNode, true);
        _shadowNode = nullptr;
    }
    if (_fontAtlas) {
        alignText();
    } else {
        if (!_compatibleMode) {
            _fontDefinition.fontName = _systemFont;
            _fontDefinition.fontSize = static_cast<int32_t>(_systemFontSize);
            _fontDefinition.alignment = _hAlignment;
            _fontDefinition.vertAlignment = _vAlignment;
            _fontDefinition.dimensions
                = Size(static_cast<float>(_labelWidth), static_cast<float>(_labelHeight));
            _fontDefinition.fontFillColor = Color3B(_textColor.r, _textColor.g, _textColor.b);
            _fontDefinition.shadow.enabled = false;
            _fontDefinition.stroke.enabled = false;
        }
        createSpriteWithFontDefinition();
    }
    _contentDirty = false;
}

// Starts at the current node count, so only pages added since the last layout get a node, and node
// i draws texture i. A page that cannot be made stops the loop, and updateQuads skips letters on
// missing pages.
void Label::addPageBatchNodes()
{
    const int pages = _fontAtlas->getPageCount();
    for (int page = static_cast<int>(_batchNodes.size()); page < pages; ++page) {
        SpriteBatchNode* batchNode = SpriteBatchNode::createWithTexture(_fontAtlas->getTexture(page), 0);
        if (!batchNode) {
            break;
        }
        batchNode->setAnchorPoint(Vec2(0.0f, 1.0f));
        batchNode->setPosition(Vec2::ZERO);
        Node::addChild(batchNode, 0, -1);
        _batchNodes.push_back(batchNode);
    }
}

// All quads are cleared first. Letter definitions are prepared, which can add atlas pages, before
// page nodes are added. Sprites are laid out, and laid out again after wrapping when the first
// pass is wider than the max line width. Alignment runs only for a fixed width or for multi-line
// text that is not left-aligned.
void Label::alignText()
{
    if (!_fontAtlas || _currentUTF16String.empty()) {
        return;
    }
    ++_layoutCount;
    for (SpriteBatchNode* batchNode : _batchNodes) {
        batchNode->getTextureAtlas()->removeAllQuads();
    }
    _fontAtlas->prepareLetterDefinitions(_currentUTF16String);
    addPageBatchNodes();

    LabelTextFormatter::createStringSprites(this);
    if (_maxLineWidth > 0 && Node::getContentSize().width > static_cast<float>(_maxLineWidth)
        && LabelTextFormatter::multilineText(this)) {
        LabelTextFormatter::createStringSprites(this);
    }
    if (_labelWidth > 0 || (_currNumLines > 1 && _hAlignment != TextHAlignment::LEFT)) {
        LabelTextFormatter::alignText(this);
    }

    refreshLetterSprites();
    updateQuads();
    updateColor();
}

// Children tagged with a letter index by getLetter follow the new text: those past its end are
// removed, and the rest get their letter's new texture and rectangle. Negative tags, such as the
// -1 on page nodes, are skipped.
void Label::refreshLetterSprites()
{
    const int length = static_cast<int>(_currentUTF16String.size());
    for (SpriteBatchNode* batchNode : _batchNodes) {
        const Vector<Node*>& children = batchNode->getChildren();
        // Backwards, so removing a letter leaves the ones still to visit in place.
        for (std::size_t index = children.size(); index-- > 0;) {
            Node* child = children.at(index);
            const int tag = child->getTag();
            if (tag < 0) {
                continue;
            }
            if (tag >= length) {
                batchNode->SpriteBatchNode::removeChild(child, true);
            } else if (auto* letter = dynamic_cast<Sprite*>(child)) {
                if (tag < static_cast<int>(_lettersInfo.size())) {
                    const FontLetterDefinition& def = _lettersInfo[static_cast<size_t>(tag)].def;
                    letter->setTexture(_fontAtlas->getTexture(def.textureID));
                    letter->setTextureRect(Rect(def.U, def.V, def.width, def.height));
                }
            }
        }
    }
}

// A single reusable sprite is pointed at each letter's page and rectangle, and its quad is
// appended there; the quad index is kept for getLetter. Letters with no definition or page node
// are skipped, and a full page drops further letters with one log per label. The page-0 quads are
// then copied with the shadow colour, whose alpha is displayed opacity times shadow opacity: 200
// at 0.5 gives 100.
void Label::updateQuads()
{
    const int batchCount = static_cast<int>(_batchNodes.size());
    for (int index = 0; index < _limitShowCount; ++index) {
        LetterInfo& info = _lettersInfo[static_cast<size_t>(index)];
        const FontLetterDefinition& def = info.def;
        if (!def.validDefinition || def.textureID < 0 || def.textureID >= batchCount) {
            continue;
        }
        SpriteBatchNode* batchNode = _batchNodes[static_cast<size_t>(def.textureID)];
        if (batchNode->getTextureAtlas()->getTotalQuads() >= TextureAtlas::MAX_CAPACITY) {
            if (!_atlasFullLogged) {
                logMessage("Label: the text has %d letters; only %d per font page are drawn", _limitShowCount,
                    TextureAtlas::MAX_CAPACITY);
                _atlasFullLogged = true;
            }
            continue;
        }
        _reusedRect = Rect(def.U, def.V, def.width, def.height);
        _reusedLetter->setBatchNode(batchNode);
        _reusedLetter->setTextureRect(_reusedRect, false, _reusedRect.size);
        _reusedLetter->setPosition(info.position);
        info.atlasIndex = batchNode->getTextureAtlas()->getTotalQuads();
        batchNode->insertQuadFromSprite(_reusedLetter, info.atlasIndex);
    }

    TextureAtlas* atlas = getTextureAtlas();
    const int total = atlas->getTotalQuads();
    // The buffer only grows, so a text that changes length reuses it.
    if (!_shadowQuads || total > _shadowQuadsCapacity) {
        _shadowQuadsCapacity = std::max(total, kLetterReserve);
        _shadowQuads.reset(new V3F_C4B_T2F_Quad[static_cast<size_t>(_shadowQuadsCapacity)]);
    }
    _shadowQuadsCount = total;
    std::copy_n(atlas->getQuads(), total, _shadowQuads.get());
    const Color4B shadow(_shadowColor.r, _shadowColor.g, _shadowColor.b,
        static_cast<uint8_t>(static_cast<float>(_displayedOpacity) * _shadowOpacity));
    for (int i = 0; i < total; ++i) {
        V3F_C4B_T2F_Quad& quad = _shadowQuads[static_cast<size_t>(i)];
        quad.bl.colors = shadow;
        quad.br.colors = shadow;
        quad.tl.colors = shadow;
        quad.tr.colors = shadow;
    }
}

// Writes the displayed colour into every quad of every page. With opacity-modify-RGB the colour is
// premultiplied, so red 200 at opacity 128 becomes 100. The shadow buffer mirrors page 0 only and
// is recoloured alongside it.
void Label::updateColor()
{
    if (!_fontAtlas || !getTextureAtlas()) {
        return;
    }
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_isOpacityModifyRGB) {
        color.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255);
        color.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255);
        color.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255);
    }
    const Color4B shadow(_shadowColor.r, _shadowColor.g, _shadowColor.b,
        static_cast<uint8_t>(static_cast<float>(_displayedOpacity) * _shadowOpacity));
    for (SpriteBatchNode* batchNode : _batchNodes) {
        TextureAtlas* atlas = batchNode->getTextureAtlas();
        V3F_C4B_T2F_Quad* quads = atlas->getQuads();
        const int count = atlas->getTotalQuads();
        const bool ownAtlas = batchNode == this && _shadowQuads;
        for (int i = 0; i < count; ++i) {
            quads[i].bl.colors = color;
            quads[i].br.colors = color;
            quads[i].tl.colors = color;
            quads[i].tr.colors = color;
            if (ownAtlas && i < _shadowQuadsCount) {
                V3F_C4B_T2F_Quad& quad = _shadowQuads[static_cast<size_t>(i)];
                quad.bl.colors = shadow;
                quad.br.colors = shadow;
                quad.tl.colors = shadow;
                quad.tr.colors = shadow;
            }
        }
    }
}

// Multiplies the node's own colour by the parent's, so 200 under 128 gives 100. The result goes to
// the quads and to the system-font sprite and its shadow when they exist.
void Label::updateDisplayedColor(const Color3B& parentColor)
{
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255);
    updateColor();
    if (_textSprite) {
        _textSprite->updateDisplayedColor(_displayedColor);
        if (_shadowNode) {
            _shadowNode->updateDisplayedColor(_displayedColor);
        }
    }
}

// Opacity combines the same way as colour and reaches the same targets.
void Label::updateDisplayedOpacity(uint8_t parentOpacity)
{
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    updateColor();
    if (_textSprite) {
        _textSprite->updateDisplayedOpacity(_displayedOpacity);
        if (_shadowNode) {
            _shadowNode->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void Label::setOpacityModifyRGB(bool isOpacityModifyRGB)
{
    _isOpacityModifyRGB = isOpacityModifyRGB;
    for (Node* child : _children) {
        child->setOpacityModifyRGB(isOpacityModifyRGB);
    }
    if (_reusedLetter) {
        _reusedLetter->setOpacityModifyRGB(true);
    }
}

// Also passed to the system-font sprite and its shadow when they exist.
void Label::setBlendFunc(const BlendFunc& blendFunc)
{
    SpriteBatchNode::setBlendFunc(blendFunc);
    _blendFuncDirty = true;
    if (_textSprite) {
        _textSprite->setBlendFunc(blendFunc);
        if (_shadowNode) {
            _shadowNode->setBlendFunc(blendFunc);
        }
    }
}

// Returns null for system-font labels, for system-font text still pending, and for indices outside
// the laid-out letters. An existing sprite tagged with the index is reused. Otherwise a new one is
// centred on the letter, whose recorded position is its top-left, and attached to its page without
// a new quad. The letter-index tag lets refreshLetterSprites follow later layouts.
Sprite* Label::getLetter(int letterIndex)
{
    if (_systemFontDirty || _currentLabelType == LabelType::STRING_TEXTURE) {
        return nullptr;
    }
    if (_contentDirty) {
        updateContent();
    }
    if (_textSprite || letterIndex < 0 || letterIndex >= _limitShowCount) {
        return nullptr;
    }
    const LetterInfo& info = _lettersInfo[static_cast<size_t>(letterIndex)];
    if (!info.def.validDefinition) {
        return nullptr;
    }
    const FontLetterDefinition& def = info.def;
    if (def.textureID < 0 || def.textureID >= static_cast<int>(_batchNodes.size())) {
        return nullptr;
    }
    SpriteBatchNode* batchNode = _batchNodes[static_cast<size_t>(def.textureID)];
    if (auto* existing = dynamic_cast<Sprite*>(batchNode->getChildByTag(letterIndex))) {
        return existing;
    }
    Sprite* letter = Sprite::createWithTexture(
        _fontAtlas->getTexture(def.textureID), Rect(def.U, def.V, def.width, def.height));
    if (!letter) {
        return nullptr;
    }
    letter->setBatchNode(batchNode);
    letter->setPosition(Vec2(info.position.x + def.width / 2.0f, info.position.y - def.height / 2.0f));
    letter->setOpacity(_realOpacity);
    batchNode->addSpriteWithoutQuad(letter, info.atlasIndex, letterIndex);
    return letter;
}

// Counts UTF-16 code units, so a character outside the Basic Multilingual Plane counts twice, and
// forces no layout.
int Label::getStringLength()
{
    return static_cast<int>(_currentUTF16String.size());
}

int Label::getStringNumLines()
{
    if (_contentDirty) {
        updateContent();
    }
    return _currNumLines;
}

// Grows the buffer to reach the index and adds the letter to _limitShowCount, which bounds
// updateQuads and getLetter. Returns whether the letter can be drawn.
bool Label::recordLetterInfo(const Vec2& point, const FontLetterDefinition& letterDef, int letterIndex)
{
    if (static_cast<size_t>(letterIndex) >= _lettersInfo.size()) {
        _lettersInfo.resize(static_cast<size_t>(letterIndex) + 1);
    }
    LetterInfo& info = _lettersInfo[static_cast<size_t>(letterIndex)];
    info.def = letterDef;
    info.position = point;
    info.contentSize = Size(letterDef.width, letterDef.height);
    ++_limitShowCount;
    return letterDef.validDefinition;
}

// The slot is marked undrawable but still counted, so letter indices stay aligned with the text.
bool Label::recordPlaceholderInfo(int letterIndex)
{
    if (static_cast<size_t>(letterIndex) >= _lettersInfo.size()) {
        _lettersInfo.resize(static_cast<size_t>(letterIndex) + 1);
    }
    _lettersInfo[static_cast<size_t>(letterIndex)].def.validDefinition = false;
    ++_limitShowCount;
    return false;
}

// Only a TTF label on the purged atlas rebuilds: all children, page nodes and letter sprites
// alike, are removed, and the letters are laid out again against the atlas.
void Label::onFontAtlasPurge(FontAtlas* atlas)
{
    if (atlas != _fontAtlas || _currentLabelType != LabelType::TTF) {
        return;
    }
    SpriteBatchNode::removeAllChildrenWithCleanup(true);
    _batchNodes.assign(1, this);
    alignText();
}

} // namespace engine
