// Label drawing: programs and their colour uniforms, effects, the system-font
// text sprite, visit and draw.
#include "engine/rendering/text/Label.h"

#include "engine/director/Director.h"
#include "engine/foundation/math/Vec4.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureAtlas.h"
#include "engine/scenegraph/Sprite.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

Vec4 toVec4(const Color4F& color)
{
    return Vec4(color.r, color.g, color.b, color.a);
}

// Maps each 0–255 channel to 0–1; for example, 128 becomes about 0.502.
Color4F toColor4F(const Color4B& color)
{
    return Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

} // namespace

void Label::setTextColor(const Color4B& color)
{
    // Only stored here. updateShaderColors uploads it at draw, and drawTextSprite re-renders when
    // the font fill no longer matches it.
    _textColor = color;
    _textColorF = toColor4F(color);
}

void Label::initProgram()
{
    const char* programName = nullptr;
    bool usesEffectColor = false;
    // SHADOW returns and keeps the current program. GLOW without a distance field leaves
    // programName null, so the current state stays but its uniform locations are read again.
    switch (_currLabelEffect) {
    case LabelEffect::NORMAL:
        // A distance field takes precedence over the A8 shader; otherwise the plain texture-colour
        // program is used.
        programName = _useDistanceField ? GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL
            : _useA8Shader              ? GLProgram::SHADER_NAME_LABEL_NORMAL
                                        : GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
        break;
    case LabelEffect::OUTLINE:
        programName = GLProgram::SHADER_NAME_LABEL_OUTLINE;
        usesEffectColor = true;
        break;
    case LabelEffect::GLOW:
        if (_useDistanceField) {
            programName = GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW;
            usesEffectColor = true;
        }
        break;
    case LabelEffect::SHADOW:
        return;
    }

    if (programName) {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(programName);
        if (program && program->getUniformLocation("u_textColor") >= 0) {
            // Colour uniforms are per label: a shared state would give every
            // label the colours of the last one drawn.
            if (!_ownProgramState || _ownProgramState->getGLProgram() != program) {
                auto* state = new GLProgramState();
                state->init(program);
                if (_ownProgramState) {
                    _ownProgramState->release();
                }
                _ownProgramState = state;
            }
            setGLProgramState(_ownProgramState);
        } else {
            // Programs without u_textColor use the shared cached state for that name.
            setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(programName));
        }
    }
    GLProgramState* state = getGLProgramState();
    GLProgram* program = state ? state->getGLProgram() : nullptr;
    // With no program, the cached uniform locations keep their previous values.
    if (!program) {
        return;
    }
    if (usesEffectColor) {
        // The effect-colour location is refreshed only for outline and glow; for other effects it
        // keeps its old value.
        _uniformEffectColor = program->getUniformLocation("u_effectColor");
    }
    _uniformTextColor = program->getUniformLocation("u_textColor");
}

void Label::updateShaderColors()
{
    GLProgramState* state = getGLProgramState();
    // Only the label's own state receives uniforms, so shared cached states are never altered.
    if (!state || state != _ownProgramState) {
        return;
    }
    state->setUniformVec4("u_textColor", toVec4(_textColorF));
    if (_currLabelEffect == LabelEffect::OUTLINE || _currLabelEffect == LabelEffect::GLOW) {
        state->setUniformVec4("u_effectColor", toVec4(_effectColorF));
    }
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int)
{
    _shadowEnabled = true;
    _shadowDirty = true;
    _shadowColor = Color3B(shadowColor.r, shadowColor.g, shadowColor.b);
    _shadowOpacity = shadowColor.a / 255.0f;
    // Offsets are scaled by the content scale factor; for example, the default (2, -2) at scale 2
    // becomes (4, -4). The blur argument is discarded and the radius is stored as 0.
    const float scale = Director::getInstance()->getContentScaleFactor();
    _shadowOffset = Size(offset.width * scale, offset.height * scale);
    _shadowBlurRadius = 0;
    // The shadow quad buffer is allocated once, with kLetterReserve entries; later calls keep it.
    if (!_shadowQuads) {
        _shadowQuadsCapacity = kLetterReserve;
        _shadowQuads.reset(new V3F_C4B_T2F_Quad[static_cast<size_t>(_shadowQuadsCapacity)]);
    }
    // A system-font label that already has a shadow sprite gets the new values at once; otherwise
    // drawTextSprite creates the sprite later.
    if (_textSprite && _shadowNode) {
        _shadowNode->setColor(_shadowColor);
        _shadowNode->setOpacity(static_cast<uint8_t>(static_cast<float>(_displayedOpacity) * _shadowOpacity));
        _shadowNode->setPosition(Vec2(_shadowOffset.width, _shadowOffset.height));
    }
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize)
{
    _effectColor = outlineColor;
    _effectColorF = toColor4F(outlineColor);
    // A size of zero or less only records the colour and leaves the effect as it is.
    if (outlineSize <= 0) {
        return;
    }
    _outlineSize = outlineSize;
    // Only a TrueType label whose outline size differs re-applies its config and picks a program
    // again. Other labels still switch to OUTLINE below.
    if (_currentLabelType == LabelType::TTF && _fontConfig.outlineSize != outlineSize) {
        TTFConfig config = _fontConfig;
        config.outlineSize = outlineSize;
        setTTFConfig(config);
        initProgram();
    }
    _currLabelEffect = LabelEffect::OUTLINE;
    _contentDirty = true;
}

