#pragma once

#include "engine/rendering/CustomCommand.h"
#include "engine/rendering/GroupCommand.h"
#include "engine/scenegraph/Node.h"

#include <GL/glew.h>

#include <cstdint>

namespace engine {

// Draws its children only where its stencil node covers the screen (or,
// inverted, only where it does not), with the GL stencil buffer. Each clipping
// node being drawn takes one stencil bit, its layer (bit n for nesting level
// n): it clears that bit over the whole viewport, sets it where the stencil
// draws, and lets its children draw where its bit and every enclosing layer's
// bit are set. All GL work runs from custom commands inside a render group of
// its own, and the stencil state is restored afterwards.
//
// With an alpha threshold below 1 the stencil's texels count only where their
// alpha is above the threshold (the stencil subtree is given the alpha-test
// program); at 1 every drawn rectangle counts. When the framebuffer has no
// stencil bits, or the nesting is deeper than its bits, the node refuses to
// clip (logged once per node) and draws its children unclipped, without the
// stencil. The stencil is retained and may be null. Main thread only.
class ClippingNode : public Node {
public:
    // Autoreleased nodes with no stencil or the given one.
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    // Stops the stencil's actions and releases it.
    ~ClippingNode() override;

    // Alpha threshold 1, not inverted. The first init of the process reads the
    // framebuffer's stencil bits. Always true.
    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float alphaThreshold) { _alphaThreshold = alphaThreshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    // The node's own handling, then the stencil's (exits: the other way round).
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // Stencil bits of the framebuffer read by the first init; -1 before.
    static int getStencilBits() { return s_stencilBits; }
    // Forgets the bits, so the next init reads them again (after the context
    // or the framebuffer changed).
    static void resetStencilBits() { s_stencilBits = -1; }
    // The layer of the clipping node being rendered; -1 outside of any.
    static int getStencilLayer() { return s_layer; }

protected:
    ClippingNode();

private:
    void visitChildrenAndSelf(Renderer* renderer, uint32_t flags);
    // Gives the program to the node and its whole subtree.
    static void setProgramRecursively(Node* node, GLProgram* program);
    // Whether this node may take a stencil bit at the current nesting depth;
    // logs a refusal once.
    bool canClip();

    // Render-time steps.
    void onBeforeVisit();
    void onAfterDrawStencil();
    void onAfterVisit();

    static int s_layer;
    static int s_stencilBits;
    // Clipping nodes being visited around the current one.
    static int s_visitDepth;

    Node* _stencil = nullptr;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
    bool _refusalLogged = false;
    GLProgram* _alphaTestProgram = nullptr;

    GLboolean _currentStencilEnabled = GL_FALSE;
    GLuint _currentStencilWriteMask = ~0u;
    GLenum _currentStencilFunc = GL_ALWAYS;
    GLint _currentStencilRef = 0;
    GLuint _currentStencilValueMask = ~0u;
    GLenum _currentStencilFail = GL_KEEP;
    GLenum _currentStencilPassDepthFail = GL_KEEP;
    GLenum _currentStencilPassDepthPass = GL_KEEP;
    GLboolean _currentDepthWriteMask = GL_TRUE;
    GLuint _maskLayerLE = 0;

    GroupCommand _groupCommand;
    CustomCommand _beforeVisitCmd;
    CustomCommand _afterDrawStencilCmd;
    CustomCommand _afterVisitCmd;
};

} // namespace engine
