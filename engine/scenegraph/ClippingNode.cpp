/*
 * Clips children to the shape of a stencil node, using one bit of the stencil buffer per nesting
 * level. Inside a render group, visit() queues these in order: a command that clears this level's
 * bit and sets GL to write it, the stencil's own draws, a command that switches to testing, the
 * children and the node itself, and a command that restores the saved GL stencil state. The
 * stencil is not a child, so the node forwards enter and exit calls to it. s_visitDepth counts
 * nesting while the tree is traversed, and s_layer counts it while the queued commands run.
 */
#include "engine/scenegraph/ClippingNode.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/DrawPrimitives.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/rendering/Renderer.h"

#include <new>

namespace engine {

// Bit index of the level whose commands are running; -1 when none.
int ClippingNode::s_layer = -1;
// Queried from GL at the first init; -1 until then.
int ClippingNode::s_stencilBits = -1;
int ClippingNode::s_visitDepth = 0;

ClippingNode* ClippingNode::create()
{
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    auto* node = new (std::nothrow) ClippingNode();
    if (node && node->init(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ClippingNode::ClippingNode()
{
    // Bound once; visit() only re-initialises the commands.
    _beforeVisitCmd.func = [this] { onBeforeVisit(); };
    _afterDrawStencilCmd.func = [this] { onAfterDrawStencil(); };
    _afterVisitCmd.func = [this] { onAfterVisit(); };
}

ClippingNode::~ClippingNode()
{
    if (_stencil) {
        _stencil->stopAllActions();
        _stencil->release();
    }
}

bool ClippingNode::init()
{
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil)
{
    setStencil(stencil);
    // A threshold of 1 means no alpha test: the stencil's whole drawn area counts.
    _alphaThreshold = 1.0f;
    _inverted = false;
    if (s_stencilBits < 0) {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        s_stencilBits = bits;
    }
    return true;
}

void ClippingNode::setStencil(Node* stencil)
{
    setRetained(_stencil, stencil);
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (_stencil) {
        // The stencil enters after the node and exits before it, mirroring the node's own
        // lifecycle order.
        _stencil->onEnter();
    }
}

void ClippingNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    if (_stencil) {
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExit()
{
    if (_stencil) {
        _stencil->onExit();
    }
    Node::onExit();
}

void ClippingNode::onExitTransitionDidStart()
{
    if (_stencil) {
        _stencil->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

bool ClippingNode::canClip()
{
    // With 8 stencil bits, depths 0 to 7 clip and a ninth nested level draws unclipped.
    if (s_visitDepth < s_stencilBits) {
        return true;
    }
    // Logged once per node, not each frame.
    if (!_refusalLogged) {
        _refusalLogged = true;
        logMessage("ClippingNode: nesting level %d needs a stencil bit, the framebuffer has %d; children are drawn "
                   "unclipped",
            s_visitDepth, s_stencilBits);
    }
    return false;
}

void ClippingNode::setProgramRecursively(Node* node, GLProgram* program)
{
    node->setGLProgram(program);
    for (Node* child : node->getChildren()) {
        setProgramRecursively(child, program);
    }
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) {
        return;
    }
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    if (!canClip()) {
        visitChildrenAndSelf(renderer, flags);
        director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        return;
    }
    ++s_visitDepth;

    // The render group holds this node's commands in the order queued below, between which the GL
    // stencil state is set up and restored.
    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    _beforeVisitCmd.init(_globalZOrder);
    renderer->addCommand(&_beforeVisitCmd);

    // Reset on each visit so that onBeforeVisit never sets up a program left from an earlier
    // frame.
    _alphaTestProgram = nullptr;
    if (_alphaThreshold < 1.0f && _stencil) {
        _alphaTestProgram
            = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV);
        if (_alphaTestProgram) {
            // The program is set on the stencil and all its descendants, and it stays there after
            // this visit.
            setProgramRecursively(_stencil, _alphaTestProgram);
        }
    }
    if (_stencil) {
        _stencil->visit(renderer, _modelViewTransform, flags);
    }

    _afterDrawStencilCmd.init(_globalZOrder);
    renderer->addCommand(&_afterDrawStencilCmd);

    visitChildrenAndSelf(renderer, flags);

    _afterVisitCmd.init(_globalZOrder);
    renderer->addCommand(&_afterVisitCmd);

    renderer->popGroup();
    // Depth is back down before the commands run; s_layer tracks the same nesting at render time.
    --s_visitDepth;
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void ClippingNode::visitChildrenAndSelf(Renderer* renderer, uint32_t flags)
{
    if (_children.empty()) {
        draw(renderer, _modelViewTransform, flags);
        return;
    }
    sortAllChildren();
    // By index, re-reading the size: a draw may change the list.
    std::size_t i = 0;
    for (; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        // Children with negative local z order are drawn before the node itself, the rest after.
        if (child->getLocalZOrder() >= 0) {
            break;
        }
        child->visit(renderer, _modelViewTransform, flags);
    }
    draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i) {
        _children.at(i)->visit(renderer, _modelViewTransform, flags);
    }
}

void ClippingNode::onBeforeVisit()
{
    ++s_layer;
    // For s_layer 2 the mask is binary 100 and the less-or-equal mask is 111, covering this level
    // and every outer one.
    const GLuint maskLayer = 1u << s_layer;
    _maskLayerLE = maskLayer | (maskLayer - 1);

    // Saved here and put back in onAfterVisit, so an enclosing clipping node's test still holds
    // afterwards.
    _currentStencilEnabled = glIsEnabled(GL_STENCIL_TEST);
    GLint value = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &value);
    _currentStencilWriteMask = static_cast<GLuint>(value);
    glGetIntegerv(GL_STENCIL_FUNC, &value);
    _currentStencilFunc = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_REF, &_currentStencilRef);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &value);
    _currentStencilValueMask = static_cast<GLuint>(value);
    glGetIntegerv(GL_STENCIL_FAIL, &value);
    _currentStencilFail = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &value);
    _currentStencilPassDepthFail = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &value);
    _currentStencilPassDepthPass = static_cast<GLenum>(value);