void Label::enableGlow(const Color4B& glowColor)
{
    if (_currentLabelType != LabelType::TTF) {
        return;
    }
    // Glow needs a distance field, so the config is re-applied without an outline and the layout
    // is marked dirty.
    if (!_fontConfig.distanceFieldEnabled) {
        TTFConfig config = _fontConfig;
        config.outlineSize = 0;
        config.distanceFieldEnabled = true;
        setTTFConfig(config);
        _contentDirty = true;
    }
    _currLabelEffect = LabelEffect::GLOW;
    _effectColor = glowColor;
    _effectColorF = toColor4F(glowColor);
    // Called after the effect is set, so initProgram sees GLOW.
    initProgram();
}

void Label::disableEffect()
{
    // Only a TrueType label has a configuration to re-apply; any other label
    // would lose its font to a failed TrueType lookup.
    if (_currLabelEffect == LabelEffect::OUTLINE && _currentLabelType == LabelType::TTF) {
        _fontConfig.outlineSize = 0;
        setTTFConfig(_fontConfig);
    }
    _currLabelEffect = LabelEffect::NORMAL;
    initProgram();
    _contentDirty = true;
    // Turns the shadow off and removes a system-font shadow sprite; the shadow quad buffer is
    // kept.
    _shadowEnabled = false;
    if (_shadowNode) {
        Node::removeChild(_shadowNode, true);
        _shadowNode = nullptr;
    }
}

void Label::createSpriteWithFontDefinition()
{
    _currentLabelType = LabelType::STRING_TEXTURE;
    auto* texture = new Texture2D();
    texture->initWithString(_utf8String.c_str(), _fontDefinition);
    // The release gives up the reference taken by new. Creation may fail, leaving _textSprite
    // null.
    _textSprite = Sprite::createWithTexture(texture);
    texture->release();
    if (!_textSprite) {
        return;
    }
    _textSprite->setAnchorPoint(Vec2::ZERO);
    // The content size becomes the size of the rendered text texture.
    Node::setContentSize(_textSprite->getContentSize());
    if (_blendFuncDirty) {
        _textSprite->setBlendFunc(getBlendFunc());
    }
    Node::addChild(_textSprite, 0, -1);
    // Pushes the label's displayed colour and opacity so the new sprite matches the label at once.
    _textSprite->updateDisplayedColor(_displayedColor);
    _textSprite->updateDisplayedOpacity(_displayedOpacity);
}