    glEnable(GL_STENCIL_TEST);
    glStencilMask(maskLayer);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &_currentDepthWriteMask);
    // Depth writes are off, so neither the clearing rect nor the stencil leaves depth values;
    // onAfterDrawStencil restores the mask.
    glDepthMask(GL_FALSE);

    // Every fragment fails, so the layer's bit becomes 0 (1 inverted) over the
    // whole viewport.
    glStencilFunc(GL_NEVER, static_cast<GLint>(maskLayer), maskLayer);
    glStencilOp(_inverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
    Director* director = Director::getInstance();
    // Identity model-view and projection matrices make the rect from -1 to 1 cover the whole
    // viewport in clip space.
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    DrawPrimitives::drawSolidRect(Vec2(-1.0f, -1.0f), Vec2(1.0f, 1.0f), Color4F::WHITE);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);

    // The stencil's fragments then set (clear, inverted) the bit without
    // drawing colour.
    glStencilFunc(GL_NEVER, static_cast<GLint>(maskLayer), maskLayer);
    glStencilOp(_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);

    if (_alphaTestProgram) {
        // Set here rather than at visit time, so clipping nodes with different
        // thresholds can share the program.
        _alphaTestProgram->use();
        _alphaTestProgram->setUniformLocationWith1f(
            _alphaTestProgram->getUniformLocation(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE), _alphaThreshold);
    }
}

void ClippingNode::onAfterDrawStencil()
{
    glDepthMask(_currentDepthWriteMask);
    // Passes only where this level's bit and every outer level's bit are 1, that is, inside every
    // enclosing clip; at layer 1 the reference and mask are binary 11, so bits 0 and 1 must both
    // be set.
    glStencilFunc(GL_EQUAL, static_cast<GLint>(_maskLayerLE), _maskLayerLE);
    // KEEP for every case, so the children's draws do not change the stencil.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterVisit()
{
    // Restores the state onBeforeVisit saved; this level's bit is left as drawn, and the next node
    // at this level clears it again with its full-viewport rect.
    glStencilFunc(_currentStencilFunc, _currentStencilRef, _currentStencilValueMask);
    glStencilOp(_currentStencilFail, _currentStencilPassDepthFail, _currentStencilPassDepthPass);
    glStencilMask(_currentStencilWriteMask);
    if (!_currentStencilEnabled) {
        glDisable(GL_STENCIL_TEST);
    }
    --s_layer;
}

} // namespace engine