void Label::drawTextSprite(Renderer* renderer, uint32_t parentFlags)
{
    const Color3B fill = _fontDefinition.fontFillColor;
    // When the font fill differs from the text colour, the text is rendered again; that can leave
    // no sprite, so the early return guards the visit below.
    if (fill.r != _textColor.r || fill.g != _textColor.g || fill.b != _textColor.b) {
        updateContent();
        if (!_textSprite) {
            return;
        }
    }
    // The shadow sprite is created lazily at the first draw with a shadow. It shares the text
    // texture and is tinted, faded by the shadow opacity and offset.
    if (_shadowEnabled && !_shadowNode) {
        _shadowNode = Sprite::createWithTexture(_textSprite->getTexture());
        if (_shadowNode) {
            if (_blendFuncDirty) {
                _shadowNode->setBlendFunc(getBlendFunc());
            }
            _shadowNode->setAnchorPoint(Vec2::ZERO);
            _shadowNode->setColor(_shadowColor);
            _shadowNode->setOpacity(
                static_cast<uint8_t>(static_cast<float>(_displayedOpacity) * _shadowOpacity));
            _shadowNode->setPosition(Vec2(_shadowOffset.width, _shadowOffset.height));
            Node::addChild(_shadowNode, 0, -1);
        }
    }
    // The shadow is visited first so its commands come before the text's.
    if (_shadowNode) {
        _shadowNode->visit(renderer, _modelViewTransform, parentFlags);
    }
    _textSprite->visit(renderer, _modelViewTransform, parentFlags);
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // Invisible labels or empty text draw nothing and skip pending font or layout work; the dirty
    // flags stay set.
    if (!_visible || _utf8String.empty()) {
        return;
    }
    // The font is updated before the content, so the layout uses the new font.
    if (_systemFontDirty) {
        updateFont();
    }
    if (_contentDirty) {
        updateContent();
    }
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    // The shadow transform is found by moving the node by the offset, taking its transform, and
    // restoring the position. This runs only when the shadow or the transform is dirty.
    if (_shadowEnabled && _shadowBlurRadius <= 0 && (_shadowDirty || (flags & FLAGS_TRANSFORM_DIRTY))) {
        const Vec2 position = getPosition();
        Node::setPosition(position + Vec2(_shadowOffset.width, _shadowOffset.height));
        _shadowTransform = transform(parentTransform);
        Node::setPosition(position);
        _shadowDirty = false;
    }

    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    if (_textSprite) {
        drawTextSprite(renderer, flags);
    } else {
        draw(renderer, _modelViewTransform, flags);
    }
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // Visibility is recomputed only when the transform changed; otherwise the last result is kept.
    if (flags & FLAGS_TRANSFORM_DIRTY) {
        _insideBounds = renderer->checkVisibility(transform, _contentSize);
    }
    const bool hasQuads = std::any_of(_batchNodes.begin(), _batchNodes.end(), [](SpriteBatchNode* batchNode) {
        return batchNode->getTextureAtlas() && batchNode->getTextureAtlas()->getTotalQuads() > 0;
    });
    if (!_insideBounds || !hasQuads) {
        return;
    }
    // Children update their transforms first, so letter sprites from getLetter write their quads
    // before the commands are built.
    for (Node* child : _children) {
        child->updateTransform();
    }
    updateShaderColors();
    GLProgramState* state = getGLProgramState();
    const BlendFunc& blend = getBlendFunc();
    const GLuint textureName
        = getTextureAtlas()->getTexture() ? getTextureAtlas()->getTexture()->getName() : 0;

    // What the quad limit leaves of each page, taken in page order.
    int remaining = _drawnQuadLimit < 0 ? std::numeric_limits<int>::max() : _drawnQuadLimit;
    // Each page takes what remains of the limit. For example, a limit of 5 with pages of 3 and 4
    // quads draws 3 and then 2.
    const auto drawn = [&remaining](int quads) {
        const int count = std::min(quads, remaining);
        remaining -= count;
        return count;
    };
    // Shadow quads are capped by the limit but do not use it up; the letters then count from the
    // full limit.
    const int shadowQuads = std::min(_shadowQuadsCount, remaining);
    if (_shadowEnabled && _shadowBlurRadius <= 0 && shadowQuads > 0) {
        _shadowTransform = transform;
        // The translation is moved by twice the offset; for example, an offset of (4, -4) shifts
        // the shadow by 8 and -8.
        _shadowTransform.m[12] += 2.0f * _shadowOffset.width;
        _shadowTransform.m[13] += 2.0f * _shadowOffset.height;
        _shadowQuadCommand.init(_globalZOrder, textureName, state, blend, _shadowQuads.get(),
            shadowQuads, _shadowTransform);
        renderer->addCommand(&_shadowQuadCommand);
    }
    // Page 0 letters are in the label's own atlas and use its texture.
    const int firstPageQuads = drawn(getTextureAtlas()->getTotalQuads());
    if (firstPageQuads > 0) {
        _quadCommand.init(_globalZOrder, textureName, state, blend, getTextureAtlas()->getQuads(),
            firstPageQuads, transform);
        renderer->addCommand(&_quadCommand);
    }

    // Letters on later pages of a TrueType atlas, one command per page; the
    // list grows only when a page is added, and a one-page label has none.
    if (_batchNodes.size() > 1 && _pageQuadCommands.size() < _batchNodes.size()) {
        // The command list only grows, so commands already handed to the renderer stay where they
        // are.
        _pageQuadCommands.resize(_batchNodes.size());
    }
    for (size_t page = 1; page < _batchNodes.size(); ++page) {
        TextureAtlas* atlas = _batchNodes[page]->getTextureAtlas();
        // The quads are taken from the limit before the check, so a page with no texture still
        // uses up its share.
        const int pageQuads = drawn(atlas->getTotalQuads());
        if (pageQuads == 0 || !atlas->getTexture()) {
            continue;
        }
        _pageQuadCommands[page].init(_globalZOrder, atlas->getTexture()->getName(), state, blend,
            atlas->getQuads(), pageQuads, transform);
        renderer->addCommand(&_pageQuadCommands[page]);
    }
}

} // namespace engine
